#include "legacy/InspectorBrowser.h"

#include "core/engine/Engine.h"
#include "core/engine/EnginePage.h"
#include "legacy/KavraBrowser.h"
#include "legacy/NotImplemented.h"

using namespace KAVRA;

InspectorBrowser::InspectorBrowser(KavraBrowser *inspected, bool show)
    : QObject(inspected)
    , m_inspector(inspected->page()->createInspector(show))
{
    // A hidden inspector was never finished for this contract: the host
    // cannot show it later.
    if (!show)
        notImplemented("src\\InspectorBrowser", 15, "InspectorBrowser::InspectorBrowser");
    // Hosts of this contract debug their pages' scripts without the engine
    // cutting them short. The engine keeps any script time limit the library
    // set at start (see Engine::setScriptTimeLimit).
    Engine::builtIn()->setScriptTimeLimit(0);
}

void InspectorBrowser::Init(int, int, const char *, bool) { }
void InspectorBrowser::AddListener(IKavraBrowserListener *) { }
void InspectorBrowser::RemoveListener(IKavraBrowserListener *) { }
void InspectorBrowser::SetProxy(const char *, int, int, const char *, const char *) { }
void InspectorBrowser::SetGlobalSurface(void *) { }
void InspectorBrowser::SetUserAgent(const char *) { }
void InspectorBrowser::SetCacheDirectory(const char *, int) { }
void InspectorBrowser::ClearCache() { }
bool InspectorBrowser::SetCookie(const char *, const char *, const char *, int)
{
    return false;
}
bool InspectorBrowser::DeleteCookie(const char *)
{
    return false;
}
void InspectorBrowser::ClearCookies() { }
std::string InspectorBrowser::GetCookie(const char *)
{
    return std::string();
}
void InspectorBrowser::LoadURL(const char *) { }
void InspectorBrowser::MouseMove(int, int, int) { }
void InspectorBrowser::MouseDown(int, int, int) { }
void InspectorBrowser::MouseUp(int, int, int) { }
void InspectorBrowser::MouseClick(int, int, int) { }
void InspectorBrowser::MouseWheelXY(int, int, int) { }
void InspectorBrowser::MouseWheel(int, int, int) { }
void InspectorBrowser::KeyDown(int, int) { }
void InspectorBrowser::KeyUp(int, int) { }
void InspectorBrowser::ScrollBy(int, int) { }
void InspectorBrowser::Scroll(int, int) { }
void InspectorBrowser::Reload() { }
void InspectorBrowser::Focus() { }
void InspectorBrowser::Repaint() { }
std::string InspectorBrowser::ExecuteJavaScript(const char *)
{
    return std::string();
}
std::string InspectorBrowser::GetURL()
{
    return std::string();
}
void InspectorBrowser::SetZoom(double) { }
double InspectorBrowser::GetZoom()
{
    return 1.0;
}
void InspectorBrowser::SetScrollPosition(int, int) { }
void InspectorBrowser::GetScrollPosition(int *, int *, int *, int *) { }
std::string InspectorBrowser::GetMetaContent(const char *)
{
    return std::string();
}
int InspectorBrowser::GetSurfaceStride()
{
    return 0;
}
unsigned char *InspectorBrowser::GetSurfaceData()
{
    return nullptr;
}
void *InspectorBrowser::GetBrowserNativeHandle()
{
    return nullptr;
}
std::vector<KavraPluginWidget> InspectorBrowser::GetPluginWidgets()
{
    return {};
}
KavraHTMLControl InspectorBrowser::HitTest(int, int)
{
    return KavraHTMLControl();
}
IKavraBrowser *InspectorBrowser::CreateInspector(bool)
{
    return nullptr;
}
void InspectorBrowser::SetConfig(const char *, bool) { }
void InspectorBrowser::SetConfig(const char *, int) { }
void InspectorBrowser::SetConfig(const char *, float) { }
