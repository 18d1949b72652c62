// Checks that something does not happen. Such a check has to wait, and this
// is the one fixed wait tests take: everything else waits on its condition
// (QTRY_*, HostSession::pumpUntil and runUntil).
#ifndef KAVRA_TEST_QUIETPERIOD_H
#define KAVRA_TEST_QUIETPERIOD_H

#include <functional>

namespace KAVRA {
namespace Test {

// Runs pass (a pass of Qt's event loop when none is given) over and over for
// milliseconds, asking happened() after each; true when it never held, false
// as soon as it does. A slow machine makes the check miss what comes late,
// never fail for nothing.
bool quietFor(int milliseconds, const std::function<bool()> &happened,
    const std::function<void()> &pass = {});

} // namespace Test
} // namespace KAVRA

#endif
