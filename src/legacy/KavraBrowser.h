#ifndef KAVRA_KAVRABROWSERQT_H
#define KAVRA_KAVRABROWSERQT_H

#include "IKavraBrowser.h"
#include "core/Lifecycle.h"
#include "core/ListenerList.h"
#include "core/browser/BrowserBase.h"
#include "core/engine/EnginePageClient.h"
#include "core/engine/EngineRenderer.h"
#include "legacy/LegacyPageHooks.h"

#include <QNetworkRequest>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSharedPointer>
#include <QUrl>
#include <QVector>

class QNetworkAccessManager;
class QNetworkDiskCache;
class QNetworkReply;
class QWebElement;
class QWebFrame;
class QWebHistoryItem;
class KavraJavaScriptObject;

namespace KAVRA {

class EnginePage;
class KavraPluginWidgetPrivate;

// One browser of the older contract: it owns its page and paints it into its
// own surface through the engine's renderer, inside the library's own slots and
// the host's calls, with no view and no scene.
class KavraBrowser
    : public QObject,
      public BrowserBase<IKavraBrowser, IKavraBrowserListener, KavraHTMLControl, KavraPluginWidget>,
      private EnginePageClient,
      private EngineRendererClient
{
    Q_OBJECT

public:
    KavraBrowser(QNetworkAccessManager *networkAccessManager, QObject *parent = nullptr);
    ~KavraBrowser() override;

    // Null after Close, and once given back.
    EnginePage *page() const { return m_engine; }
    // What keeps the browser alive while its code is on the stack; the
    // manager deletes it through this.
    Lifecycle &lifecycle() { return m_lifecycle; }
    // The browser is closed or given back: its listeners hear nothing more
    // and the operations answer as after Close, at once; the page is kept,
    // reporting nothing, until Close disposes of it or it goes with the
    // browser.
    void retire();
    // Paints the element alone (null: the page again); used by plugin widgets.
    void setFullScreenElement(const KavraPluginWidgetPrivate *plugin);

    void Init(int width, int height, const char *cookieFile, bool scriptObject) override;
    void Close() override;
    void SetGlobalSurface(void *surface) override;
    void Resize(int width, int height) override;
    bool SetCookie(
        const char *url, const char *name, const char *value, int expiresInSeconds) override;
    void LoadURL(const char *url) override;
    // Kept for its vtable position: it writes the "not implemented!" line.
    void Focus() override;
    void Repaint() override;
    int GetSurfaceStride() override;
    unsigned char *GetSurfaceData() override;
    // Kept for its vtable position: it warns and answers null.
    void *GetBrowserNativeHandle() override;
    KavraHTMLControl HitTest(int x, int y) override;
    IKavraBrowser *CreateInspector(bool show) override;
    void SetConfig(const char *key, bool value) override;
    void SetConfig(const char *key, int value) override;
    // Kept for its vtable position: it writes the "not implemented!" line.
    void SetConfig(const char *key, float value) override;

    // The slots, named after the engine's signals, their order and their
    // access (executeInKavra public, the rest protected) are the browser's
    // meta-object table, which code connecting by name relies on;
    // tests/legacy/tst_legacy_metaobjects.cpp holds it. Those marked "table
    // only" are connected by nothing in the library and are declared for the
    // table alone; the renderer connects the page's paint signals itself.
public Q_SLOTS:
    // The script bridge: window.kavra's signal, connected in Init.
    void executeInKavra(QString script);

protected Q_SLOTS:
    // Table only, the next three: two do nothing; downloadRequested would
    // ask the listeners' OnDownloadRequested.
    void contentsChanged() { }
    void databaseQuotaExceeded(QWebFrame *frame, QString databaseName)
    {
        Q_UNUSED(frame)
        Q_UNUSED(databaseName)
    }
    void downloadRequested(QNetworkRequest request);
    // Table only: the engine wires each frame (WebPage::setFrameClient).
    void frameCreated(QWebFrame *frame);
    // Table only, the next three: geometryChangeRequested would tell the
    // listeners' OnGeometryChangeRequested; the others do nothing.
    void geometryChangeRequested(QRect geom);
    void linkClicked(QUrl url) { Q_UNUSED(url) }
    void linkHovered(QString link, QString title, QString textContent) override
    {
        Q_UNUSED(link)
        Q_UNUSED(title)
        Q_UNUSED(textContent)
    }
    void loadFinished(bool ok) override;
    void loadProgress(int progress) override;
    void loadStarted() override;
    // Table only, all from here to initialLayoutCompleted: printRequested and
    // statusBarMessage would tell the listeners; repaintRequested and
    // scrollRequested would hand the renderer what it already takes from the
    // page; the others do nothing.
    void menuBarVisibilityChangeRequested(bool visible) { Q_UNUSED(visible) }
    void microFocusChanged() { }
    void printRequested(QWebFrame *frame);
    void repaintRequested(QRect rect);
    void debugRepaintRequested(QRect dirtyRect) { Q_UNUSED(dirtyRect) }
    void restoreFrameStateRequested(QWebFrame *frame) { Q_UNUSED(frame) }
    void saveFrameStateRequested(QWebFrame *frame, QWebHistoryItem *item)
    {
        Q_UNUSED(frame)
        Q_UNUSED(item)
    }
    void scrollRequested(int dx, int dy, QRect rectToScroll);
    void selectionChanged() { }
    void statusBarMessage(QString text);
    void statusBarVisibilityChangeRequested(bool visible) { Q_UNUSED(visible) }
    void toolBarVisibilityChangeRequested(bool visible) { Q_UNUSED(visible) }
    void unsupportedContent(QNetworkReply *reply) { Q_UNUSED(reply) }
    void windowCloseRequested() { }
    void contentsSizeChanged(QSize size) { Q_UNUSED(size) }
    void iconChanged() { }
    void initialLayoutCompleted() { }
    // Table only: the engine adds the script object to each frame.
    void javaScriptWindowObjectCleared();
    void titleChanged(QString title) override;
    void urlChanged(QUrl url) override;
    // Table only: it does nothing; the engine hands over its records
    // (pluginRecordCreated).
    void pluginCreated(const QWebElement &pluginElement, void *);
    void creatingRequest(QUrl url);
    // Table only, the last two: workaroundForPluginDrawingBug does nothing;
    // repaintCollectorChanged would flush the renderer, which the renderer
    // already does when its collector changes.
    void workaroundForPluginDrawingBug() { }
    void repaintCollectorChanged();

private:
    void surfaceRendered(const QRect &rect) override;
    void surfaceChanged() override;
    void announcePlugin(KavraPluginWidgetPrivate *record);
    void pluginRecordCreated(KavraPluginWidgetPrivate *record) override;

    LegacyPageHooks m_pageHooks { m_listeners, this };
    // A page the browser no longer shows, until it is deleted.
    QPointer<QObject> m_retiredPage;
    EngineRenderer *m_renderer = nullptr;
    // The page's network access, which goes with the page.
    QPointer<QNetworkAccessManager> m_network;
    KavraJavaScriptObject *m_scriptObject = nullptr;
};

} // namespace KAVRA

#endif
