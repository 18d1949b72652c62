#ifndef KAVRA_ENGINERENDERER_H
#define KAVRA_ENGINERENDERER_H

#include <QImage>
#include <QRect>
#include <QSharedPointer>

class QObject;

namespace KAVRA {

class EnginePage;
class EnginePageClient;
class KavraPluginWidgetPrivate;

// Told synchronously, inside a scope of the owner's lifecycle; the browser
// walks its listeners. A client may destroy the renderer from inside a call
// (the browser's deletion waits for the scope).
class EngineRendererClient
{
public:
    // The render step painted rect: OnDirty, and OnPluginDirty for the
    // plugins in rect.
    virtual void surfaceRendered(const QRect &rect) = 0;
    // The pixels changed outside a render step (a scroll, the end of full
    // screen): OnDirty alone.
    virtual void surfaceChanged() = 0;

protected:
    ~EngineRendererClient() = default;
};

// A page and the renderer that paints it straight into the browser's
// surface, as the legacy contract's browsers show pages: the host sees every
// step.
class EngineRenderer
{
public:
    virtual ~EngineRenderer() = default;

    // Null once the renderer no longer shows a page.
    virtual EnginePage *enginePage() = 0;
    // Deleting it deletes the page; the renderer then paints nothing.
    virtual QObject *pageObject() = 0;

    // The client hears the main frame's progress, title and URL, and every
    // frame's plugins, in calls made with context alive; rendering starts.
    virtual void attach(EnginePageClient *client, QObject *context) = 0;
    // Nobody hears anything of the page any more, nor does its script ask
    // anybody; the renderer lets go of it.
    virtual void detach(QObject *context) = 0;

    // The surface, shared with the plugin records that read from it.
    virtual QSharedPointer<QImage> surface() const = 0;
    // The surface's first byte, null for an empty surface.
    virtual uchar *pixels() const = 0;
    virtual void resize(int width, int height) = 0;
    // Renders into the host's memory (null: the library's own) from now on.
    virtual void setGlobalSurface(void *memory) = 0;
    virtual void render(const QRect &rect) = 0;
    // More than 0: collected changes are rendered at most that often; 0 or
    // less: what is pending now, and then every change on the next pass.
    virtual void setThrottle(int framesPerSecond) = 0;
    // Off: the page's changes are ignored. On: they are collected again and
    // the whole surface is rendered at once.
    virtual void setRepaintTracking(bool on) = 0;
    virtual void setFullScreenElement(const KavraPluginWidgetPrivate *plugin) = 0;
    // A change the page reported, collected for the next render step.
    virtual void addRepaintRect(const QRect &rect) = 0;
    // Renders what was collected now.
    virtual void flush() = 0;
    virtual void scroll(int dx, int dy, const QRect &rectToScroll) = 0;
};

} // namespace KAVRA

#endif
