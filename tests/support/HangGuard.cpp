#include "HangGuard.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace KAVRA {
namespace Test {

HangGuard::HangGuard(int milliseconds, std::string what)
{
    m_thread = std::thread([this, milliseconds, what] {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_done.wait_for(
                lock, std::chrono::milliseconds(milliseconds), [this] { return m_disarmed; }))
            return;
        std::fprintf(stderr, "FAIL!  : %s: the host's thread was not given back within %d ms\n",
            what.c_str(), milliseconds);
        std::fflush(stderr);
        _exit(1);
    });
}

HangGuard::~HangGuard()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_disarmed = true;
    }
    m_done.notify_one();
    m_thread.join();
}

} // namespace Test
} // namespace KAVRA
