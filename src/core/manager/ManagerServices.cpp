#include "core/manager/ManagerServices.h"

#include "core/Lifecycle.h"
#include "core/engine/Engine.h"
#include "core/network/CookieJar.h"
#include "core/platform/PlatformServices.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkDiskCache>
#include <QStandardPaths>
#include <QTimer>

#include <cstring>
#include <vector>

namespace KAVRA {
namespace ManagerServices {

namespace {

// QApplication keeps a reference to the count, and the array, for its whole
// life.
int s_argumentCount = 0;
bool s_argumentCountStored = false;
std::vector<char *> s_arguments;
char s_platformOption[] = "-platform";
char s_offscreen[] = "offscreen";

// An event pass of the library's own, nested or not.
class Pass
{
public:
    Pass() { ++s_depth; }
    ~Pass() { --s_depth; }
    Pass(const Pass &) = delete;
    Pass &operator=(const Pass &) = delete;

    // Forced only where nothing of the library is on the stack: a pass
    // pumped from inside a callback would delete objects under their callers.
    void sendDeferredDeletes() const
    {
        if (s_depth == 1 && !Lifecycle::inCallback())
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    static inline int s_depth = 0;
};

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

} // namespace

QString storagePath(const QString &name)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::DataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QLatin1String("/.") + QCoreApplication::applicationName();
    if (!QFileInfo::exists(base))
        QDir().mkpath(base);
    return base + QLatin1Char('/') + name;
}

QCoreApplication *application(int argc, char **argv, bool *created)
{
    *created = false;
    if (QCoreApplication *existing = QCoreApplication::instance())
        return existing;
    if (!s_argumentCountStored) {
        s_argumentCount = argc;
        s_argumentCountStored = true;
        // Without a display Qt would abort here; the host's own choice of
        // platform (argv or environment) always wins. The choice is made on
        // the application's own command line, not in the environment, which
        // every process the host starts would inherit.
        if (PlatformServices::displayUnavailable() && !platformChosen(argc, argv)) {
            s_arguments.assign(argv, argv + (argv ? qMax(argc, 0) : 0));
            s_arguments.push_back(s_platformOption);
            s_arguments.push_back(s_offscreen);
            s_argumentCount = int(s_arguments.size());
            s_arguments.push_back(nullptr);
        }
    }
    char **arguments = s_arguments.empty() ? argv : s_arguments.data();
    QCoreApplication *application = new QApplication(s_argumentCount, arguments);
    QCoreApplication::setApplicationName(QStringLiteral("KavraBrowser"));
    *created = true;
    return application;
}

CookieJar *createCookieJar(QObject *owner)
{
    return new CookieJar(storagePath(QStringLiteral("cookies")), owner);
}

QNetworkDiskCache *createDiskCache(QObject *owner)
{
    QNetworkDiskCache *cache = new QNetworkDiskCache(owner);
    cache->setCacheDirectory(storagePath(QStringLiteral("cache")));
    return cache;
}

bool processPendingEvents()
{
    const Pass pass;
    const EnginePass engine;
    bool worked = false;
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        worked = dispatcher->processEvents(QEventLoop::AllEvents);
    else
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    pass.sendDeferredDeletes();
    return worked;
}

void waitForWork()
{
    const int boundMs = 50;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) {
        PlatformServices::sleepMilliseconds(boundMs);
        return;
    }
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(boundMs);
    const Pass pass;
    // Page scripts run here as in any other pass of the library's loop.
    const EnginePass engine;
    dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    pass.sendDeferredDeletes();
}

} // namespace ManagerServices
} // namespace KAVRA
