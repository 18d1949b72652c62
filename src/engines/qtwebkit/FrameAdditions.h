#ifndef KAVRA_FRAMEADDITIONS_H
#define KAVRA_FRAMEADDITIONS_H

#include <QObject>
#include <QWebElement>

class QWebFrame;

namespace KAVRA {

// What the library needs of a frame beyond stock QtWebKit. Stock frames have
// no plugin-creation signal, so each frame gets one companion object, a child
// of the frame, that carries it. The rest of the library connects to the
// companion and never learns how the notification is produced.
class FrameAdditions : public QObject
{
    Q_OBJECT

public:
    // The frame's companion, created on first use; null for a null frame.
    static FrameAdditions *of(QWebFrame *frame);

    QWebFrame *frame() const;

Q_SIGNALS:
    // Once for every plugin instance the frame creates for an element, with
    // an opaque handle of that instance.
    void pluginCreated(const QWebElement &pluginElement, void *pluginHandle);

private:
    explicit FrameAdditions(QWebFrame *frame);
};

} // namespace KAVRA

#endif
