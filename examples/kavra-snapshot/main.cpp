// kavra-snapshot: renders one page off screen and writes it as a PNG.
//
//   kavra-snapshot [URL [OUT.png [WIDTHxHEIGHT [SETTLE_MS]]]]
//
// With no URL it renders the page bundled with the library's examples.
// SETTLE_MS waits that long after OnLoadPainted before writing (a reference
// capture of a page that has stopped changing; default 0). Every listener
// event is printed on one line. The surface is written when the browser says
// it shows the loaded page (OnLoadPainted), never from an OnDirty, which may
// still report the new document's empty first paint. Exit status: 0
// written, 1 load failed, 2 timed out, 3 bad arguments or unwritable output.
#include "PngWriter.h"
#include "SnapshotArguments.h"

#include <Kavra.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace KAVRA;

namespace {

using Clock = std::chrono::steady_clock;

const int TimeoutMs = 30000;
const int TickMs = 20;

int millisecondsSince(Clock::time_point start)
{
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

class SnapshotHost : public IKavraBrowserListener, public IKavraBrowserEvents
{
public:
    void OnLoadPainted(IKavraBrowser *, bool ok) override
    {
        std::printf("OnLoadPainted ok=%d\n", ok ? 1 : 0);
        // A failed load is reported by the next tick.
        if (!ok || done)
            return;
        painted = true;
        paintedAt = Clock::now();
        if (settleMs == 0)
            write();
    }

    void OnLoadStarted() override { std::printf("OnLoadStarted\n"); }
    void OnLoadFinished(bool ok) override
    {
        std::printf("OnLoadFinished ok=%d\n", ok ? 1 : 0);
        loadFinished = true;
        loadOk = ok;
    }
    void OnLoadProgress(int percent) override { std::printf("OnLoadProgress %d\n", percent); }
    void OnPrintRequested() override { std::printf("OnPrintRequested\n"); }
    bool OnDownloadRequested() override
    {
        std::printf("OnDownloadRequested\n");
        return false;
    }
    void OnTitleChanged(const char *title) override { std::printf("OnTitleChanged %s\n", title); }
    void OnStatusBarMessage(const char *text) override
    {
        std::printf("OnStatusBarMessage %s\n", text);
    }
    void OnNavigationRequested() override { std::printf("OnNavigationRequested\n"); }
    void OnGeometryChangeRequested(int width, int height) override
    {
        std::printf("OnGeometryChangeRequested %dx%d\n", width, height);
    }
    void OnCreatingRequest(const char *url) override { std::printf("OnCreatingRequest %s\n", url); }
    void OnURLChanged(const char *url) override { std::printf("OnURLChanged %s\n", url); }
    void OnHTMLControlClicked(const KavraHTMLControl &) override
    {
        std::printf("OnHTMLControlClicked\n");
    }
    void OnPluginCreated(const KavraPluginWidget &) override { std::printf("OnPluginCreated\n"); }
    void OnPluginDirty(const KavraPluginWidget &) override { std::printf("OnPluginDirty\n"); }
    std::string OnScriptCommand(const char *script) override
    {
        std::printf("OnScriptCommand %s\n", script);
        return std::string();
    }
    void OnDirty(IKavraBrowser *) override { std::printf("OnDirty\n"); }
    void OnNewWindowRequested(bool modal, const char *url) override
    {
        std::printf("OnNewWindowRequested modal=%d %s\n", modal ? 1 : 0, url);
    }
    std::string OnChooseFile(const char *oldFile) override
    {
        std::printf("OnChooseFile %s\n", oldFile);
        return std::string();
    }
    void OnJavaScriptAlert(const char *message) override
    {
        std::printf("OnJavaScriptAlert %s\n", message);
    }
    bool OnJavaScriptConfirm(const char *message) override
    {
        std::printf("OnJavaScriptConfirm %s\n", message);
        return false;
    }
    std::string OnJavaScriptPrompt(const char *message, const char *, bool &) override
    {
        std::printf("OnJavaScriptPrompt %s\n", message);
        return std::string();
    }
    void OnJavaScriptConsoleMessage(const char *message, int line, const char *source) override
    {
        std::printf("OnJavaScriptConsoleMessage %s:%d %s\n", source, line, message);
    }
    void OnLinkHovered(bool overLink) override
    {
        std::printf("OnLinkHovered %d\n", overLink ? 1 : 0);
    }
    void OnRequestError() override { std::printf("OnRequestError\n"); }

    BrowserManager *manager = nullptr;
    IKavraBrowser *browser = nullptr;
    std::string output;
    int width = 0;
    int height = 0;
    bool loadFinished = false;
    bool loadOk = false;
    int settleMs = 0;
    bool painted = false;
    Clock::time_point paintedAt;
    Clock::time_point started = Clock::now();
    int status = 2;
    bool done = false;

    void finish(int exitStatus)
    {
        status = exitStatus;
        done = true;
        manager->DestroyBrowser(browser, false);
        manager->Shutdown(false);
    }

    void tick()
    {
        if (done)
            return;
        if (loadFinished && !loadOk) {
            std::fprintf(stderr, "kavra-snapshot: the page failed to load\n");
            finish(1);
            return;
        }
        if (painted && millisecondsSince(paintedAt) >= settleMs) {
            write();
            return;
        }
        if (millisecondsSince(started) >= TimeoutMs) {
            std::fprintf(stderr, "kavra-snapshot: timed out after %d ms (%s)\n", TimeoutMs,
                loadFinished ? "no paint" : "load not finished");
            finish(2);
        }
    }

    // The PNG is compressed on a thread of its own from a copy of the
    // surface, while the library takes the browser and itself down: the two
    // are independent, and compression is the longest step after the load.
    void write()
    {
        const int stride = browser->GetSurfaceStride();
        const unsigned char *pixels = browser->GetSurfaceData();
        // The surface may be smaller than the browser (the render host caps
        // it): read only the rows it has.
        browser->GetSurfaceSize(&surfaceWidth, &surfaceHeight);
        if (!pixels || surfaceWidth <= 0 || surfaceHeight <= 0 || stride < surfaceWidth * 4) {
            std::fprintf(stderr, "kavra-snapshot: no surface to write\n");
            finish(3);
            return;
        }
        const size_t rowBytes = size_t(surfaceWidth) * 4;
        copy.resize(rowBytes * size_t(surfaceHeight));
        for (int y = 0; y < surfaceHeight; ++y)
            std::memcpy(
                copy.data() + rowBytes * size_t(y), pixels + size_t(stride) * size_t(y), rowBytes);
        writer = std::thread([this, rowBytes] {
            written = writePng(output, copy.data(), surfaceWidth, surfaceHeight, int(rowBytes));
        });
        finish(0);
    }

    // Waits for the PNG; the exit status says whether it was written.
    void waitForWrite()
    {
        if (!writer.joinable())
            return;
        writer.join();
        if (!written) {
            std::fprintf(stderr, "kavra-snapshot: cannot write %s\n", output.c_str());
            status = 3;
            return;
        }
        std::printf("wrote %s (%dx%d)\n", output.c_str(), surfaceWidth, surfaceHeight);
    }

    std::vector<unsigned char> copy;
    std::thread writer;
    bool written = false;
    int surfaceWidth = 0;
    int surfaceHeight = 0;
};

void onTick(ITimer *, void *userData)
{
    static_cast<SnapshotHost *>(userData)->tick();
}

} // namespace

int main(int argc, char **argv)
{
    SnapshotArguments arguments;
    if (!parseSnapshotArguments(argc, argv, "kavra-snapshot", arguments))
        return 3;
    SnapshotHost host;
    host.output = arguments.output;
    host.width = arguments.width;
    host.height = arguments.height;
    if (argc > 4 && (std::sscanf(argv[4], "%d", &host.settleMs) != 1 || host.settleMs < 0)) {
        std::fprintf(stderr, "kavra-snapshot: SETTLE_MS must be a number of milliseconds\n");
        return 3;
    }

    BrowserManager manager;
    manager.Initialize(argc, argv);
    host.manager = &manager;
    host.browser = manager.CreateBrowser();
    if (!host.browser) {
        std::fprintf(stderr, "kavra-snapshot: no browser\n");
        return 3;
    }
    host.browser->Init(host.width, host.height, nullptr, nullptr, true, 0);
    host.browser->AddListener(&host);
    host.browser->SetEventHandler(&host);
    host.browser->LoadURL(arguments.url.c_str());

    ITimer *timer = manager.CreateTimer(onTick, TickMs, false, &host);
    timer->Start();
    manager.RunEventLoop();
    timer->Stop();
    // Deferred deletions (the browser, the manager's state, the timer) run here.
    manager.DisposeTimer(timer);
    for (int i = 0; i < 3; ++i)
        manager.PumpEvents();
    host.waitForWrite();
    return host.status;
}
