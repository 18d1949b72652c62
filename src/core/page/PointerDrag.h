#ifndef KAVRA_POINTERDRAG_H
#define KAVRA_POINTERDRAG_H

#include <QEvent>
#include <QPoint>

#include <memory>

class QMimeData;
class QWebPage;

namespace KAVRA {

// Pointer input for a page nobody sees. A press and a move on a link, an
// image or a draggable element start a drag, which the engine hands to
// QDrag::exec: on a real display that runs Qt's drag loop until the real
// pointer is released, so a host feeding its own pointer would never get its
// call back. Instead the drag's data is taken and the platform drag cancelled
// at once, and the host's next moves and its release reach the page as drag
// and drop events, whether or not dragstart set any data. The page sees
// dragstart and, right after it, dragend (the engine sends it itself when
// QDrag::exec returns, inside the move that started the drag, and offers no
// way to send it later); then dragenter, dragover and drop where the host
// moves and releases.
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

private:
    void sendDragEvent(QWebPage *page, QEvent::Type type, const QPoint &point);

    std::unique_ptr<QMimeData> m_data;
    bool m_entered = false;
    bool m_dropping = false;
};

} // namespace KAVRA

#endif
