#include "SurfaceView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

const int RowHeight = 24;
// What the list keeps free of the view's edges.
const int ListMargin = 12;
const QColor ListBackground(255, 255, 0);
const QColor ListHighlight(255, 160, 0);
const QColor ListDisabled(150, 150, 150);
const QColor ListScrollBar(120, 120, 120);
const int ProgressHeight = 4;
const QColor ProgressTrack(40, 40, 40);
const QColor ProgressDone(0, 160, 255);
const QColor LegendBackground(32, 32, 48);
const QColor ErrorBackground(60, 20, 20);

// The remote-control code of a key the page gets as a key (not as text), or
// 0. Digits keep their own codes, as a remote's number keys do.
int remoteCode(const QKeyEvent *event)
{
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? 256 + (key - Qt::Key_0) : key;
    switch (key) {
    case Qt::Key_Up:
        return 273;
    case Qt::Key_Down:
        return 274;
    case Qt::Key_Right:
        return 275;
    case Qt::Key_Left:
        return 276;
    case Qt::Key_Return:
        return 13;
    case Qt::Key_Enter:
        return 271;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Delete:
        return 127;
    case Qt::Key_Insert:
        return 277;
    case Qt::Key_Home:
        return 278;
    case Qt::Key_End:
        return 279;
    case Qt::Key_PageUp:
        return 280;
    case Qt::Key_PageDown:
        return 281;
    default:
        return 0;
    }
}

int remoteModifiers(Qt::KeyboardModifiers modifiers)
{
    int bits = 0;
    if (modifiers & Qt::ControlModifier)
        bits |= 0x01;
    if (modifiers & Qt::AltModifier)
        bits |= 0x04;
    if (modifiers & Qt::ShiftModifier)
        bits |= 0x10;
    return bits;
}

bool isBack(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back;
}

} // namespace

SurfaceView::SurfaceView(KAVRA::IKavraBrowser *browser, int width, int height)
    : m_browser(browser)
{
    m_popup.popupId = 0;
    setFixedSize(width, height);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QVector<std::pair<QString, QString>> SurfaceView::keyLegend()
{
    return {
        { QStringLiteral("Arrows"), QStringLiteral("move between links and controls") },
        { QStringLiteral("Enter"), QStringLiteral("activate; choose in a list") },
        { QStringLiteral("Esc, Back"), QStringLiteral("back; close a list or this legend") },
        { QStringLiteral("Tab, Shift+Tab"), QStringLiteral("next, previous control") },
        { QStringLiteral("Page Up, Page Down"), QStringLiteral("scroll a page; a list") },
        { QStringLiteral("0 to 9, letters"), QStringLiteral("type into the focused field") },
        { QStringLiteral("F5"), QStringLiteral("reload") },
        { QStringLiteral("F6, Ctrl+L"), QStringLiteral("the address bar") },
        { QStringLiteral("F1"), QStringLiteral("show or hide this legend") },
    };
}

QString SurfaceView::typedText(const QString &text)
{
    // Control characters all lie in the Basic Multilingual Plane, so a
    // surrogate is never one and pairs stay whole.
    QString typed;
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control)
            typed.append(c);
    }
    return typed;
}

void SurfaceView::showList(const KAVRA::KavraSelectPopup &popup)
{
    m_popup = popup;
    m_highlight = popup.selectedIndex;
    m_firstRow = 0;
    scrollToHighlight();
    update();
}

void SurfaceView::hideList(int popupId)
{
    if (popupId != m_popup.popupId)
        return;
    m_popup = KAVRA::KavraSelectPopup();
    m_popup.popupId = 0;
    update();
}

void SurfaceView::setProgress(int percent)
{
    m_progress = percent;
    update();
}

void SurfaceView::showLoadError(const QString &url, const QString &reason)
{
    m_errorUrl = url.isEmpty() ? QStringLiteral("(no address)") : url;
    m_errorReason = reason;
    update();
}

void SurfaceView::hideLoadError()
{
    m_errorUrl.clear();
    m_errorReason.clear();
    update();
}

void SurfaceView::toggleLegend()
{
    m_legendShown = !m_legendShown;
    update();
}

int SurfaceView::visibleRows() const
{
    const int room = qMax(1, (height() - 2 * ListMargin) / RowHeight);
    return qMin(int(m_popup.options.size()), room);
}

QRect SurfaceView::listRect() const
{
    const int listHeight = visibleRows() * RowHeight;
    const int listWidth = qMin(qMax(m_popup.width, 160), width());
    const int below = m_popup.y + m_popup.height;
    int y = below;
    if (below + listHeight > height() - ListMargin) {
        const int above = m_popup.y - listHeight;
        y = above >= ListMargin ? above : qMax(0, height() - ListMargin - listHeight);
    }
    const int x = qBound(0, m_popup.x, width() - listWidth);
    return QRect(x, y, listWidth, listHeight);
}

QRect SurfaceView::rowRect(int index) const
{
    if (index < m_firstRow || index >= m_firstRow + visibleRows())
        return QRect();
    const QRect list = listRect();
    return QRect(list.x(), list.y() + (index - m_firstRow) * RowHeight, list.width(), RowHeight);
}

void SurfaceView::scrollToHighlight()
{
    const int rows = visibleRows();
    if (m_highlight < m_firstRow)
        m_firstRow = qMax(0, m_highlight);
    else if (m_highlight >= m_firstRow + rows)
        m_firstRow = m_highlight - rows + 1;
    m_firstRow = qBound(0, m_firstRow, qMax(0, int(m_popup.options.size()) - rows));
}

bool SurfaceView::event(QEvent *event)
{
    // Tab belongs to the page, not to the window's focus chain.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        QKeyEvent *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            if (event->type() == QEvent::KeyPress)
                keyPressEvent(key);
            else
                keyReleaseEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void SurfaceView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    int width = 0;
    int height = 0;
    m_browser->GetSurfaceSize(&width, &height);
    const unsigned char *pixels = m_browser->GetSurfaceData();
    painter.fillRect(rect(), Qt::white);
    if (pixels) {
        // Only the rows the surface has, however large the browser is.
        const QImage surface(pixels, width, height, m_browser->GetSurfaceStride(),
            QImage::Format_ARGB32_Premultiplied);
        painter.drawImage(0, 0, surface);
    }
    if (loadErrorShown())
        paintLoadError(painter);
    if (listOpen())
        paintList(painter);
    if (m_progress >= 0) {
        painter.fillRect(0, 0, this->width(), ProgressHeight, ProgressTrack);
        painter.fillRect(
            0, 0, this->width() * qBound(0, m_progress, 100) / 100, ProgressHeight, ProgressDone);
    }
    if (m_legendShown)
        paintLegend(painter);
}

void SurfaceView::paintList(QPainter &painter)
{
    const QRect list = listRect();
    painter.fillRect(list, ListBackground);
    const int rows = visibleRows();
    for (int i = m_firstRow; i < m_firstRow + rows; ++i) {
        const KAVRA::KavraSelectOption &option = m_popup.options[size_t(i)];
        const QRect row = rowRect(i);
        if (i == m_highlight)
            painter.fillRect(row, ListHighlight);
        painter.setPen(option.disabled ? ListDisabled : QColor(Qt::black));
        const int indent = option.group.empty() ? 6 : 18;
        painter.drawText(row.adjusted(indent, 0, -8, 0), Qt::AlignVCenter,
            QString::fromUtf8(option.text.c_str()));
    }
    // Where the rows shown lie in a longer list.
    const int count = int(m_popup.options.size());
    if (rows < count) {
        const int top = list.height() * m_firstRow / count;
        const int length = qMax(8, list.height() * rows / count);
        painter.fillRect(list.right() - 3, list.y() + top, 4, length, ListScrollBar);
    }
}

void SurfaceView::paintLegend(QPainter &painter)
{
    const QVector<std::pair<QString, QString>> keys = keyLegend();
    const int lineHeight = 22;
    const QRect box(16, 16, qMin(width() - 32, 440), (keys.size() + 1) * lineHeight + 24);
    painter.fillRect(box, LegendBackground);
    painter.setPen(Qt::white);
    QFont bold = painter.font();
    bold.setBold(true);
    const QFont plain = painter.font();
    painter.setFont(bold);
    painter.drawText(QRect(box.x() + 12, box.y() + 12, box.width() - 24, lineHeight),
        Qt::AlignVCenter, QStringLiteral("Keys"));
    for (int i = 0; i < keys.size(); ++i) {
        const QRect line(
            box.x() + 12, box.y() + 12 + (i + 1) * lineHeight, box.width() - 24, lineHeight);
        painter.setFont(bold);
        painter.drawText(line, Qt::AlignVCenter, keys.at(i).first);
        painter.setFont(plain);
        painter.drawText(line.adjusted(150, 0, 0, 0), Qt::AlignVCenter, keys.at(i).second);
    }
}

void SurfaceView::paintLoadError(QPainter &painter)
{
    painter.fillRect(rect(), ErrorBackground);
    painter.setPen(Qt::white);
    QFont title = painter.font();
    title.setPointSize(title.pointSize() * 2);
    title.setBold(true);
    const QFont plain = painter.font();
    const QRect text = rect().adjusted(32, 32, -32, -32);
    painter.setFont(title);
    painter.drawText(text, Qt::AlignTop | Qt::AlignLeft, QStringLiteral("This page did not load"));
    painter.setFont(plain);
    painter.drawText(text.adjusted(0, 60, 0, 0), Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap,
        m_errorUrl + QStringLiteral("\n\n") + m_errorReason
            + QStringLiteral("\n\nEnter: try again    Esc: back"));
}

void SurfaceView::moveHighlight(int step)
{
    const int count = int(m_popup.options.size());
    for (int i = m_highlight + step; i >= 0 && i < count; i += step) {
        if (!m_popup.options[size_t(i)].disabled) {
            m_highlight = i;
            break;
        }
    }
    scrollToHighlight();
    update();
}

void SurfaceView::answer(int index)
{
    const int popupId = m_popup.popupId;
    hideList(popupId);
    m_browser->AnswerSelectPopup(popupId, index);
}

bool SurfaceView::listKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        moveHighlight(-1);
        return true;
    case Qt::Key_Down:
        moveHighlight(1);
        return true;
    case Qt::Key_PageUp:
        for (int i = 1; i < visibleRows(); ++i)
            moveHighlight(-1);
        return true;
    case Qt::Key_PageDown:
        for (int i = 1; i < visibleRows(); ++i)
            moveHighlight(1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        answer(m_highlight);
        return true;
    default:
        if (isBack(event)) {
            answer(-1);
            return true;
        }
        return false;
    }
}

bool SurfaceView::viewerKey(QKeyEvent *event)
{
    if (loadErrorShown() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        const QString url = m_errorUrl;
        hideLoadError();
        if (onRetry)
            onRetry(url);
        return true;
    }
    if (event->key() == Qt::Key_F5) {
        if (onReload)
            onReload();
        return true;
    }
    if (event->key() == Qt::Key_F6
        || (event->key() == Qt::Key_L && (event->modifiers() & Qt::ControlModifier))) {
        if (onUrlBar)
            onUrlBar();
        return true;
    }
    if (isBack(event)) {
        hideLoadError();
        if (onBack)
            onBack();
        return true;
    }
    return false;
}

void SurfaceView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 || (m_legendShown && isBack(event))) {
        toggleLegend();
        return;
    }
    if (listOpen() && listKey(event))
        return;
    if (viewerKey(event))
        return;
    if (const int code = remoteCode(event)) {
        m_browser->KeyDown(code, remoteModifiers(event->modifiers()));
        return;
    }
    // Everything else that types something is text, in any language.
    const QString text = typedText(event->text());
    if (!text.isEmpty())
        m_browser->InsertText(text.toUtf8().constData());
}

void SurfaceView::keyReleaseEvent(QKeyEvent *event)
{
    if (listOpen())
        return;
    if (const int code = remoteCode(event))
        m_browser->KeyUp(code, remoteModifiers(event->modifiers()));
}

void SurfaceView::mousePressEvent(QMouseEvent *event)
{
    if (listOpen()) {
        for (int i = m_firstRow; i < m_firstRow + visibleRows(); ++i) {
            if (rowRect(i).contains(event->pos())) {
                if (!m_popup.options[size_t(i)].disabled) {
                    m_swallowRelease = true;
                    answer(i);
                }
                return;
            }
        }
        m_swallowRelease = true;
        answer(-1);
        return;
    }
    if (event->button() == Qt::LeftButton)
        m_browser->MouseDown(event->x(), event->y(), 0);
}

void SurfaceView::mouseReleaseEvent(QMouseEvent *event)
{
    // The release of a click that answered the list is not the page's.
    if (m_swallowRelease) {
        m_swallowRelease = false;
        return;
    }
    if (event->button() == Qt::LeftButton && !listOpen())
        m_browser->MouseUp(event->x(), event->y(), 0);
}

void SurfaceView::mouseMoveEvent(QMouseEvent *event)
{
    m_browser->MouseMove(event->x(), event->y(), 0);
}

void SurfaceView::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    if (listOpen()) {
        const int rows = visibleRows();
        const int step = delta.y() > 0 ? -1 : delta.y() < 0 ? 1 : 0;
        m_firstRow = qBound(0, m_firstRow + step, qMax(0, int(m_popup.options.size()) - rows));
        update();
        return;
    }
    m_browser->MouseWheelXY(delta.x(), delta.y(), 0);
}
