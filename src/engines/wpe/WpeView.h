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
// as it is let. The backend says nothing of what changed in a frame: the
// copy compares each row with the surface it overwrites, and only what
// differs is reported dirty; an identical frame is no paint.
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
    bool paintPending() const override { return m_expecting; }
    // The layout happens in the web process, which paints what it owes
    // without being asked.
    void layOut() override { }

    // A frame of the web process's, to copy and give back. Until painting
    // starts it is held, and the web process draws no other.
    void frameArrived(wpe_fdo_shm_exported_buffer *buffer);
    // Every view paints from now on, as on the built-in engine once the
    // host's loop has run.
    static void startPainting();
    // Something was sent to the page that may change what it shows (a
    // document committed, input, a new size): a frame is on its way until
    // the next one arrives, or until none has come for idleMs.
    void expectFrame(int idleMs);
    // The pointer's shape over the page, as a Qt::CursorShape.
    void setCursorShape(int shape);

Q_SIGNALS:
    void dirty(QRect rect);

private:
    // Copies the frame's rows into the surface; the bounds of what differed.
    QRect copyFrame(const uchar *pixels, int width, int height, int stride, bool opaque);
    // A frame reached the surface: what changed is told, or held with what
    // the frame expected is drawn after.
    void showFrame(const uchar *pixels, int width, int height, int stride, bool opaque);
    void letNextFrameCome();
    // One paint reached the surface: rect changed (empty: nothing did).
    void painted(const QRect &rect);
    // A web view in the context on a backend of its own, which becomes the
    // view's; like, when given, lends its settings, content and zoom.
    _WebKitWebView *makeWebView(_WebKitWebContext *context, _WebKitWebView *like);
    // The view's own handlers of the web view's signals.
    void connectWebView();

    wpe_view_backend_exportable_fdo *m_exportable = nullptr;
    // Where the backend's callbacks go (WpeView.cpp).
    void *m_target = nullptr;
    _WebKitWebView *m_webView = nullptr;
    std::unique_ptr<WpePage> m_page;
    // Null until the first frame.
    std::unique_ptr<QImage> m_surface;
    // Whether the surface has shown more than one colour.
    bool m_shownContent = false;
    // The frame that came before pages paint.
    QImage m_unpainted;
    QSize m_size;
    QTimer m_frameClock;
    // Runs while a frame is expected; its end means the engine is idle.
    QTimer m_idleClock;
    quint64 m_paintCount = 0;
    // Frames let come (dispatch_frame_complete), and when the last was.
    quint64 m_framesLet = 0;
    qint64 m_lastLetMs = 0;
    bool m_expecting = false;
    // A frame that arrives once this many were let come shows what is
    // expected; the changes of those before it wait in m_held.
    quint64 m_expectedAfter = 0;
    QRect m_held;
    bool m_surfaceMayGrow = false;
    int m_cursorShape = Qt::ArrowCursor;
};

} // namespace KAVRA

#endif
