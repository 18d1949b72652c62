#ifndef KAVRA_INSPECTORBROWSER_H
#define KAVRA_INSPECTORBROWSER_H

#include "IKavraBrowser.h"
#include "core/engine/EngineInspector.h"

#include <QObject>

#include <memory>

namespace KAVRA {
class KavraBrowser;
}

// The engine's web inspector on one legacy browser's page, held and released
// by the host like a browser. The destructor, Close and Resize act; every
// other operation of the older contract does nothing and answers neutrally,
// there only because the exported vtable has every position. A child of the
// inspected browser: it goes with it.
class InspectorBrowser : public QObject, public KAVRA::IKavraBrowser
{
    // Declares no signal or slot: it gives the class its name in the
    // meta-object table (tests/legacy/tst_legacy_metaobjects.cpp).
    Q_OBJECT

public:
    // The browser must have its page.
    InspectorBrowser(KAVRA::KavraBrowser *inspected, bool show);

    void Close() override { m_inspector->close(); }
    void Resize(int width, int height) override { m_inspector->resize(width, height); }

    // The neutral answers, in the order of the interface.
    void Init(int, int, const char *, bool) override;
    void AddListener(KAVRA::IKavraBrowserListener *) override;
    void RemoveListener(KAVRA::IKavraBrowserListener *) override;
    void SetProxy(const char *, int, int, const char *, const char *) override;
    void SetGlobalSurface(void *) override;
    void SetUserAgent(const char *) override;
    void SetCacheDirectory(const char *, int) override;
    void ClearCache() override;
    bool SetCookie(const char *, const char *, const char *, int) override;
    bool DeleteCookie(const char *) override;
    void ClearCookies() override;
    std::string GetCookie(const char *) override;
    void LoadURL(const char *) override;
    void MouseMove(int, int, int) override;
    void MouseDown(int, int, int) override;
    void MouseUp(int, int, int) override;
    void MouseClick(int, int, int) override;
    void MouseWheelXY(int, int, int) override;
    void MouseWheel(int, int, int) override;
    void KeyDown(int, int) override;
    void KeyUp(int, int) override;
    void ScrollBy(int, int) override;
    void Scroll(int, int) override;
    void Reload() override;
    void Focus() override;
    void Repaint() override;
    std::string ExecuteJavaScript(const char *) override;
    std::string GetURL() override;
    void SetZoom(double) override;
    double GetZoom() override;
    void SetScrollPosition(int, int) override;
    void GetScrollPosition(int *, int *, int *, int *) override;
    std::string GetMetaContent(const char *) override;
    int GetSurfaceStride() override;
    unsigned char *GetSurfaceData() override;
    void *GetBrowserNativeHandle() override;
    std::vector<KAVRA::KavraPluginWidget> GetPluginWidgets() override;
    KAVRA::KavraHTMLControl HitTest(int, int) override;
    KAVRA::IKavraBrowser *CreateInspector(bool) override;
    void SetConfig(const char *, bool) override;
    void SetConfig(const char *, int) override;
    void SetConfig(const char *, float) override;

private:
    const std::unique_ptr<KAVRA::EngineInspector> m_inspector;
};

#endif
