#include "PointerDrag.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QWebPage>
#include <QWidget>

namespace KAVRA {

namespace {

const Qt::DropActions AllActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// The engine makes its drag a child of the view that shows the page (for an
// off-screen page the render host's, a top-level widget). Drags that ended
// earlier linger until their deferred deletion.
QList<QDrag *> drags()
{
    QList<QDrag *> found;
    for (QWidget *widget : QApplication::topLevelWidgets())
        found += widget->findChildren<QDrag *>();
    return found;
}

// A drag whose dragstart set no data has none (the engine hands Qt a null
// one, and QDrag::exec returns at once): it is still a drag, of empty data.
std::unique_ptr<QMimeData> dataOfNewDrag(const QList<QDrag *> &before)
{
    for (QDrag *drag : drags()) {
        if (before.contains(drag))
            continue;
        std::unique_ptr<QMimeData> copy(new QMimeData);
        if (const QMimeData *data = drag->mimeData()) {
            for (const QString &format : data->formats())
                copy->setData(format, data->data(format));
        }
        return copy;
    }
    return nullptr;
}

} // namespace

PointerDrag::PointerDrag() = default;

PointerDrag::~PointerDrag() = default;

void PointerDrag::send(QWebPage *page, QEvent::Type type, const QPoint &point,
    Qt::MouseButton button, Qt::MouseButtons buttons)
{
    if (m_data) {
        if (type == QEvent::MouseMove) {
            sendDragEvent(page, m_entered ? QEvent::DragMove : QEvent::DragEnter, point);
            m_entered = true;
            return;
        }
        if (type == QEvent::MouseButtonRelease) {
            m_dropping = true;
            sendDragEvent(page, QEvent::Drop, point);
            m_dropping = false;
            m_data.reset();
            m_entered = false;
            return;
        }
        // A press without a release first: that drag is over.
        m_data.reset();
        m_entered = false;
    }

    QMouseEvent event(type, QPointF(point), button, buttons, Qt::NoModifier);
    if (type != QEvent::MouseMove || buttons == Qt::NoButton || !qApp) {
        page->event(&event);
        return;
    }
    // A move with a button held may start a drag. The timer can only fire
    // inside an event loop that the move runs: the platform's drag loop.
    const QList<QDrag *> before = drags();
    QTimer inDragLoop;
    inDragLoop.setSingleShot(true);
    QObject::connect(&inDragLoop, &QTimer::timeout, [&] {
        m_data = dataOfNewDrag(before);
        if (m_data)
            QDrag::cancel();
    });
    inDragLoop.start(0);
    page->event(&event);
    inDragLoop.stop();
    // A platform without drags returns at once, leaving the drag behind.
    if (!m_data)
        m_data = dataOfNewDrag(before);
}

void PointerDrag::sendDragEvent(QWebPage *page, QEvent::Type type, const QPoint &point)
{
    if (type == QEvent::Drop) {
        QDropEvent event(QPointF(point), AllActions, m_data.get(), Qt::NoButton, Qt::NoModifier);
        page->event(&event);
    } else if (type == QEvent::DragEnter) {
        QDragEnterEvent event(point, AllActions, m_data.get(), Qt::LeftButton, Qt::NoModifier);
        page->event(&event);
    } else {
        QDragMoveEvent event(point, AllActions, m_data.get(), Qt::LeftButton, Qt::NoModifier);
        page->event(&event);
    }
}

} // namespace KAVRA
