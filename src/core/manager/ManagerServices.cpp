#include "ManagerServices.h"

#include "network/CookieJar.h"
#include "page/ScriptWatchdog.h"
#include "platform/PlatformServices.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkDiskCache>
#include <QStandardPaths>

#include <cstring>

namespace KAVRA {
namespace ManagerServices {

namespace {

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
    }
    // Without a display Qt would abort here; the host's own choice of
    // platform (argv or environment) always wins.
    if (PlatformServices::displayUnavailable() && !platformChosen(argc, argv))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication *application = new QApplication(s_argumentCount, argv);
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
    const ScriptWatchdog::EngineCall engine;
    bool worked = false;
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        worked = dispatcher->processEvents(QEventLoop::AllEvents);
    else
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return worked;
}

} // namespace ManagerServices
} // namespace KAVRA
