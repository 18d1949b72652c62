// The few operating-system services the library needs, behind one seam.
#ifndef KAVRA_PLATFORMSERVICES_H
#define KAVRA_PLATFORMSERVICES_H

class QByteArray;

namespace KAVRA {
namespace PlatformServices {

void sleepMilliseconds(int milliseconds);
// Diagnostics meant for a debugger rather than the host's standard error.
// On Windows this is the system's debug-string output; elsewhere Qt's debug
// channel, so a message handler installed by the host sees it too.
void debuggerOutput(const QByteArray &text);
// True when a Qt application created now would find no display to connect to.
bool displayUnavailable();

} // namespace PlatformServices
} // namespace KAVRA

#endif
