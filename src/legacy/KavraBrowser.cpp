#include "legacy/KavraBrowser.h"

#include "core/DirtyNotification.h"
#include "core/StringBridge.h"
#include "core/engine/Engine.h"
#include "core/engine/EnginePage.h"
#include "core/engine/KavraHTMLControlPrivate.h"
#include "core/engine/KavraPluginWidgetPrivate.h"
#include "core/network/CookieJar.h"
#include "core/network/NetworkRequests.h"
#include "core/render/KeyEventBuilder.h"
#include "core/render/RepaintCollector.h"
#include "core/render/SurfaceBounds.h"
#include "legacy/InspectorBrowser.h"
#include "legacy/KavraJavaScriptObject.h"
#include "legacy/NotImplemented.h"
#include "legacy/network/NetworkAccessManager.h"

#include <QDebug>
#include <QNetworkCookie>
#include <QNetworkDiskCache>

namespace KAVRA {

using StringBridge::fromLatin1;
using StringBridge::toStdString;
using StringBridge::toUtf8;

namespace {

// The source path as the diagnostic lines hosts know have always named it.
const char SourcePath[] = "src\\KavraBrowserQt";

// What the older contract's page does differently: the engine's own handling
// of failed loads, no navigation reports, new windows served by the host
// through the page it returns, and full screen under the engine's own names.
PageOptions legacyPageOptions()
{
    PageOptions options;
    options.errorPage = false;
    options.reportNavigation = false;
    options.catchNewWindows = false;
    options.fullScreenNames = false;
    return options;
}

const QLatin1String ScriptPrefix("(function() { var __kv11tst = eval('");
const QLatin1String ScriptSuffix("'); if (typeof(__kv11tst) != 'undefined') return "
                                 "__kv11tst.toString(); return ''; })()");

} // namespace

// Lifecycle and configuration

KavraBrowser::KavraBrowser(QNetworkAccessManager *networkAccessManager, QObject *parent)
    : QObject(parent)
    , BrowserBase(Contract { KeyEventBuilder::Legacy, ScriptPrefix, ScriptSuffix, true, false })
{
    // Hosts of this contract keep many browsers on small devices: the engine
    // keeps no pages and no objects for going back.
    // It runs on the built-in engine alone.
    Engine *engine = Engine::builtIn();
    engine->setPageCacheCapacity(0);
    engine->setObjectCacheCapacities(0, 0, 0);

    connect(networkAccessManager, SIGNAL(creatingRequest(QUrl)), this, SLOT(creatingRequest(QUrl)));

    m_network = networkAccessManager;
    m_renderer = engine->createRenderer(
        &m_pageHooks, networkAccessManager, legacyPageOptions(), this, &m_lifecycle, this);
    m_engine = m_renderer->enginePage();
}

KavraBrowser::~KavraBrowser()
{
    retire();
    delete m_retiredPage.data();
}

void KavraBrowser::Init(int width, int height, const char *cookieFile, bool scriptObject)
{
    if (!m_engine)
        return;
    // A second Init reconfigures: no second script object or connection.
    if (scriptObject && !m_scriptObject) {
        m_scriptObject = new KavraJavaScriptObject(this);
        connect(m_scriptObject, &KavraJavaScriptObject::executeInKavra, this,
            &KavraBrowser::executeInKavra);
        // Hosts of this contract learn that the bridge works before the
        // page's first script runs.
        m_engine->setScriptObject(m_scriptObject,
            QStringLiteral("window.kavra.exec(\"Hello from Kavra JavaScript Object!\")"));
    }
    if (cookieFile && m_network)
        m_network->setCookieJar(new CookieJar(fromLatin1(cookieFile)));

    const QSize size = boundedSurfaceSize(width, height, "KavraBrowser::Init");
    Resize(size.width(), size.height());

    m_engine->setFeature(PageFeature::JavaScript, true);
    m_engine->setFeature(PageFeature::Plugins, true);

    m_renderer->attach(this, this);
}

void KavraBrowser::Close()
{
    m_pageHooks.hostActed();
    if (!m_engine)
        return;
    retire();
    // Closed from inside a listener call, the page may be the one whose
    // signal is on the stack: it goes once that code has returned.
    m_lifecycle.disposeOf(m_retiredPage, true);
}

void KavraBrowser::retire()
{
    m_lifecycle.end();
    if (!m_engine)
        return;
    // The page is kept, reporting nothing, until it is deleted.
    m_retiredPage = m_renderer->pageObject();
    m_renderer->detach(this);
    m_engine = nullptr;
}

void KavraBrowser::Focus()
{
    notImplemented(SourcePath, 584, "KAVRA::KavraBrowser::Focus");
}

void KavraBrowser::SetConfig(const char *key, bool value)
{
    if (key && qstricmp(key, "enablerepaint") == 0)
        m_renderer->setRepaintTracking(value);
    else
        notImplemented(SourcePath, 645, "KAVRA::KavraBrowser::SetConfig");
}

void KavraBrowser::SetConfig(const char *key, int value)
{
    if (key && qstricmp(key, "throttlefps") == 0)
        m_renderer->setThrottle(value);
    else
        notImplemented(SourcePath, 632, "KAVRA::KavraBrowser::SetConfig");
}

void KavraBrowser::SetConfig(const char *, float)
{
    notImplemented(SourcePath, 609, "KAVRA::KavraBrowser::SetConfig");
}

IKavraBrowser *KavraBrowser::CreateInspector(bool show)
{
    return m_engine ? new InspectorBrowser(this, show) : nullptr;
}

// Disk cache and cookies

bool KavraBrowser::SetCookie(
    const char *url, const char *name, const char *value, int expiresInSeconds)
{
    // The text is taken as the URL it is: a bare host name has no host as a
    // URL, and the jar drops a cookie for no host.
    if (m_engine)
        m_engine->setCookie(
            QByteArray(name), QByteArray(value), expiresInSeconds, QUrl(fromLatin1(url)));
    return false;
}

// Rendering

void KavraBrowser::SetGlobalSurface(void *surface)
{
    m_renderer->setGlobalSurface(surface);
}

void KavraBrowser::Resize(int width, int height)
{
    const QSize size = boundedSurfaceSize(width, height, "KavraBrowser::Resize");
    m_renderer->resize(size.width(), size.height());
}

void KavraBrowser::Repaint()
{
    int width = 0;
    int height = 0;
    GetScrollPosition(nullptr, nullptr, &width, &height);
    m_renderer->render(QRect(0, 0, width, height));
}

int KavraBrowser::GetSurfaceStride()
{
    return m_renderer->surface()->bytesPerLine();
}

unsigned char *KavraBrowser::GetSurfaceData()
{
    return m_renderer->pixels();
}

void *KavraBrowser::GetBrowserNativeHandle()
{
    qWarning("KavraBrowser::GetBrowserNativeHandle: there are no native bitmaps on this platform;"
             " read the pixels with GetSurfaceData and GetSurfaceStride");
    return nullptr;
}

void KavraBrowser::setFullScreenElement(const KavraPluginWidgetPrivate *plugin)
{
    m_renderer->setFullScreenElement(plugin);
}

void KavraBrowser::surfaceRendered(const QRect &rect)
{
    notifyDirty(m_listeners, this, m_pluginWidgets, rect);
}

void KavraBrowser::surfaceChanged()
{
    m_listeners.notifyAll([this](IKavraBrowserListener *l) { l->OnDirty(this); });
}

void KavraBrowser::repaintRequested(QRect rect)
{
    m_renderer->addRepaintRect(rect);
}

void KavraBrowser::repaintCollectorChanged()
{
    m_renderer->flush();
}

void KavraBrowser::scrollRequested(int dx, int dy, QRect rectToScroll)
{
    m_renderer->scroll(dx, dy, rectToScroll);
}

// Navigation and page events

// From inside a callback of this browser these wait until the engine's own
// work has returned; by then the page may be gone.

void KavraBrowser::LoadURL(const char *url)
{
    m_pageHooks.hostActed();
    const QUrl target = QUrl::fromEncoded(QByteArray(url), QUrl::TolerantMode);
    m_lifecycle.callEngine(m_engine, [target](EnginePage *engine) { engine->load(target); });
}

void KavraBrowser::loadStarted()
{
    qDebug() << "KAVRA::KavraBrowser::loadStarted";
    m_pluginWidgets.clear();
    Engine::builtIn()->clearMemoryCaches();
    m_listeners.notifyAll([](IKavraBrowserListener *l) { l->OnLoadStarted(); });
}

void KavraBrowser::loadFinished(bool ok)
{
    // The engine makes no plugin of a video; the host plays it, so it hears
    // of every video of the page, in document order, before the load's end.
    if (m_engine) {
        const QVector<KavraPluginWidgetPrivate *> videos = m_engine->videoRecords(this);
        for (KavraPluginWidgetPrivate *video : videos)
            announcePlugin(video);
    }
    m_listeners.notifyAll([ok](IKavraBrowserListener *l) { l->OnLoadFinished(ok); });
}

void KavraBrowser::loadProgress(int progress)
{
    loadProgressed(progress);
}

void KavraBrowser::titleChanged(QString title)
{
    notifyText(title, &IKavraBrowserListener::OnTitleChanged);
}

void KavraBrowser::urlChanged(QUrl url)
{
    notifyText(url.toString(), &IKavraBrowserListener::OnURLChanged);
}

void KavraBrowser::statusBarMessage(QString text)
{
    notifyText(text, &IKavraBrowserListener::OnStatusBarMessage);
}

void KavraBrowser::creatingRequest(QUrl url)
{
    requestCreated(url);
}

void KavraBrowser::printRequested(QWebFrame *)
{
    m_listeners.notifyAll([](IKavraBrowserListener *l) { l->OnPrintRequested(); });
}

void KavraBrowser::downloadRequested(QNetworkRequest)
{
    bool refused = false;
    m_listeners.untilFalse([&](IKavraBrowserListener *l) {
        refused = !l->OnDownloadRequested();
        return !refused;
    });
    if (!refused)
        notImplemented(SourcePath, 733, "KAVRA::KavraBrowser::downloadRequested");
}

void KavraBrowser::geometryChangeRequested(QRect geom)
{
    const QSize size = geom.size();
    m_listeners.notifyAll([size](IKavraBrowserListener *l) {
        l->OnGeometryChangeRequested(size.width(), size.height());
    });
}

// Listeners

// Script bridge

void KavraBrowser::executeInKavra(QString script)
{
    notifyText(script, &IKavraBrowserListener::OnScriptCommand);
}

void KavraBrowser::javaScriptWindowObjectCleared() { }

void KavraBrowser::frameCreated(QWebFrame *) { }

// Plugin widgets

void KavraBrowser::pluginCreated(const QWebElement &, void *) { }

void KavraBrowser::pluginRecordCreated(KavraPluginWidgetPrivate *record)
{
    announcePlugin(record);
}

void KavraBrowser::announcePlugin(KavraPluginWidgetPrivate *record)
{
    // The widget reads its pixels from this browser's surface.
    record->pixelImage = m_renderer->surface();
    const KavraPluginWidget widget(record, true);
    m_pluginWidgets.append(widget);
    m_listeners.notifyAll([&](IKavraBrowserListener *l) { l->OnPluginCreated(widget); });
}

// Input, scrolling and zoom

// Input runs the page's handlers, which may call the host: the browser's
// code is on the stack meanwhile.

// Hit testing

KavraHTMLControl KavraBrowser::HitTest(int x, int y)
{
    if (!m_engine)
        return KavraHTMLControl();
    KavraHTMLControlPrivate *record = m_engine->hitTest(QPoint(x, y));
    // Hosts of this contract follow a remote control's pointer by this line
    // (the tag as the engine reports it; nothing after the text over no
    // element).
    qDebug().noquote() << QLatin1String("Hit test on ") + record->tagName();
    return KavraHTMLControl(record, true);
}

} // namespace KAVRA
