#include "SurfaceView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

const int RowHeight = 24;
const QColor ListBackground(255, 255, 0);
const QColor ListHighlight(255, 160, 0);
const QColor ListDisabled(150, 150, 150);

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

void SurfaceView::showList(const KAVRA::KavraSelectPopup &popup)
{
    m_popup = popup;
    m_highlight = popup.selectedIndex;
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

QRect SurfaceView::listRect() const
{
    const int rows = int(m_popup.options.size());
    return QRect(m_popup.x, m_popup.y + m_popup.height, qMax(m_popup.width, 160), rows * RowHeight);
}

QRect SurfaceView::rowRect(int index) const
{
    const QRect list = listRect();
    return QRect(list.x(), list.y() + index * RowHeight, list.width(), RowHeight);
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
    if (!listOpen())
        return;
    painter.fillRect(listRect(), ListBackground);
    for (int i = 0; i < int(m_popup.options.size()); ++i) {
        const KAVRA::KavraSelectOption &option = m_popup.options[size_t(i)];
        const QRect row = rowRect(i);
        if (i == m_highlight)
            painter.fillRect(row, ListHighlight);
        painter.setPen(option.disabled ? ListDisabled : QColor(Qt::black));
        const int indent = option.group.empty() ? 6 : 18;
        painter.drawText(row.adjusted(indent, 0, 0, 0), Qt::AlignVCenter,
            QString::fromUtf8(option.text.c_str()));
    }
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

void SurfaceView::keyPressEvent(QKeyEvent *event)
{
    if (listOpen() && listKey(event))
        return;
    if (isBack(event)) {
        if (onBack)
            onBack();
        return;
    }
    if (const int code = remoteCode(event)) {
        m_browser->KeyDown(code, remoteModifiers(event->modifiers()));
        return;
    }
    // Everything else that types something is text, in any language.
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint())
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
        for (int i = 0; i < int(m_popup.options.size()); ++i) {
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
    m_browser->MouseWheelXY(delta.x(), delta.y(), 0);
}
