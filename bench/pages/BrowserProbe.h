// The bench's listener and event handler: one per browser. It stamps and
// counts the events the figures need and hands the interesting ones to the
// running scenario.
#ifndef KAVRA_BENCH_BROWSERPROBE_H
#define KAVRA_BENCH_BROWSERPROBE_H

#include <Kavra.h>

#include <functional>
#include <string>

class BrowserProbe : public KAVRA::IKavraBrowserListener, public KAVRA::IKavraBrowserEvents
{
public:
    explicit BrowserProbe(KAVRA::IKavraBrowser *browser);

    KAVRA::IKavraBrowser *browser() const { return m_browser; }
    bool loadFinished() const { return m_loadFinished; }
    bool loadOk() const { return m_loadOk; }
    /// Whether the surface shows the last load (OnLoadPainted came).
    bool loadPainted() const { return m_loadPainted; }
    long dirtyCount() const { return m_dirtyCount; }
    double lastDirtyMs() const { return m_lastDirtyMs; }

    /// Navigates and forgets the previous load's state.
    void load(const std::string &url);

    std::function<void()> onLoadFinished;
    std::function<void()> onLoadPainted;
    std::function<void()> onDirty;
    std::function<void(const char *)> onScriptCommand;

    void OnLoadStarted() override { }
    void OnLoadFinished(bool ok) override;
    void OnLoadProgress(int) override { }
    void OnPrintRequested() override { }
    bool OnDownloadRequested() override { return false; }
    void OnTitleChanged(const char *) override { }
    void OnStatusBarMessage(const char *) override { }
    void OnNavigationRequested() override { }
    void OnGeometryChangeRequested(int, int) override { }
    void OnCreatingRequest(const char *) override { }
    void OnURLChanged(const char *) override { }
    void OnHTMLControlClicked(const KAVRA::KavraHTMLControl &) override { }
    void OnPluginCreated(const KAVRA::KavraPluginWidget &) override { }
    void OnPluginDirty(const KAVRA::KavraPluginWidget &) override { }
    std::string OnScriptCommand(const char *script) override;
    void OnDirty(KAVRA::IKavraBrowser *) override;
    void OnNewWindowRequested(bool, const char *) override { }
    std::string OnChooseFile(const char *) override { return std::string(); }
    void OnJavaScriptAlert(const char *) override { }
    bool OnJavaScriptConfirm(const char *) override { return false; }
    std::string OnJavaScriptPrompt(const char *, const char *, bool &) override
    {
        return std::string();
    }
    void OnJavaScriptConsoleMessage(const char *, int, const char *) override { }
    void OnLinkHovered(bool) override { }
    void OnRequestError() override { }

    void OnLoadPainted(KAVRA::IKavraBrowser *, bool ok) override;

private:
    KAVRA::IKavraBrowser *m_browser;
    bool m_loadFinished = false;
    bool m_loadOk = false;
    bool m_loadPainted = false;
    long m_dirtyCount = 0;
    double m_lastDirtyMs = 0;
};

#endif
