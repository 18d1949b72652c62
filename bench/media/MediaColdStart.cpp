// The host's loop around a page's first media element on a device's first
// run, when GStreamer has no registry yet: how long the longest pass takes
// while the page loads and its clip starts, and how long until it plays.
// A host of the current library, through its exported headers alone.
//
//   kavra-bench-media-coldstart CLIP [IDLE_MS]
//
// CLIP is a video file; the page that plays it is loaded IDLE_MS (default
// 0) after Initialize, the loop running meanwhile. Each run starts with an
// empty cache folder (under $TMPDIR), so GStreamer builds its registry anew
// unless GST_REGISTRY names one.
#include <Kavra.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace KAVRA;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Run : public IKavraBrowserListener
{
    BrowserManager manager;
    IKavraBrowser *browser = nullptr;
    std::string page;
    int idleMs = 0;
    Clock::time_point started, loadAt, lastTick;
    bool loaded = false, playing = false;
    double longestBeforeLoad = 0, longestAfterLoad = 0, toPlaying = 0;

    void tick()
    {
        const Clock::time_point now = Clock::now();
        const double gap = std::chrono::duration<double, std::milli>(now - lastTick).count();
        lastTick = now;
        if (!loaded) {
            longestBeforeLoad = std::max(longestBeforeLoad, gap);
            if (msSince(started) >= idleMs) {
                loaded = true;
                loadAt = Clock::now();
                browser->LoadURL(page.c_str());
            }
            return;
        }
        longestAfterLoad = std::max(longestAfterLoad, gap);
        if (playing || msSince(loadAt) > 20000)
            manager.Shutdown(false);
    }

    void OnTitleChanged(const char *title) override
    {
        if (!playing && std::string(title) == "playing") {
            playing = true;
            toPlaying = msSince(loadAt);
        }
    }
    void OnLoadStarted() override { }
    void OnLoadFinished(bool) override { }
    void OnLoadProgress(int) override { }
    void OnPrintRequested() override { }
    bool OnDownloadRequested() override { return false; }
    void OnStatusBarMessage(const char *) override { }
    void OnGeometryChangeRequested(int, int) override { }
    void OnCreatingRequest(const char *) override { }
    void OnURLChanged(const char *) override { }
    void OnHTMLControlClicked(const KavraHTMLControl &) override { }
    void OnPluginCreated(const KavraPluginWidget &) override { }
    void OnPluginDirty(const KavraPluginWidget &) override { }
    void OnDirty(IKavraBrowser *) override { }
    std::string OnChooseFile(const char *) override { return std::string(); }
    void OnJavaScriptAlert(const char *) override { }
    bool OnJavaScriptConfirm(const char *) override { return false; }
    std::string OnJavaScriptPrompt(const char *, const char *, bool &accepted) override
    {
        accepted = false;
        return std::string();
    }
    void OnJavaScriptConsoleMessage(const char *, int, const char *) override { }
    void OnNavigationRequested() override { }
    std::string OnScriptCommand(const char *) override { return std::string(); }
    void OnNewWindowRequested(bool, const char *) override { }
    void OnLinkHovered(bool) override { }
    void OnRequestError() override { }
};

void onTick(ITimer *, void *run)
{
    static_cast<Run *>(run)->tick();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CLIP [IDLE_MS]\n", argv[0]);
        return 2;
    }
    const char *temporary = std::getenv("TMPDIR");
    std::string folder = std::string(temporary && *temporary ? temporary : "/tmp")
        + "/kavra-media-coldstart-XXXXXX";
    if (!mkdtemp(&folder[0]))
        return 1;
    const std::string root = folder;
    setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    std::string clip = argv[1];
    if (clip[0] != '/') {
        char cwd[4096];
        clip = std::string(getcwd(cwd, sizeof cwd)) + "/" + clip;
    }
    std::ofstream(root + "/page.html")
        << "<body style='margin:0'><video muted autoplay src='file://" << clip
        << "' onplaying=\"document.title='playing'\"></video></body>";

    Run run;
    run.page = "file://" + root + "/page.html";
    run.idleMs = argc > 2 ? std::atoi(argv[2]) : 0;
    run.started = Clock::now();
    run.manager.Initialize(argc, argv);
    const double initialize = msSince(run.started);
    run.browser = run.manager.CreateBrowser();
    run.browser->Init(320, 240, nullptr, nullptr, false, 0);
    run.browser->AddListener(&run);
    ITimer *timer = run.manager.CreateTimer(onTick, 1, false, &run);
    run.lastTick = Clock::now();
    timer->Start();
    run.manager.RunEventLoop();
    std::printf("idle %d ms: Initialize %.0f ms, longest pass before the load %.0f ms, after it "
                "%.0f ms, load to playing %.0f ms%s\n",
        run.idleMs, initialize, run.longestBeforeLoad, run.longestAfterLoad, run.toPlaying,
        run.playing ? "" : " (never played)");
    const std::string remove = "rm -rf '" + root + "'";
    return std::system(remove.c_str()) == 0 && run.playing ? 0 : 1;
}
