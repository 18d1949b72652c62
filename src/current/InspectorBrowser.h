#ifndef KAVRA_INSPECTORBROWSER_H
#define KAVRA_INSPECTORBROWSER_H

#include "IKavraBrowser.h"
#include "core/engine/EngineInspector.h"

#include <QObject>

#include <memory>

// The engine's web inspector on one browser's page, wrapped so that the host
// holds and releases it like a browser. Only destruction, Close and Resize
// act; everything else answers neutrally, there only because the exported
// vtable has every position. A child of the inspected browser: it goes with
// it.
class InspectorBrowser : public QObject, public KAVRA::IKavraBrowser
{
    // Declares no signal or slot: it gives the class its name in the
    // meta-object table (tests/current/tst_metaobjects.cpp).
    Q_OBJECT

public:
    // Owns the inspector.
    InspectorBrowser(QObject *inspected, KAVRA::EngineInspector *inspector);
    ~InspectorBrowser() override;

    void Init(int, int, const char *, const char *, bool, int) override { }
    void Close() override;
    void AddListener(KAVRA::IKavraBrowserListener *) override { }
    void RemoveListener(KAVRA::IKavraBrowserListener *) override { }
    void SetProxy(const char *, int, int, const char *, const char *) override { }
    void SetGlobalSurface(void *) override { }
    void SetUserAgent(const char *) override { }
    void Resize(int width, int height) override;
    void SetCacheDirectory(const char *, int) override { }
    void ClearCache() override { }
    bool SetCookie(const char *, const char *, const char *, int) override { return false; }
    bool DeleteCookie(const char *) override { return false; }
    void ClearCookies() override { }
    std::string GetCookie(const char *) override { return std::string(); }
    std::vector<std::pair<std::string, std::string>> GetCookies() override { return {}; }
    void LoadURL(const char *) override { }
    void MouseMove(int, int, int) override { }
    void MouseDown(int, int, int) override { }
    void MouseUp(int, int, int) override { }
    void MouseClick(int, int, int) override { }
    void MouseWheelXY(int, int, int) override { }
    void MouseWheel(int, int, int) override { }
    void KeyDown(int, int) override { }
    void KeyUp(int, int) override { }
    void ScrollBy(int, int) override { }
    void Scroll(int, int) override { }
    void Reload() override { }
    bool FocusNext() override { return false; }
    bool FocusPrevious() override { return false; }
    int GetHistoryCount() override { return 0; }
    std::string GetBackURL() override { return std::string(); }
    std::string GetForwardURL() override { return std::string(); }
    void Back() override { }
    void Forward() override { }
    void Stop() override { }
    void Focus() override { }
    void Repaint() override { }
    std::string ExecuteJavaScript(const char *) override { return std::string(); }
    std::string GetURL() override { return std::string(); }
    std::string GetTitle() override { return std::string(); }
    void SetZoom(double) override { }
    double GetZoom() override { return 1.0; }
    void SetScrollPosition(int, int) override { }
    void GetScrollPosition(int *, int *, int *, int *) override { }
    std::string GetMetaContent(const char *) override { return std::string(); }
    int GetSurfaceStride() override { return 0; }
    unsigned char *GetSurfaceData() override { return nullptr; }
    void SaveThumbnail(const char *, int, int) override { }
    void *GetBrowserNativeHandle() override { return nullptr; }
    std::vector<KAVRA::KavraPluginWidget> GetPluginWidgets() override { return {}; }
    KAVRA::KavraHTMLControl HitTest(int, int) override { return KAVRA::KavraHTMLControl(); }
    std::vector<KAVRA::KavraHTMLControl *> GetHTMLControls(KAVRA::ControlType) override
    {
        return {};
    }
    KAVRA::IKavraBrowser *CreateInspector(bool) override { return nullptr; }
    void SetConfig(const char *, bool) override { }
    void SetConfig(const char *, int) override { }
    void SetConfig(const char *, float) override { }
    int GetWidth() override { return 0; }
    int GetHeight() override { return 0; }
    void GetContentsSize(int *, int *) override { }
    void SetEventHandler(KAVRA::IKavraBrowserEvents *) override { }
    void SetSpatialNavigation(bool) override { }
    void AnswerSelectPopup(int, int) override { }
    void InsertText(const char *) override { }
    void SetCompositionText(const char *) override { }
    // No surface: 0 x 0 where pointers are given.
    void GetSurfaceSize(int *width, int *height) override;
    void SetFocusStyle(const char *, int, int, const char *) override { }
    bool EnterVideoFullScreen(int) override { return false; }
    bool ExitFullScreen() override { return false; }
    void SetCompatibilityLayer(bool) override { }

private:
    const std::unique_ptr<KAVRA::EngineInspector> m_inspector;
};

#endif
