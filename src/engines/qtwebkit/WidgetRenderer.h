#ifndef KAVRA_WIDGETRENDERER_H
#define KAVRA_WIDGETRENDERER_H

#include "core/engine/EngineRenderer.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QWebElement>

class QTimer;
class QWebPage;

namespace KAVRA {

class Lifecycle;
class RepaintCollector;

// Renders a page straight into a surface image, without a view or a scene:
// the page's repaint requests are united by a collector and rendered on the
// next event pass (or by a throttle timer), its scroll requests move the
// pixels that stay visible and render only what appears, and the browser
// renders on request. Rendering happens inside these calls and slots, and the
// client hears of every change before they return.
class WidgetRenderer : public QObject, public EngineRenderer
{
    Q_OBJECT

public:
    static const QImage::Format SurfaceFormat = QImage::Format_ARGB32_Premultiplied;

    using Client = EngineRendererClient;

    // The page may go first; the renderer then paints nothing. owner is the
    // lifecycle of the object whose page this is (it outlives the renderer);
    // each render step and scroll runs in a scope of it.
    WidgetRenderer(
        QWebPage *page, Client *client, Lifecycle *owner = nullptr, QObject *parent = nullptr);
    ~WidgetRenderer() override;

    // Page changes and scrolls render from now on. Safe to repeat.
    void connectPage();
    // Forgets the page, which is going away: nothing it asked for is
    // rendered any more, and renders paint nothing.
    void detachPage();

    // One image object for the renderer's life, whose contents Resize and
    // setGlobalSurface replace, so whoever holds it sees the current surface.
    QSharedPointer<QImage> surface() const override { return m_surface; }
    // The surface's first byte, null for an empty surface. Never detaches the
    // image, which would move a host surface into memory of our own.
    uchar *pixels() const override;

    // Sizes the page's viewport (negative counts as 0) and renders it whole.
    // The surface grows to fit and never shrinks; over host memory it always
    // takes the new size.
    void resize(int width, int height) override;
    // Paints from now on into memory (rows width x 4 bytes, at the viewport's
    // size), or, for null, makes the surface empty until the next resize.
    void setGlobalSurface(void *memory) override;
    // The render step: the page's contents (no scroll bars) clipped to rect,
    // or the full-screen element alone, then surfaceRendered(rect).
    void render(const QRect &rect) override;

    // framesPerSecond > 0 renders collected changes at most that often (capped
    // at 1000); 0 or less renders what is pending now and then every change
    // on the next event pass.
    void setThrottle(int framesPerSecond) override;
    // Milliseconds between throttled renders; 0 when not throttled.
    int throttleInterval() const;
    // Off: the page's repaint requests are ignored. On: they are collected
    // again and the whole surface is rendered at once.
    void setRepaintTracking(bool on) override;

    // A non-null element is rendered alone from the next render step on;
    // null goes back to the page with a whole render and one more change.
    void setFullScreenElement(const QWebElement &element);

    // EngineRenderer.
    EnginePage *enginePage() override;
    QObject *pageObject() override;
    void attach(EnginePageClient *client, QObject *context) override;
    void detach(QObject *context) override;
    void setFullScreenElement(const KavraPluginWidgetPrivate *plugin) override;
    void addRepaintRect(const QRect &rect) override;
    QWebElement fullScreenElement() const { return m_fullScreenElement; }

    RepaintCollector *collector() const { return m_collector; }

public Q_SLOTS:
    // Renders what the collector holds, if anything.
    void flush() override;
    // The page's scrollRequested: dx, dy in pixels, rectToScroll in view
    // coordinates.
    void scroll(int dx, int dy, const QRect &rectToScroll) override;

private:
    QImage imageOverGlobalSurface() const;

    QPointer<QWebPage> m_page;
    Client *m_client;
    Lifecycle *m_owner;
    RepaintCollector *m_collector;
    QTimer *m_throttle;
    QSharedPointer<QImage> m_surface;
    void *m_globalSurface = nullptr;
    QSize m_viewportSize;
    QWebElement m_fullScreenElement;
};

} // namespace KAVRA

#endif
