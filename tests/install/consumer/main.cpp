#include <Kavra.h>

#include <cstdio>

// Creates a browser, runs the loop until a timer shuts it down, and exits.
int main(int argc, char **argv)
{
    KAVRA::BrowserManager manager;
    manager.Initialize(argc, argv);
    KAVRA::IKavraBrowser *browser = manager.CreateBrowser();
    if (!browser)
        return 1;
    browser->Init(64, 64, nullptr, nullptr, false, 0);
    browser->LoadURL("about:blank");
    KAVRA::ITimer *timer = manager.CreateTimer(
        [](KAVRA::ITimer *, void *data) {
            static_cast<KAVRA::BrowserManager *>(data)->Shutdown(false);
        },
        50, true, &manager);
    timer->Start();
    manager.RunEventLoop();
    std::printf("consumer ran\n");
    return 0;
}
