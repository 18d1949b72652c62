#include "engines/qtwebkit/EngineAdditions.h"

#include "engines/qtwebkit/ScriptWatchdog.h"

#include <QCoreApplication>
#include <QWebElement>

#include <climits>

namespace KAVRA {
namespace EngineAdditions {

namespace {
unsigned int s_interruptInterval = 0;
bool s_started = false;
} // namespace

void showFullscreen(QWebElement &element, bool fullScreen, void *)
{
    if (fullScreen)
        element.setAttribute(QStringLiteral("data-kavra-fullscreen"), QStringLiteral("true"));
    else
        element.removeAttribute(QStringLiteral("data-kavra-fullscreen"));
}

void setJavaScriptInterruptTimeoutInterval(unsigned int milliseconds)
{
    if (!s_started)
        s_interruptInterval = milliseconds;
}

unsigned int javaScriptInterruptTimeoutInterval()
{
    return s_interruptInterval;
}

void startEngine(bool engineMayHaveRun)
{
    if (s_started || !QCoreApplication::instance())
        return;
    s_started = true;
    s_interruptInterval = unsigned(ScriptWatchdog::start(
        int(qMin<unsigned int>(s_interruptInterval, INT_MAX)), engineMayHaveRun));
}

} // namespace EngineAdditions
} // namespace KAVRA
