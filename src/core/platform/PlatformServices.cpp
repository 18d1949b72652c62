#include "core/platform/PlatformServices.h"

#include <QByteArray>
#include <QThread>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace KAVRA {
namespace PlatformServices {

void sleepMilliseconds(int milliseconds)
{
    QThread::msleep(milliseconds > 0 ? unsigned(milliseconds) : 0u);
}

void debuggerOutput(const QByteArray &text)
{
#ifdef Q_OS_WIN
    OutputDebugStringA(text.constData());
#else
    QByteArray line = text;
    // qDebug ends the line itself.
    if (line.endsWith('\n'))
        line.chop(1);
    qDebug("%s", line.constData());
#endif
}

bool displayUnavailable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

} // namespace PlatformServices
} // namespace KAVRA
