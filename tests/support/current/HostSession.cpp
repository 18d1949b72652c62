// How a session of the current contract ends and makes its browsers.
#include "HostHarness.h"

#include <algorithm>

namespace KAVRA {
namespace Test {

HostSession::~HostSession()
{
    if (m_shutDown)
        return;
    for (IKavraBrowser *browser : m_browsers)
        m_manager.DestroyBrowser(browser, true);
    m_manager.Shutdown(true);
}

IKavraBrowser *HostSession::createBrowser(int width, int height, bool scriptObject)
{
    IKavraBrowser *browser = m_manager.CreateBrowser();
    if (browser) {
        browser->Init(width, height, nullptr, nullptr, scriptObject, 0);
        m_browsers.push_back(browser);
    }
    return browser;
}

void HostSession::destroyBrowser(IKavraBrowser *browser)
{
    m_browsers.erase(std::remove(m_browsers.begin(), m_browsers.end(), browser), m_browsers.end());
    m_manager.DestroyBrowser(browser, true);
}

QByteArray surfaceBytes(IKavraBrowser *browser)
{
    const unsigned char *data = browser->GetSurfaceData();
    if (!data)
        return QByteArray();
    int width = 0, height = 0;
    browser->GetSurfaceSize(&width, &height);
    return QByteArray(reinterpret_cast<const char *>(data), browser->GetSurfaceStride() * height);
}

bool HostSession::runUntil(const std::function<bool()> &condition, int timeoutMs)
{
    const bool met = runLoop(condition, timeoutMs, [this] { m_manager.Shutdown(false); });
    m_shutDown = true;
    m_browsers.clear();
    // Let the deferred deletions (manager state, browsers, timer) run.
    for (int i = 0; i < 3; ++i)
        m_manager.PumpEvents();
    return met;
}

} // namespace Test
} // namespace KAVRA
