#include "EngineAdditions.h"

#include <QWebElement>

namespace KAVRA {
namespace EngineAdditions {

namespace {
unsigned int s_interruptInterval = 0;
}

void showFullscreen(QWebElement &element, bool fullScreen, void *)
{
    if (fullScreen)
        element.setAttribute(QStringLiteral("data-kavra-fullscreen"), QStringLiteral("true"));
    else
        element.removeAttribute(QStringLiteral("data-kavra-fullscreen"));
}

void setJavaScriptInterruptTimeoutInterval(unsigned int milliseconds)
{
    if (milliseconds > 0)
        s_interruptInterval = milliseconds;
}

unsigned int javaScriptInterruptTimeoutInterval()
{
    return s_interruptInterval;
}

} // namespace EngineAdditions
} // namespace KAVRA
