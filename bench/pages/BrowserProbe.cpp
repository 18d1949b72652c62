#include "BrowserProbe.h"

#include "Measure.h"

BrowserProbe::BrowserProbe(KAVRA::IKavraBrowser *browser)
    : m_browser(browser)
{ }

void BrowserProbe::load(const std::string &url)
{
    m_loadFinished = false;
    m_loadOk = false;
    m_paintedSinceLoad = false;
    m_browser->LoadURL(url.c_str());
}

void BrowserProbe::OnLoadFinished(bool ok)
{
    m_loadFinished = true;
    m_loadOk = ok;
    m_paintedSinceLoad = false;
    if (onLoadFinished)
        onLoadFinished();
}

std::string BrowserProbe::OnScriptCommand(const char *script)
{
    if (onScriptCommand)
        onScriptCommand(script);
    return std::string();
}

void BrowserProbe::OnDirty(KAVRA::IKavraBrowser *)
{
    ++m_dirtyCount;
    m_lastDirtyMs = Measure::wallMs();
    if (m_loadFinished)
        m_paintedSinceLoad = true;
    if (onDirty)
        onDirty();
}
