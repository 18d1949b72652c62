#ifndef KAVRA_POINTERDRAG_H
#define KAVRA_POINTERDRAG_H

#include <QEvent>
#include <QPoint>
#include <QString>

#include <memory>

class QMimeData;
class QWebFrame;
class QWebPage;

namespace KAVRA {

// Pointer input for a page nobody sees. A press and a move on a link, an
// image or a draggable element start a drag, which the engine hands to
// QDrag::exec: on a real display that runs Qt's drag loop until the real
// pointer is released, so a host feeding its own pointer would never get its
// call back. Instead the drag's data is taken and the platform drag cancelled
// at once, and the host's next moves and its release reach the page as drag
// and drop events, whether or not dragstart set any data.
//
// The page sees its events in a browser's order: dragstart, then dragenter,
// dragover and drop where the host moves and releases, and dragend last, on
// the drag's source, once the host releases (after the drop, or with
// nothing dropped where no element takes the drop) or presses again. The
// engine sends its own dragend as soon as QDrag::exec returns, inside the
// move that started the drag, and offers no way to send it later: a guard
// script in each frame swallows that one (told to hold it when the engine's
// view gains the drag, just before QDrag::exec), and the drag's end sends
// the page a dragend of the library's making instead (bubbling, not
// cancelable, the pointer's position, the drag's DataTransfer whose
// dropEffect tells the outcome: the last dragenter's or dragover's action
// when the drop was taken, "none" otherwise). What a page can tell apart:
// that dragend's isTrusted is false. A drag whose source document went away
// (navigation, the browser closed) ends without a dragend.
class PointerDrag
{
public:
    PointerDrag();
    ~PointerDrag();
    PointerDrag(const PointerDrag &) = delete;
    PointerDrag &operator=(const PointerDrag &) = delete;

    // A mouse event for the page, with the button it reports and those held
    // after it; points in view coordinates.
    void send(QWebPage *page, QEvent::Type type, const QPoint &point, Qt::MouseButton button,
        Qt::MouseButtons buttons);

    // A drop is being delivered. What the engine would do when the page does
    // not take it (load a dropped link or image) must be refused: a host
    // moving its pointer never meant to navigate.
    bool dropping() const { return m_dropping; }

    // A frame's new document is about to run its first script: the guard
    // that holds the engine's early dragend goes first. For every frame of
    // the page, each time its window object is cleared.
    void guardFrame(QWebFrame *frame);

private:
    void sendDragEvent(QWebPage *page, QEvent::Type type, const QPoint &point);
    // The page hears dragend from the source of the drag the guards hold,
    // if it still has one.
    void endDrag(QWebPage *page, const QPoint &point, Qt::DropAction outcome);
    void runGuards(QWebPage *page, const QString &command, const QPoint &point = QPoint(),
        Qt::DropAction outcome = Qt::IgnoreAction);

    std::unique_ptr<QMimeData> m_data;
    bool m_entered = false;
    bool m_dropping = false;
    // What a drop where the pointer is now would do, as the page's last
    // dragenter or dragover settled it.
    Qt::DropAction m_action = Qt::IgnoreAction;
    // Known only to the library's evaluations: a page calling its guard
    // without it changes nothing.
    QString m_key;
    // The guards were told to hold the engine's next dragend.
    bool m_holding = false;
};

} // namespace KAVRA

#endif
