#include "BrowserManager.h"

#include "BrowserManagerPrivate.h"
#include "BrowserTimerQT.h"
#include "KavraBrowserQt.h"
#include "network/CookieJar.h"
#include "network/NetworkAccessManager.h"
#include "page/WebPage.h"
#include "platform/PlatformServices.h"
#include "render/KavraStyle.h"
#include "render/KavraWebView.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QGraphicsScene>
#include <QNetworkDiskCache>
#include <QNetworkProxyFactory>
#include <QPixmapCache>
#include <QTimer>
#include <QWebSettings>

#include <cstdio>
#include <cstring>

namespace KAVRA {

namespace {

const char SourcePath[] = ".\\src\\BrowserManagerQt";

bool s_eventLoopRunning = false;
// QApplication keeps a reference to the count for its whole life.
int s_argumentCount = 0;
bool s_argumentCountStored = false;

bool platformChosen(int argc, char **argv)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    for (int i = 0; argv && i < argc; ++i) {
        if (argv[i]
            && (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0))
            return true;
    }
    return false;
}

// Runs what is pending, including deletions deferred from the host's own
// code outside any event: Qt 5 holds those back until an event loop runs,
// and a host that only pumps never runs one. Returns whether anything ran.
bool processPendingEvents()
{
    bool worked = false;
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        worked = dispatcher->processEvents(QEventLoop::AllEvents);
    else
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return worked;
}

// The longest RunEventLoop waits without looking at its running flag.
const int IdleWaitMs = 50;

// Blocks until the next event or due timer, at most IdleWaitMs, and runs
// what woke it: a 33 ms frame or a host timer fires when it is due, not at
// the end of a blind sleep.
void waitForWork()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) {
        PlatformServices::sleepMilliseconds(IdleWaitMs);
        return;
    }
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(IdleWaitMs);
    dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

BrowserManager::BrowserManager()
    : d(new BrowserManagerPrivate)
{ }

BrowserManager::~BrowserManager()
{
    delete d;
}

BrowserManager &BrowserManager::operator=(const BrowserManager &other)
{
    d = other.d;
    return *this;
}

void BrowserManager::Initialize(int argc, char **argv)
{
    if (!d)
        return;
    s_eventLoopRunning = true;
    if (QCoreApplication *existing = QCoreApplication::instance()) {
        d->m_application = existing;
    } else {
        if (!s_argumentCountStored) {
            s_argumentCount = argc;
            s_argumentCountStored = true;
        }
        // Without a display Qt would abort here; the host's own choice of
        // platform (argv or environment) always wins.
        if (PlatformServices::displayUnavailable() && !platformChosen(argc, argv))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        d->m_application = new QApplication(s_argumentCount, argv);
        QCoreApplication::setApplicationName(QStringLiteral("KavraBrowser"));
        d->m_ownsApplication = true;
        d->createRenderHost();
    }
    if (qobject_cast<QApplication *>(d->m_application))
        QApplication::setStyle(new KavraStyle);

    QNetworkProxyFactory::setUseSystemConfiguration(true);
    d->m_cookieJar
        = new CookieJar(BrowserManagerPrivate::storagePath(QStringLiteral("cookies")), d);
    d->m_diskCache = new QNetworkDiskCache(d);
    d->m_diskCache->setCacheDirectory(BrowserManagerPrivate::storagePath(QStringLiteral("cache")));
    QPixmapCache::setCacheLimit(51200);
}

IKavraBrowser *BrowserManager::CreateBrowser()
{
    fprintf(stderr, "\n%s::%s(%d)\tcalled\n\n", SourcePath, "KAVRA::BrowserManager::CreateBrowser",
        138);
    fflush(stderr);
    if (!d || !qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qWarning("KAVRA::BrowserManager::CreateBrowser needs Initialize and a QApplication");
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
    networkAccessManager->setParent(browser->page());
    d->scene()->addItem(browser->webView());
    browser->webView()->setPos(0, 0);
    browser->webView()->setFocus(Qt::OtherFocusReason);
    d->adoptBrowser(browser);
    return browser;
}

void BrowserManager::DestroyBrowser(IKavraBrowser *browser, bool immediate)
{
    fprintf(stderr, "----destroying browser %p (immediate %d)\n", static_cast<void *>(browser),
        immediate ? 1 : 0);
    if (!browser)
        return;
    KavraBrowser *instance = static_cast<KavraBrowser *>(browser);
    KavraWebView *view = instance->webView();
    if (view && view->scene())
        view->scene()->removeItem(view);
    if (immediate)
        delete instance;
    else
        instance->deleteLater();
    fprintf(stderr, "----destroying browser %p 4\n", static_cast<void *>(browser));
}

void BrowserManager::PumpEvents()
{
    processPendingEvents();
}

void BrowserManager::RunEventLoop()
{
    if (d)
        d->showRenderHost();
    while (s_eventLoopRunning) {
        if (!processPendingEvents())
            waitForWork();
    }
}

void BrowserManager::Shutdown(bool immediate)
{
    fprintf(stderr, "browser manager shutdown (immediate %d)\n", immediate ? 1 : 0);
    QWebSettings::clearMemoryCaches();
    if (d) {
        if (immediate)
            delete d;
        else
            d->deleteLater();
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
