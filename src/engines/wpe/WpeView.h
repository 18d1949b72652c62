#ifndef KAVRA_WPEVIEW_H
#define KAVRA_WPEVIEW_H

#include "core/engine/EngineView.h"

#include <QImage>
#include <QObject>
#include <QTimer>

#include <memory>

class QNetworkAccessManager;
struct _WebKitWebContext;
struct _WebKitWebView;
struct wpe_fdo_shm_exported_buffer;
struct wpe_view_backend_exportable_fdo;

namespace KAVRA {

class PageHooks;
class WpePage;
struct PageOptions;

// A WebKitWebView on a backend that hands each frame over as shared memory:
// the frame is copied into the surface, the buffer given back, and the next
// frame allowed only at display rate, since the web process draws as fast
// as it is let.
class WpeView : public QObject, public EngineView, public LoadPaintTracker::View
{
    Q_OBJECT

public:
    WpeView(PageHooks *hooks, QNetworkAccessManager *network, const PageOptions &options);
    ~WpeView() override;

    EnginePage *enginePage() override;
    QObject *object() override { return this; }
    QGraphicsItem *sceneItem() override { return nullptr; }
    LoadPaintTracker::View *paintView() override { return this; }
    void attach(EnginePageClient *client, QObject *context) override;
    void detach(QObject *context) override;
    void resizeView(const QSize &size) override;
    QSize viewSize() const override { return m_size; }
    QImage *currentImage() const override;
    void setSurfaceMayGrow(bool mayGrow) override;
    void addDirtyRect(const QRect &rect) override;
    void repaintAll() override;
    void takeFocus() override;
    int cursorShape() const override;
    void setFullScreenElement(const KavraPluginWidgetPrivate *plugin, bool copy) override;
    bool requestElementFullScreen(int videoIndex) override;
    bool exitElementFullScreen() override;
    bool elementFullScreen() const override { return false; }

    quint64 paintCount() const override { return m_paintCount; }
    bool paintPending() const override { return false; }
    void layOut() override { }

    // A frame of the web process's, to copy and give back.
    void frameArrived(wpe_fdo_shm_exported_buffer *buffer);

Q_SIGNALS:
    void dirty(QRect rect);

private:
    // A web view in the context on a backend of its own, which becomes the
    // view's; like, when given, lends its settings, content and zoom.
    _WebKitWebView *makeWebView(_WebKitWebContext *context, _WebKitWebView *like);

    wpe_view_backend_exportable_fdo *m_exportable = nullptr;
    // Where the backend's callbacks go (WpeView.cpp).
    void *m_target = nullptr;
    _WebKitWebView *m_webView = nullptr;
    std::unique_ptr<WpePage> m_page;
    // Null until the first frame.
    std::unique_ptr<QImage> m_surface;
    QSize m_size;
    QTimer m_frameClock;
    quint64 m_paintCount = 0;
};

} // namespace KAVRA

#endif
