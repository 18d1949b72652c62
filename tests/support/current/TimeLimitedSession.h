// A session whose manager asks for a script time limit before Initialize.
// The engine takes the limit of the process's first session: a test file
// uses one limit throughout.
#ifndef KAVRA_TEST_TIMELIMITEDSESSION_H
#define KAVRA_TEST_TIMELIMITEDSESSION_H

#include "HostHarness.h"

namespace KAVRA {
namespace Test {

class TimeLimitedSession : public HostSession
{
public:
    explicit TimeLimitedSession(int milliseconds)
        : HostSession(
            [milliseconds](BrowserManager &manager) { manager.SetScriptTimeLimit(milliseconds); })
    { }
};

} // namespace Test
} // namespace KAVRA

#endif
