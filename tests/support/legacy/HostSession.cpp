// How a session of the legacy contract ends and makes its browsers. Its
// manager outlives a Shutdown, so a session may run the loop more than once.
#include "HostHarness.h"

#include <algorithm>

namespace KAVRA {
namespace Test {

HostSession::~HostSession()
{
    // No Shutdown here: its quit, 100 ms later, would end the next session's
    // loop.
    for (IKavraBrowser *browser : m_browsers)
        m_manager.DestroyBrowser(browser);
}

IKavraBrowser *HostSession::createBrowser(int width, int height, bool scriptObject)
{
    IKavraBrowser *browser = m_manager.CreateBrowser();
    if (browser) {
        browser->Init(width, height, nullptr, scriptObject);
        m_browsers.push_back(browser);
    }
    return browser;
}

void HostSession::destroyBrowser(IKavraBrowser *browser)
{
    m_browsers.erase(std::remove(m_browsers.begin(), m_browsers.end(), browser), m_browsers.end());
    m_manager.DestroyBrowser(browser);
}

bool HostSession::runUntil(const std::function<bool()> &condition, int timeoutMs)
{
    const bool met = runLoop(condition, timeoutMs, [this] { m_manager.Shutdown(); });
    // The disposed timer goes on a later pass.
    for (int i = 0; i < 3; ++i)
        m_manager.PumpEvents();
    return met;
}

} // namespace Test
} // namespace KAVRA
