#include "HostHarness.h"

#include "QuietPeriod.h"
#include "RecordingListener.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>

namespace KAVRA {
namespace Test {

namespace {

int s_argc = 0;
char **s_argv = nullptr;

struct LoopState
{
    std::function<void()> stop;
    std::function<bool()> condition;
    QElapsedTimer clock;
    int timeoutMs;
    bool met = false;
    bool stopped = false;
};

void checkLoop(ITimer *, void *data)
{
    LoopState *state = static_cast<LoopState *>(data);
    if (state->stopped)
        return;
    state->met = state->condition();
    if (state->met || state->clock.elapsed() > state->timeoutMs) {
        state->stopped = true;
        state->stop();
    }
}

} // namespace

int &hostArgc()
{
    return s_argc;
}

char **&hostArgv()
{
    return s_argv;
}

std::string dataPath(const std::string &relativePath)
{
    return std::string(KAVRA_TEST_DATA_DIR) + "/" + relativePath;
}

std::string dataUrl(const std::string &relativePath)
{
    return "file://" + dataPath(relativePath);
}

std::string str(const QByteArray &bytes)
{
    return bytes.toStdString();
}

HostSession::HostSession()
{
    m_manager.Initialize(s_argc, s_argv);
}

HostSession::HostSession(const std::function<void(BrowserManager &)> &beforeInitialize)
{
    beforeInitialize(m_manager);
    m_manager.Initialize(s_argc, s_argv);
}

bool HostSession::pumpUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        m_manager.PumpEvents();
        QThread::msleep(2);
    }
    return true;
}

bool HostSession::quietFor(int milliseconds, const std::function<bool()> &happened)
{
    return Test::quietFor(milliseconds, happened, [this] { m_manager.PumpEvents(); });
}

bool HostSession::runLoop(
    const std::function<bool()> &condition, int timeoutMs, const std::function<void()> &stop)
{
    LoopState state { stop, condition, QElapsedTimer(), timeoutMs };
    state.clock.start();
    ITimer *timer = m_manager.CreateTimer(checkLoop, 5, false, &state);
    timer->Start();
    m_manager.RunEventLoop();
    timer->Stop();
    m_manager.DisposeTimer(timer);
    return state.met;
}

bool HostSession::runSteps(const std::vector<std::function<bool()>> &steps, int timeoutMs)
{
    size_t next = 0;
    return runUntil(
        [&] {
            while (next < steps.size() && steps[next]())
                ++next;
            return next == steps.size();
        },
        timeoutMs);
}

bool loadAndWait(
    HostSession &session, IKavraBrowser *browser, const std::string &url, int timeoutMs)
{
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL(url.c_str());
    const bool finished
        = session.pumpUntil([&] { return listener.count("OnLoadFinished") > 0; }, timeoutMs);
    browser->RemoveListener(&listener);
    return finished && listener.has("OnLoadFinished(1)");
}

const unsigned char SolidBgra[4] = { 200, 120, 10, 255 };

bool pixelIs(IKavraBrowser *browser, int x, int y, const unsigned char *bgra)
{
    const unsigned char *data = browser->GetSurfaceData();
    if (!data)
        return false;
    const unsigned char *pixel = data + y * browser->GetSurfaceStride() + x * 4;
    return std::equal(bgra, bgra + 4, pixel);
}

int runHostTest(int argc, char **argv, QObject *testObject)
{
    QTemporaryDir home;
    const QByteArray root = home.path().toLocal8Bit();
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    // A fresh cache folder would have GStreamer build its registry anew in
    // every test process: they share one in the build tree (GStreamer
    // replaces the file whole), and the children they start inherit it.
    if (qEnvironmentVariableIsEmpty("GST_REGISTRY"))
        qputenv("GST_REGISTRY", KAVRA_GST_REGISTRY);
    QDir().mkpath(home.path() + "/runtime");
    QFile::setPermissions(
        home.path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    s_argc = argc;
    s_argv = argv;
    return QTest::qExec(testObject, argc, argv);
}

int runHostTestInOwnApplication(
    int argc, char **argv, QObject *testObject, const QString &applicationName)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(applicationName);
    s_argc = argc;
    s_argv = argv;
    return QTest::qExec(testObject, argc, argv);
}

} // namespace Test
} // namespace KAVRA
