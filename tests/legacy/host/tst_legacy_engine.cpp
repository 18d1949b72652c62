// The legacy library runs on QtWebKit alone: an engine the environment asks
// for (KAVRA_ENGINE, which the current library reads) is told once per
// process and ignored, and pages paint as before.
#include "HostHarness.h"
#include "MessageCapture.h"

#include <Kavra.h>

#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

QStringList libraryWarnings(const MessageCapture &capture)
{
    return capture.lines(QtWarningMsg).filter(QRegularExpression("^KAVRA"));
}

bool paints(HostSession &session)
{
    IKavraBrowser *browser = session.createBrowser(320, 240);
    if (!browser)
        return false;
    browser->LoadURL(dataUrl("solid.html").c_str());
    return session.pumpUntil([&] { return pixelIs(browser, 160, 120, SolidBgra); });
}

} // namespace

class tst_LegacyEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    // First: the warning is written once per process.
    void qtwebkitAskedIsQuiet();
    void otherEngineAskedIsToldOnceAndIgnored();
};

void tst_LegacyEngine::cleanup()
{
    qunsetenv("KAVRA_ENGINE");
}

void tst_LegacyEngine::qtwebkitAskedIsQuiet()
{
    qputenv("KAVRA_ENGINE", "qtwebkit");
    MessageCapture capture;
    HostSession session;
    QVERIFY(paints(session));
    QCOMPARE(libraryWarnings(capture), QStringList());
}

void tst_LegacyEngine::otherEngineAskedIsToldOnceAndIgnored()
{
    qputenv("KAVRA_ENGINE", "wpe");
    MessageCapture capture;
    HostSession first;
    HostSession second;
    QCOMPARE(libraryWarnings(capture),
        QStringList { QStringLiteral(
            "KAVRA: KAVRA_ENGINE=\"wpe\" ignored: the legacy library runs on qtwebkit only") });
    QVERIFY(paints(first));
    QVERIFY(paints(second));
    QCOMPARE(libraryWarnings(capture).size(), 1);
}

KAVRA_HOST_TEST_MAIN(tst_LegacyEngine)
#include "tst_legacy_engine.moc"
