#include <Kavra.h>

#include <cstdio>

// A host of the older contract: creates a browser, runs the loop until a
// timer shuts the library down, and exits.
int main(int argc, char **argv)
{
    KAVRA::BrowserManager manager;
    manager.Initialize(argc, argv);
    KAVRA::IKavraBrowser *browser = manager.CreateBrowser();
    if (!browser)
        return 1;
    browser->Init(64, 64, nullptr, false);
    browser->LoadURL("about:blank");
    KAVRA::ITimer *timer = manager.CreateTimer(
        [](KAVRA::ITimer *, void *data) { static_cast<KAVRA::BrowserManager *>(data)->Shutdown(); },
        50, true, &manager);
    timer->Start();
    manager.RunEventLoop();
    manager.DestroyBrowser(browser);
    manager.DisposeTimer(timer);
    std::printf("legacy consumer ran\n");
    return 0;
}
