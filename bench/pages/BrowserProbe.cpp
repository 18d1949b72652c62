#include "BrowserProbe.h"

#include "Measure.h"

BrowserProbe::BrowserProbe(KAVRA::IKavraBrowser *browser)
    : m_browser(browser)
{ }

void BrowserProbe::load(const std::string &url)
{
    m_loadFinished = false;
    m_loadOk = false;
    m_loadPainted = false;
    m_browser->LoadURL(url.c_str());
}

void BrowserProbe::OnLoadFinished(bool ok)
{
    m_loadFinished = true;
    m_loadOk = ok;
    if (onLoadFinished)
        onLoadFinished();
}

void BrowserProbe::OnLoadPainted(KAVRA::IKavraBrowser *, bool ok)
{
    m_loadOk = ok;
    m_loadPainted = true;
    if (onLoadPainted)
        onLoadPainted();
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
    if (onDirty)
        onDirty();
}
