#ifndef KAVRA_ENGINEPAGECLIENT_H
#define KAVRA_ENGINEPAGECLIENT_H

#include <QRect>
#include <QString>
#include <QUrl>

namespace KAVRA {

class KavraPluginWidgetPrivate;

// What an engine's page tells the browser that shows it about its loads,
// in the order the engine reports them. The engine calls it in the
// context of the browser's object: disconnecting the page from that object
// silences it.
class EnginePageClient
{
public:
    virtual ~EnginePageClient() = default;

    virtual void loadStarted() = 0;
    virtual void loadProgress(int progress) = 0;
    virtual void loadFinished(bool ok) = 0;
    virtual void titleChanged(QString title) = 0;
    virtual void urlChanged(QUrl url) = 0;
    // The pointer moved onto a link (empty when off one), with the element's
    // title (its tooltip) and text.
    virtual void linkHovered(QString link, QString title, QString textContent) = 0;
    // A frame of the page made a plugin's element: the record, whose browser
    // is the client's object, is the client's (through a handle).
    virtual void pluginRecordCreated(KavraPluginWidgetPrivate *record) = 0;
    // A request of the page's, before it is sent, from an engine whose
    // requests do not go through the page's network access (which reports
    // its own).
    virtual void pageRequestCreated(const QUrl &url) { Q_UNUSED(url); }
    // Whether the page may show an element full screen: a page's request is
    // refused while this answers false.
    virtual bool acceptsFullScreen() { return false; }
    // An element of the page went full screen, or the page came back; rect
    // is where the element is on the surface now. Called from an event pass
    // of its own, never inside the page's request.
    virtual void fullScreenChanged(bool fullScreen, const QRect &rect)
    {
        Q_UNUSED(fullScreen);
        Q_UNUSED(rect);
    }
};

} // namespace KAVRA

#endif
