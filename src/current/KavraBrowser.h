#ifndef KAVRA_KAVRABROWSERQT_H
#define KAVRA_KAVRABROWSERQT_H

#include "IKavraBrowser.h"
#include "IKavraBrowserEvents.h"
#include "core/EventHandlerSlot.h"
#include "core/Lifecycle.h"
#include "core/ListenerList.h"
#include "core/browser/BrowserBase.h"
#include "core/engine/EnginePageClient.h"
#include "core/engine/SelectPopupClient.h"
#include "core/render/FocusRing.h"
#include "core/render/LoadPaintTracker.h"
#include "current/BrowserPageHooks.h"

#include <QNetworkRequest>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSharedPointer>
#include <QUrl>
#include <QVector>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkDiskCache;
class QNetworkReply;
class QTimer;
class QWebElement;
class QWebFrame;
class QWebHistoryItem;
class KavraJavaScriptObject;

namespace KAVRA {

class BrowserManagerPrivate;
class EnginePage;
class EngineView;
class KavraPluginWidgetPrivate;
class FpsCounter;

// One off-screen browser: a web view with its page and network access, the
// host's listeners, and the state the host's operations work on.
class KavraBrowser
    : public QObject,
      public BrowserBase<IKavraBrowser, IKavraBrowserListener, KavraHTMLControl, KavraPluginWidget>,
      private EnginePageClient,
      private SelectPopupClient
{
    Q_OBJECT

public:
    KavraBrowser(QNetworkAccessManager *networkAccessManager, QObject *parent = nullptr);
    ~KavraBrowser() override;

    // Null after Close, and once given back.
    EngineView *view() const { return m_view; }
    // What keeps the browser alive while its code is on the stack; the
    // manager deletes it through this.
    Lifecycle &lifecycle() { return m_lifecycle; }
    // The browser is given back (or its manager shut down): its listeners
    // hear nothing more and the operations answer as after Close at once;
    // the view goes with the browser.
    void retire();
    // Renders the element alone (null: the page again); used by plugin widgets.
    void setFullScreenElement(const KavraPluginWidgetPrivate *plugin, bool copy);
    // The manager whose render host this browser paints through; told when
    // the browser's size changes.
    void setManager(BrowserManagerPrivate *manager);
    // The engine could not load the main frame's document (page hooks).
    void mainFrameLoadFailed(int domain, int error, const QString &text, const QUrl &url);
    // A script of the page was ended at the time limit; the page opened
    // dialogs too fast (page hooks).
    void scriptInterrupted();
    void dialogsSuppressed();

    void Init(int width, int height, const char *cookieFile, const char *localStoragePath,
        bool scriptObject, int reserved) override;
    void Close() override;
    // Kept for its position in the exported vtable: not supported here, it
    // warns.
    void SetGlobalSurface(void *surface) override;
    void Resize(int width, int height) override;
    bool SetCookie(
        const char *domain, const char *name, const char *value, int expiresInSeconds) override;
    std::vector<std::pair<std::string, std::string>> GetCookies() override;
    void LoadURL(const char *url) override;
    bool FocusNext() override;
    bool FocusPrevious() override;
    int GetHistoryCount() override;
    std::string GetBackURL() override;
    std::string GetForwardURL() override;
    void Back() override;
    void Forward() override;
    void Stop() override;
    void Focus() override;
    // Kept for its vtable position: it does nothing.
    void Repaint() override;
    std::string GetTitle() override;
    int GetSurfaceStride() override;
    unsigned char *GetSurfaceData() override;
    void SaveThumbnail(const char *fileName, int width, int height) override;
    // Kept for its vtable position: it warns and answers null.
    void *GetBrowserNativeHandle() override;
    std::vector<KavraHTMLControl *> GetHTMLControls(ControlType type) override;
    IKavraBrowser *CreateInspector(bool show) override;
    // Kept for their vtable positions: they do nothing.
    void SetConfig(const char *key, bool value) override;
    void SetConfig(const char *key, int value) override;
    void SetConfig(const char *key, float value) override;
    int GetWidth() override;
    int GetHeight() override;
    void GetContentsSize(int *width, int *height) override;
    void SetEventHandler(IKavraBrowserEvents *events) override;
    void SetSpatialNavigation(bool enabled) override;
    void AnswerSelectPopup(int popupId, int index) override;
    void InsertText(const char *utf8) override;
    void SetCompositionText(const char *utf8) override;
    void GetSurfaceSize(int *width, int *height) override;
    void SetFocusStyle(const char *color, int width, int offset, const char *styleSheet) override;
    bool EnterVideoFullScreen(int index) override;
    bool ExitFullScreen() override;
    void SetCompatibilityLayer(bool enabled) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The slots, their order and their access (the first six public, the
    // rest protected) are the browser's meta-object table, which code
    // connecting by name relies on; tests/current/tst_metaobjects.cpp holds it.
    // Those marked "table only" are connected by nothing in the library and
    // are declared for the table alone.
public Q_SLOTS:
    // The script bridge: window.kavra's signals, connected in Init.
    void executeInKavra(QString script);
    QString executeMediaAction(QString script);
    // Table only: it ticks a frame-rate counter of its own.
    void tester();
    void notifyOnDirty(QRect rect);
    // Table only, the next two: invalidateRect does nothing, addRect would
    // add to the view's pending region (the view hears its page itself).
    void invalidateRect(QRect rect);
    void addRect(QRect rect);

protected Q_SLOTS:
    // Table only, the next three: two do nothing; downloadRequested would
    // ask the listeners' OnDownloadRequested.
    void contentsChanged();
    void databaseQuotaExceeded(QWebFrame *frame, QString databaseName);
    void downloadRequested(QNetworkRequest request);
    // Table only: the engine wires each frame (WebPage::setFrameClient).
    void frameCreated(QWebFrame *frame);
    // Table only, the next two: geometryChangeRequested would tell the
    // listeners' OnGeometryChangeRequested; linkClicked does nothing.
    void geometryChangeRequested(QRect geom);
    void linkClicked(QUrl url);
    void linkHovered(QString link, QString title, QString textContent) override;
    void loadFinished(bool ok) override;
    void loadProgress(int progress) override;
    void loadStarted() override;
    // Table only, the next seven: printRequested would tell the listeners'
    // OnPrintRequested, scrollRequested would repaint the view (which hears
    // its page itself); the others do nothing.
    void menuBarVisibilityChangeRequested(bool visible);
    void microFocusChanged();
    void printRequested(QWebFrame *frame);
    void debugRepaintRequested(QRect dirtyRect);
    void restoreFrameStateRequested(QWebFrame *frame);
    void saveFrameStateRequested(QWebFrame *frame, QWebHistoryItem *item);
    void scrollRequested(int dx, int dy, QRect rectToScroll);
    // Table only, the next nine: statusBarMessage would tell the listeners'
    // OnStatusBarMessage; the others do nothing.
    void selectionChanged();
    void statusBarMessage(QString text);
    void statusBarVisibilityChangeRequested(bool visible);
    void toolBarVisibilityChangeRequested(bool visible);
    void unsupportedContent(QNetworkReply *reply);
    void windowCloseRequested();
    void contentsSizeChanged(QSize size);
    void iconChanged();
    void initialLayoutCompleted();
    // Table only: the engine adds the script object to each frame.
    void javaScriptWindowObjectCleared();
    void titleChanged(QString title) override;
    void urlChanged(QUrl url) override;
    // Table only: it does nothing; the engine hands over its records
    // (pluginRecordCreated).
    void pluginCreated(const QWebElement &pluginElement, void *);
    void creatingRequest(QUrl url);
    void requestError();
    void sslErrors();
    // Table only, the last two: they do nothing.
    void workaroundForPluginDrawingBug();
    void repaintCollectorChanged();

private:
    // Listeners hear nothing more and the operations answer as after Close;
    // the view is kept, not shown, until it is deleted.
    void silence();
    // A call that runs the engine again (loading, stopping, history): made at
    // once, or, from inside a callback of this browser, once the engine's own
    // work has returned; by then the view may be gone.
    void engineCall(const std::function<void(EnginePage *)> &call);

    // What became of the main frame's current load, for OnLoadStatus.
    struct LoadStatus
    {
        bool known = false;
        QUrl url;
        int httpStatus = 0;
        int networkError = 0;
        QString errorText;
    };

    void replyFinished(QNetworkReply *reply);
    void loadPainted(bool ok);
    void pluginRecordCreated(KavraPluginWidgetPrivate *record) override;
    void pageRequestCreated(const QUrl &url) override;
    bool acceptsFullScreen() override;
    void fullScreenChanged(bool fullScreen, const QRect &rect) override;
    void cursorChanged();

    // Lists that open while the host drives the page are this browser's.
    void hostInputStarted() override;
    void hostInputEnded() override;
    // Enter on a select element opens its list, for a host that draws lists;
    // Escape and Back leave full screen.
    bool keyTakenBeforePage(int key) override;

    EnginePage *selectPopupPage() const override;
    bool drawsSelectPopups() const override;
    void selectPopupShown(const SelectPopupData &popup) override;
    void selectPopupHidden(int popupId) override;

    // Null exactly when m_engine is.
    EngineView *m_view = nullptr;
    // A view the browser no longer shows, until it is deleted.
    QPointer<QObject> m_retiredView;
    // The page's network access, which goes with the page.
    QPointer<QNetworkAccessManager> m_network;
    QTimer *m_frameTimer = nullptr;
    EventHandlerSlot<IKavraBrowserEvents> m_events { &m_lifecycle };
    BrowserPageHooks m_pageHooks { m_listeners, this };
    QPointer<BrowserManagerPrivate> m_manager;
    LoadStatus m_loadStatus;
    int m_cursorShape = Qt::ArrowCursor;
    FocusRing m_focusRing;
    QString m_toolTip;
    KavraJavaScriptObject *m_scriptObject = nullptr;
    // The clients that drove lists before each host input now in progress.
    QVector<SelectPopupClient *> m_drivenBefore;
    // Only tester(), a slot kept for the meta-object table, ticks it.
    std::unique_ptr<FpsCounter> m_testCounter;
    // OnLoadPainted, for the events handler when there is one.
    LoadPaintTracker m_loadPaint { this, [this] { return m_events.get() != nullptr; },
        [this](bool ok) { loadPainted(ok); } };
};

} // namespace KAVRA

#endif
