// Fails the test process when the host's thread is not given back in time.
// A test of a page that keeps the thread would otherwise wait, without a
// word, for ctest's timeout.
#ifndef KAVRA_TEST_HANGGUARD_H
#define KAVRA_TEST_HANGGUARD_H

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace KAVRA {
namespace Test {

class HangGuard
{
public:
    // Ends the process with a failure unless destroyed within milliseconds.
    HangGuard(int milliseconds, std::string what);
    ~HangGuard();
    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_disarmed = false;
    std::thread m_thread;
};

} // namespace Test
} // namespace KAVRA

#endif
