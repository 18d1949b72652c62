#include "engines/qtwebkit/PointerDrag.h"

#include <QApplication>
#include <QChildEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebFrame>
#include <QWebPage>
#include <QWidget>

#include <functional>

namespace KAVRA {

namespace {

const Qt::DropActions AllActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// The window property the guard answers on. Its own property, neither
// enumerable nor writable nor configurable: a page can neither replace it
// (and so learn the key) nor shadow it.
const char GuardName[] = "__kavraPointerDrag";

// Runs before the page's first script, so its capture listener on the window
// is the first of all to hear a dragend: while held, it stops the engine's
// (trusted) one from reaching anybody else and keeps its target and
// DataTransfer for the drag's end. What it uses of the page's world it takes
// now, before the page can change it. %1 is the property; the key is its
// argument.
const char GuardScript[] = R"((function (key) {
"use strict";
if (Object.prototype.hasOwnProperty.call(window, "%1"))
    return;
var define = Object.defineProperty;
var call = Function.prototype.call;
var stop = call.bind(Event.prototype.stopImmediatePropagation);
var dispatch = call.bind(Node.prototype.dispatchEvent);
var MouseEventOf = MouseEvent;
var holding = false;
var source = null;
var transfer = null;
window.addEventListener("dragend", function (event) {
    if (!holding || !event.isTrusted)
        return;
    holding = false;
    source = event.target;
    transfer = event.dataTransfer;
    stop(event);
}, true);
define(window, "%1", { value: function (given, command, x, y, screenX, screenY, effect) {
    if (given !== key)
        return;
    holding = command === "hold";
    var target = source;
    var data = transfer;
    source = transfer = null;
    if (holding || !target)
        return;
    var event = new MouseEventOf("dragend", { bubbles: true, cancelable: false, view: window,
        clientX: x, clientY: y, screenX: screenX, screenY: screenY });
    if (data)
        define(data, "dropEffect", { value: effect, configurable: true });
    define(event, "dataTransfer", { value: data });
    dispatch(target, event);
} });
}))";

QString effectOf(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction:
        return QStringLiteral("copy");
    case Qt::MoveAction:
        return QStringLiteral("move");
    case Qt::LinkAction:
        return QStringLiteral("link");
    default:
        return QStringLiteral("none");
    }
}

// Where a point of the view is in a frame's viewport. A child frame's
// geometry is in its parent's document, which may be scrolled.
QPoint inFrame(QWebFrame *frame, QPoint point)
{
    for (QWebFrame *child = frame; QWebFrame *parent = child->parentFrame(); child = parent)
        point -= child->geometry().topLeft() - parent->scrollPosition();
    return point;
}

void forEachFrame(QWebFrame *frame, const std::function<void(QWebFrame *)> &run)
{
    run(frame);
    for (QWebFrame *child : frame->childFrames())
        forEachFrame(child, run);
}

// The engine makes its drag a child of the widget that shows the page (a
// page in a graphics scene has no view of its own: then the scene's first
// view, for an off-screen page the render host's, a top-level widget),
// right before it calls QDrag::exec and, once that returns, sends dragend.
// The object is not a QDrag yet when it is added (its constructor is still
// running): it is taken as the drag, and told apart once the event is over.
class DragWatch : public QObject
{
public:
    DragWatch(QWidget *view, std::function<void()> made)
        : m_made(std::move(made))
    {
        const QList<QWidget *> owners
            = view ? QList<QWidget *> { view } : QApplication::topLevelWidgets();
        for (QWidget *owner : owners) {
            owner->installEventFilter(this);
            m_owners.append(owner);
        }
    }
    ~DragWatch() override
    {
        for (const QPointer<QWidget> &owner : qAsConst(m_owners)) {
            if (owner)
                owner->removeEventFilter(this);
        }
    }

    QDrag *drag() const { return qobject_cast<QDrag *>(m_child.data()); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded && !m_child) {
            QObject *child = static_cast<QChildEvent *>(event)->child();
            if (!child->isWidgetType()) {
                m_child = child;
                m_made();
            }
        }
        return false;
    }

private:
    QList<QPointer<QWidget>> m_owners;
    std::function<void()> m_made;
    QPointer<QObject> m_child;
};

// A drag whose dragstart set no data has none (the engine hands Qt a null
// one, and QDrag::exec returns at once): it is still a drag, of empty data.
std::unique_ptr<QMimeData> dataOf(const QDrag *drag)
{
    std::unique_ptr<QMimeData> copy(new QMimeData);
    if (const QMimeData *data = drag->mimeData()) {
        for (const QString &format : data->formats())
            copy->setData(format, data->data(format));
    }
    return copy;
}

} // namespace

PointerDrag::PointerDrag()
    : m_key(QString::number(QRandomGenerator::system()->generate64(), 36)
        + QString::number(QRandomGenerator::system()->generate64(), 36))
{ }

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
            QDropEvent event(
                QPointF(point), AllActions, m_data.get(), Qt::NoButton, Qt::NoModifier);
            page->event(&event);
            m_dropping = false;
            endDrag(page, point, event.isAccepted() ? m_action : Qt::IgnoreAction);
            return;
        }
        // A press without a release first: that drag is over, nothing dropped.
        endDrag(page, point, Qt::IgnoreAction);
    }

    QMouseEvent event(type, QPointF(point), button, buttons, Qt::NoModifier);
    if (type != QEvent::MouseMove || buttons == Qt::NoButton || !qApp) {
        page->event(&event);
        return;
    }
    // A move with a button held may start a drag. The guards must hold
    // before the engine's dragend, which comes before the move returns.
    const DragWatch watch(page->view(), [&] {
        m_holding = true;
        runGuards(page, QStringLiteral("hold"));
    });
    // The timer can only fire inside an event loop that the move runs: the
    // platform's drag loop.
    QTimer inDragLoop;
    inDragLoop.setSingleShot(true);
    QObject::connect(&inDragLoop, &QTimer::timeout, [&] {
        if (QDrag *drag = watch.drag()) {
            m_data = dataOf(drag);
            QDrag::cancel();
        }
    });
    inDragLoop.start(0);
    page->event(&event);
    inDragLoop.stop();
    // A platform without drags returns at once, leaving the drag behind.
    QDrag *drag = watch.drag();
    if (!m_data && drag)
        m_data = dataOf(drag);
    // Qt deletes a drag it ran; one without data it never ran is left to us.
    if (drag && !drag->mimeData())
        drag->deleteLater();
    // Whatever the engine's view took in was no drag: a dragend the guards
    // held after all goes on now.
    if (!m_data && m_holding)
        endDrag(page, point, Qt::IgnoreAction);
}

void PointerDrag::guardFrame(QWebFrame *frame)
{
    frame->evaluateJavaScript(QString::fromLatin1(GuardScript).arg(QLatin1String(GuardName))
        + QStringLiteral("(\"%1\")").arg(m_key));
}

void PointerDrag::sendDragEvent(QWebPage *page, QEvent::Type type, const QPoint &point)
{
    // The engine accepts an event where the page settled on an action.
    if (type == QEvent::DragEnter) {
        QDragEnterEvent event(point, AllActions, m_data.get(), Qt::LeftButton, Qt::NoModifier);
        page->event(&event);
        m_action = event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    } else {
        QDragMoveEvent event(point, AllActions, m_data.get(), Qt::LeftButton, Qt::NoModifier);
        page->event(&event);
        m_action = event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    }
}

void PointerDrag::endDrag(QWebPage *page, const QPoint &point, Qt::DropAction outcome)
{
    // Reset before the page's listeners run: they may send more input.
    m_data.reset();
    m_entered = false;
    m_action = Qt::IgnoreAction;
    if (!m_holding)
        return;
    m_holding = false;
    runGuards(page, QStringLiteral("end"), point, outcome);
}

void PointerDrag::runGuards(
    QWebPage *page, const QString &command, const QPoint &point, Qt::DropAction outcome)
{
    forEachFrame(page->mainFrame(), [&](QWebFrame *frame) {
        const QPoint at = inFrame(frame, point);
        frame->evaluateJavaScript(
            QStringLiteral("window.%1 && window.%1(\"%2\", \"%3\", %4, %5, %6, %7, \"%8\")")
                .arg(QLatin1String(GuardName), m_key, command)
                .arg(at.x())
                .arg(at.y())
                .arg(point.x())
                .arg(point.y())
                .arg(effectOf(outcome)));
    });
}

} // namespace KAVRA
