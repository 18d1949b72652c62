#include "BrowserManager.h"

#include "common/BrowserTimerQT.h"
#include "core/engine/Engine.h"
#include "core/engine/EngineChoice.h"
#include "core/manager/ManagerServices.h"
#include "core/network/CookieJar.h"
#include "core/render/KavraStyle.h"
#include "legacy/BrowserManagerPrivate.h"
#include "legacy/KavraBrowser.h"
#include "legacy/network/NetworkAccessManager.h"

#include <QApplication>
#include <QNetworkDiskCache>
#include <QNetworkProxyFactory>
#include <QTimer>

namespace KAVRA {

KAVRA_BROWSER_MANAGER_HANDLE_MEMBERS()

void BrowserManager::Initialize(int argc, char **argv)
{
    EngineChoice::ignoreEnvironment("the legacy library runs on qtwebkit only");
    d->m_application = ManagerServices::application(argc, argv, &d->m_ownsApplication);
    // Plastique with no room for scroll bars: the host scrolls the page
    // itself. The pixmap cache keeps Qt's own limit.
    if (qobject_cast<QApplication *>(d->m_application))
        QApplication::setStyle(new KavraStyle(QStringLiteral("plastique"), 0));
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    if (!d->m_cookieJar)
        d->m_cookieJar = ManagerServices::createCookieJar(d);
    if (!d->m_diskCache)
        d->m_diskCache = ManagerServices::createDiskCache(d);
}

IKavraBrowser *BrowserManager::CreateBrowser()
{
    if (!d->m_cookieJar || !qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qWarning("KAVRA::BrowserManager::CreateBrowser needs Initialize and a QApplication");
        return nullptr;
    }
    NetworkAccessManager *networkAccessManager = new NetworkAccessManager;
    networkAccessManager->setCookieJar(d->m_cookieJar);
    // The jar and the cache are shared: no browser takes them down with its
    // network access.
    d->m_cookieJar->setParent(d);
    d->m_diskCache->setParent(d);
    KavraBrowser *browser = new KavraBrowser(networkAccessManager, d);
    d->m_browsers.insert(browser);
    return browser;
}

void BrowserManager::DestroyBrowser(IKavraBrowser *browser)
{
    if (!browser)
        return;
    // A pointer twice, or one that was never this manager's browser (an
    // inspector is deleted through its own destructor), would be deleted
    // again or as what it is not.
    KavraBrowser *instance = d->browserOf(browser);
    if (!instance) {
        qWarning("KAVRA::BrowserManager::DestroyBrowser: not a browser of this manager, or one"
                 " destroyed already; nothing done");
        return;
    }
    // From now on no listener can hand it back as a new window.
    d->m_browsers.remove(instance);
    // Its listeners hear nothing from now on. From inside a callback its
    // code is still on the stack, and it goes on a later pass (see
    // Lifecycle::dispose); waiting, it still goes with the manager's state.
    instance->retire();
    instance->lifecycle().disposeOf(instance, true);
}

void BrowserManager::PumpEvents()
{
    ManagerServices::processPendingEvents();
}

void BrowserManager::RunEventLoop()
{
    // The application's loop, less its end's about-to-quit: after that the
    // engine's timers would never fire again in this process.
    ManagerServices::runApplicationLoop();
}

void BrowserManager::Shutdown()
{
    Engine::builtIn()->clearMemoryCaches();
    QCoreApplication *application
        = d->m_application ? d->m_application : QCoreApplication::instance();
    if (application)
        QTimer::singleShot(100, application, &QCoreApplication::quit);
}

ITimer *BrowserManager::CreateTimer(
    TimerCallback callback, int interval, bool singleShot, void *userData)
{
    return new BrowserTimerQT(callback, interval, singleShot, userData);
}

void BrowserManager::DisposeTimer(ITimer *timer)
{
    if (timer)
        QTimer::singleShot(0, static_cast<BrowserTimerQT *>(timer), &BrowserTimerQT::Dispose);
}

} // namespace KAVRA
