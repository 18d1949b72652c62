// Drives the library as a host does: a manager per session, events pumped by
// PumpEvents or RunEventLoop, conditions checked between passes. The same
// declarations serve both contracts; HostSession.cpp of each contract's
// support folder says how a session creates, destroys and shuts down.
#ifndef KAVRA_TEST_HOSTHARNESS_H
#define KAVRA_TEST_HOSTHARNESS_H

#include <BrowserManager.h>
#include <IKavraBrowser.h>

#include <QByteArray>
#include <QObject>

#include <functional>
#include <string>
#include <vector>

namespace KAVRA {
namespace Test {

// The process's command line, kept alive for the Qt application object the
// library may create from it.
int &hostArgc();
char **&hostArgv();

// A file URL of a fixture under tests/data.
std::string dataUrl(const std::string &relativePath);
std::string dataPath(const std::string &relativePath);

// The text the library's operations take, from the test server's bytes.
std::string str(const QByteArray &bytes);

// One initialised manager, with the browsers the test made through it.
class HostSession
{
public:
    HostSession();
    // Lets the test configure the manager before its Initialize.
    explicit HostSession(const std::function<void(BrowserManager &)> &beforeInitialize);
    ~HostSession();
    HostSession(const HostSession &) = delete;
    HostSession &operator=(const HostSession &) = delete;

    BrowserManager &manager() { return m_manager; }
    // A browser that the session destroys at its end unless the test did.
    IKavraBrowser *createBrowser(int width = 640, int height = 480, bool scriptObject = true);
    void destroyBrowser(IKavraBrowser *browser);

    // PumpEvents until the condition holds or the time is up. The current
    // library never paints this way; the legacy one does.
    bool pumpUntil(const std::function<bool()> &condition, int timeoutMs = 10000);
    // quietFor (QuietPeriod.h) over PumpEvents: true when happened() never
    // held while the session pumped for milliseconds.
    bool quietFor(int milliseconds, const std::function<bool()> &happened);
    // RunEventLoop until the condition holds or the time is up; then the
    // manager is shut down from inside the loop. The current library paints
    // only this way, and its browsers still alive go with the shutdown; the
    // legacy manager stays usable.
    bool runUntil(const std::function<bool()> &condition, int timeoutMs = 10000);
    // The same through several steps: each is asked until it returns true,
    // then the next; true when the last one did in time.
    bool runSteps(const std::vector<std::function<bool()>> &steps, int timeoutMs = 20000);
    bool isShutDown() const { return m_shutDown; }

private:
    // RunEventLoop with a timer that checks the condition every few
    // milliseconds and calls stop once, when it holds or the time is up.
    bool runLoop(
        const std::function<bool()> &condition, int timeoutMs, const std::function<void()> &stop);

    BrowserManager m_manager;
    bool m_shutDown = false;
    std::vector<IKavraBrowser *> m_browsers;
};

// Loads a URL and pumps until OnLoadFinished; returns its ok argument, or
// false on timeout.
bool loadAndWait(
    HostSession &session, IKavraBrowser *browser, const std::string &url, int timeoutMs = 10000);

// Whether the surface pixel at (x, y) holds exactly these four bytes (blue,
// green, red, alpha); false while there is no surface.
bool pixelIs(IKavraBrowser *browser, int x, int y, const unsigned char *bgra);
// A copy of the surface's rows (stride times the surface's height in bytes);
// empty while there is no surface. Current contract only (GetSurfaceSize).
QByteArray surfaceBytes(IKavraBrowser *browser);

// The background of solid.html, rgb(10, 120, 200), as premultiplied BGRA bytes.
extern const unsigned char SolidBgra[4];

// main() for host tests: a fresh data directory per process, a headless
// platform unless one was chosen, and no Qt application object yet (the
// library makes one at the first Initialize).
int runHostTest(int argc, char **argv, QObject *testObject);
// main() for host tests of a host that brings its own application object,
// named applicationName, before the library's first Initialize.
int runHostTestInOwnApplication(
    int argc, char **argv, QObject *testObject, const QString &applicationName);

} // namespace Test
} // namespace KAVRA

#define KAVRA_HOST_TEST_MAIN(TestClass)                                                            \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        TestClass test;                                                                            \
        return KAVRA::Test::runHostTest(argc, argv, &test);                                        \
    }

#endif
