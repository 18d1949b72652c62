#include "BrowserManager.h"

#include "common/BrowserTimerQT.h"
#include "core/Lifecycle.h"
#include "core/engine/Engine.h"
#include "core/engine/EngineChoice.h"
#include "core/engine/EngineView.h"
#include "core/manager/ManagerServices.h"
#include "core/network/CookieJar.h"
#include "core/render/KavraStyle.h"
#include "current/BrowserManagerPrivate.h"
#include "current/KavraBrowser.h"
#include "current/network/NetworkAccessManager.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QNetworkDiskCache>
#include <QNetworkProxyFactory>
#include <QPixmapCache>
#include <QTimer>

#include <cstdio>

namespace KAVRA {

namespace {

// The source path as the diagnostic lines hosts know have always named it.
const char SourcePath[] = ".\\src\\BrowserManagerQt";

bool s_eventLoopRunning = false;

} // namespace

KAVRA_BROWSER_MANAGER_HANDLE_MEMBERS()

void BrowserManager::Initialize(int argc, char **argv)
{
    if (!d || d->isShutDown())
        return;
    // It replaces the application style and makes the shared objects: not
    // under the feet of code that is running.
    if (Lifecycle::inCallback()) {
        qWarning("KAVRA::BrowserManager::Initialize cannot be called from inside a callback");
        return;
    }
    s_eventLoopRunning = true;
    bool created = false;
    d->m_application = ManagerServices::application(argc, argv, &created);
    if (created) {
        d->m_ownsApplication = true;
        d->createRenderHost();
    }
    if (qobject_cast<QApplication *>(d->m_application))
        QApplication::setStyle(new KavraStyle);

    // The process's engine is decided once, before any starts; it takes its
    // script time limit when it starts.
    d->m_engine = EngineChoice::process().decide(d->m_engineRequest, Engine::builtIn());
    Engine *engine = d->m_engine.engine;
    engine->setScriptTimeLimit(unsigned(d->m_scriptTimeLimit));
    Engine::install(engine);
    engine->start(!created);
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    d->m_cookieJar = ManagerServices::createCookieJar(d);
    d->m_diskCache = ManagerServices::createDiskCache(d);
    QPixmapCache::setCacheLimit(51200);
    d->m_initialized = true;
}

IKavraBrowser *BrowserManager::CreateBrowser()
{
    fprintf(stderr, "\n%s::%s(%d)\tcalled\n\n", SourcePath, "KAVRA::BrowserManager::CreateBrowser",
        138);
    fflush(stderr);
    if (!d || !d->m_initialized || d->isShutDown()
        || !qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qWarning("KAVRA::BrowserManager::CreateBrowser needs Initialize and a QApplication, and "
                 "no Shutdown");
        return nullptr;
    }
    // A host that brought its own application object gets its render host now.
    d->createRenderHost();

    NetworkAccessManager *networkAccessManager = new NetworkAccessManager;
    networkAccessManager->setCookieJar(d->m_cookieJar);
    // The jar is shared: no browser may take it down with its network access.
    d->m_cookieJar->setParent(d);
    if (d->m_diskCache)
        d->m_diskCache->setParent(d);

    fprintf(stderr, "\n%s::%s(%d)\tcreating KavraBrowser\n\n", SourcePath,
        "KAVRA::BrowserManager::CreateBrowser", 154);
    fflush(stderr);
    KavraBrowser *browser = new KavraBrowser(networkAccessManager);
    EngineView *view = browser->view();
    if (!view) {
        qWarning("KAVRA::BrowserManager::CreateBrowser: the engine \"%s\" made no page",
            d->m_engine.name.constData());
        delete browser;
        return nullptr;
    }
    if (QGraphicsItem *item = view->sceneItem()) {
        d->scene()->addItem(item);
        item->setPos(0, 0);
    }
    view->takeFocus();
    view->setSurfaceMayGrow(d->largeSurfaces());
    browser->setManager(d);
    d->adoptBrowser(browser);
    return browser;
}

void BrowserManager::DestroyBrowser(IKavraBrowser *browser, bool immediate)
{
    fprintf(stderr, "----destroying browser %p (immediate %d)\n", static_cast<void *>(browser),
        immediate ? 1 : 0);
    if (!browser)
        return;
    // Only a browser this manager handed out and still owns: anything else
    // (one given back before, another manager's, an inspector, any after
    // Shutdown) would be deleted twice or as what it is not.
    KavraBrowser *instance = d ? d->takeBrowser(browser) : nullptr;
    if (!instance) {
        qWarning("KAVRA::BrowserManager::DestroyBrowser: %p is not a browser of this manager",
            static_cast<void *>(browser));
        return;
    }
    // Its listeners hear nothing from now on; the view leaves the render
    // host with the browser.
    d->disposeBrowser(instance, immediate);
    fprintf(stderr, "----destroying browser %p 4\n", static_cast<void *>(browser));
}

void BrowserManager::SetLargeSurfaces(bool enabled)
{
    if (d)
        d->setLargeSurfaces(enabled);
}

void BrowserManager::SetScriptTimeLimit(int milliseconds)
{
    if (!d || milliseconds < 0)
        return;
    if (d->m_application) {
        qWarning("KAVRA::BrowserManager::SetScriptTimeLimit after Initialize has no effect; "
                 "scripts keep a limit of %u ms",
            Engine::current() ? Engine::current()->scriptTimeLimit() : 0u);
        return;
    }
    d->m_scriptTimeLimit = milliseconds;
}

void BrowserManager::SetEngine(const char *name)
{
    if (!d)
        return;
    if (d->m_application) {
        qWarning("KAVRA::BrowserManager::SetEngine after Initialize has no effect; the engine "
                 "stays \"%s\"",
            d->m_engine.name.constData());
        return;
    }
    d->m_engineRequest = QByteArray(name ? name : "");
}

void BrowserManager::PumpEvents()
{
    ManagerServices::processPendingEvents();
}

void BrowserManager::RunEventLoop()
{
    BrowserManagerPrivate::loopStarted();
    while (s_eventLoopRunning) {
        if (!ManagerServices::processPendingEvents())
            ManagerServices::waitForWork();
    }
    BrowserManagerPrivate::loopEnded();
}

void BrowserManager::Shutdown(bool immediate)
{
    fprintf(stderr, "browser manager shutdown (immediate %d)\n", immediate ? 1 : 0);
    if (Engine *engine = Engine::current())
        engine->clearMemoryCaches();
    if (d) {
        // For every handle sharing the state; this one lets go of it.
        d->shutDown(immediate);
        BrowserManagerPrivate::release(d);
    }
    d = nullptr;
    s_eventLoopRunning = false;
}

ITimer *BrowserManager::CreateTimer(
    TimerCallback callback, int interval, bool singleShot, void *userData)
{
    return new BrowserTimerQT(callback, interval, singleShot, userData);
}

void BrowserManager::DisposeTimer(ITimer *timer)
{
    if (!timer)
        return;
    BrowserTimerQT *object = static_cast<BrowserTimerQT *>(timer);
    QTimer::singleShot(0, object, &BrowserTimerQT::Dispose);
}

} // namespace KAVRA
