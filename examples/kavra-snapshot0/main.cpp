// kavra-snapshot0: the snapshot host of the older contract. It renders one
// page off screen and writes it as a PNG, driving the library from a frame
// loop of its own with PumpEvents, as media centres built against that
// contract do; it never hands its thread to RunEventLoop.
//
//   kavra-snapshot0 [URL [OUT.png [WIDTHxHEIGHT]]]
//
// Listener events are printed one a line. Exit status: 0 written, 1 load
// failed, 2 timed out, 3 bad arguments or unwritable output.
#include "PngWriter.h"
#include "SnapshotArguments.h"

#include <Kavra.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

using namespace KAVRA;

namespace {

using Clock = std::chrono::steady_clock;

const auto Timeout = std::chrono::seconds(30);
// The host's frame: one pump of the library's events each.
const auto Frame = std::chrono::milliseconds(10);

// Remembers what the loop needs to know and prints each event.
class Host : public IKavraBrowserListener
{
public:
    bool loadFinished = false;
    bool loadOk = false;
    // The surface as the first render after the load left it.
    bool paintedAfterLoad = false;

    void OnLoadStarted() override { std::puts("OnLoadStarted"); }
    void OnLoadFinished(bool ok) override
    {
        std::printf("OnLoadFinished ok=%d\n", ok ? 1 : 0);
        loadFinished = true;
        loadOk = ok;
    }
    void OnLoadProgress(int percent) override { std::printf("OnLoadProgress %d\n", percent); }
    void OnPrintRequested() override { }
    bool OnDownloadRequested() override { return false; }
    void OnTitleChanged(const char *title) override { std::printf("OnTitleChanged %s\n", title); }
    void OnStatusBarMessage(const char *) override { }
    void OnGeometryChangeRequested(int, int) override { }
    void OnCreatingRequest(const char *url) override { std::printf("OnCreatingRequest %s\n", url); }
    void OnURLChanged(const char *url) override { std::printf("OnURLChanged %s\n", url); }
    void OnHTMLControlClicked(const KavraHTMLControl &) override { }
    void OnPluginCreated(const KavraPluginWidget &) override { std::puts("OnPluginCreated"); }
    void OnPluginDirty(const KavraPluginWidget &) override { }
    void OnScriptCommand(const char *script) override
    {
        std::printf("OnScriptCommand %s\n", script);
    }
    void OnDirty(IKavraBrowser *) override
    {
        std::puts("OnDirty");
        paintedAfterLoad = paintedAfterLoad || loadFinished;
    }
    // This host opens no windows.
    IKavraBrowser *OnNewWindowRequested(bool) override { return nullptr; }
    std::string OnChooseFile(const char *) override { return std::string(); }
    void OnJavaScriptAlert(const char *message) override
    {
        std::printf("OnJavaScriptAlert %s\n", message);
    }
    bool OnJavaScriptConfirm(const char *) override { return false; }
    std::string OnJavaScriptPrompt(const char *, const char *, bool &) override
    {
        return std::string();
    }
    void OnJavaScriptConsoleMessage(const char *message, int line, const char *source) override
    {
        std::printf("OnJavaScriptConsoleMessage %s:%d %s\n", source, line, message);
    }
};

} // namespace

int main(int argc, char **argv)
{
    SnapshotArguments arguments;
    if (!parseSnapshotArguments(argc, argv, "kavra-snapshot0", arguments))
        return 3;

    BrowserManager manager;
    manager.Initialize(argc, argv);
    IKavraBrowser *browser = manager.CreateBrowser();
    if (!browser) {
        std::fprintf(stderr, "kavra-snapshot0: no browser\n");
        return 3;
    }
    Host host;
    browser->Init(arguments.width, arguments.height, nullptr, true);
    browser->AddListener(&host);
    browser->LoadURL(arguments.url.c_str());

    // The library paints inside the pumps; a render after the load has
    // finished leaves the page complete in the surface.
    const Clock::time_point started = Clock::now();
    while (!host.paintedAfterLoad && !(host.loadFinished && !host.loadOk)
        && Clock::now() - started < Timeout) {
        manager.PumpEvents();
        std::this_thread::sleep_for(Frame);
    }
    // A page painted in full before its load ended may not paint again.
    if (host.loadFinished && host.loadOk && !host.paintedAfterLoad)
        browser->Repaint();

    int status = 0;
    if (!host.loadFinished) {
        std::fprintf(stderr, "kavra-snapshot0: timed out\n");
        status = 2;
    } else if (!host.loadOk) {
        std::fprintf(stderr, "kavra-snapshot0: the page failed to load\n");
        status = 1;
    } else {
        const int stride = browser->GetSurfaceStride();
        // The surface may be wider than the view; the view is its corner.
        if (!writePng(arguments.output, browser->GetSurfaceData(), arguments.width,
                arguments.height, stride)) {
            std::fprintf(stderr, "kavra-snapshot0: cannot write %s\n", arguments.output.c_str());
            status = 3;
        } else {
            std::printf(
                "wrote %s (%dx%d)\n", arguments.output.c_str(), arguments.width, arguments.height);
        }
    }
    manager.DestroyBrowser(browser);
    return status;
}
