#include "engines/qtwebkit/QtWebKitEngine.h"

#include "engines/qtwebkit/ScriptWatchdog.h"

#include <QWebSettings>

namespace KAVRA {

QtWebKitEngine &QtWebKitEngine::instance()
{
    static QtWebKitEngine engine;
    return engine;
}

void QtWebKitEngine::clearMemoryCaches()
{
    QWebSettings::clearMemoryCaches();
}

void QtWebKitEngine::setPageCacheCapacity(int pages)
{
    QWebSettings::setMaximumPagesInCache(pages);
}

void QtWebKitEngine::setObjectCacheCapacities(int deadMin, int deadMax, int total)
{
    QWebSettings::setObjectCacheCapacities(deadMin, deadMax, total);
}

void QtWebKitEngine::passStarted()
{
    ScriptWatchdog::passStarted();
}

void QtWebKitEngine::passEnded()
{
    ScriptWatchdog::passEnded();
}

bool QtWebKitEngine::hostTimeStarted()
{
    return ScriptWatchdog::hostTimeStarted();
}

void QtWebKitEngine::hostTimeEnded()
{
    ScriptWatchdog::hostTimeEnded();
}

} // namespace KAVRA
