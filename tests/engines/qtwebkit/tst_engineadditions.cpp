#include "engines/qtwebkit/EngineAdditions.h"
#include "engines/qtwebkit/FrameAdditions.h"

#include "MessageCapture.h"
#include "UnitTestMain.h"

#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>

using namespace KAVRA;
using KAVRA::Test::MessageCapture;

class tst_EngineAdditions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneCompanionPerFrame();
    void fullscreenRequestMarksTheElement();
    void interruptIntervalIsFixedAtTheStart();
};

void tst_EngineAdditions::oneCompanionPerFrame()
{
    QWebPage page;
    QWebFrame *frame = page.mainFrame();
    FrameAdditions *additions = FrameAdditions::of(frame);
    QVERIFY(additions);
    QCOMPARE(FrameAdditions::of(frame), additions);
    QCOMPARE(additions->frame(), frame);
    QCOMPARE(additions->parent(), frame);
    QVERIFY(!FrameAdditions::of(nullptr));
}

void tst_EngineAdditions::fullscreenRequestMarksTheElement()
{
    QWebPage page;
    page.mainFrame()->setHtml(QStringLiteral("<embed id='p' type='application/x-test'>"));
    QWebElement element = page.mainFrame()->findFirstElement(QStringLiteral("#p"));
    EngineAdditions::showFullscreen(element, true, nullptr);
    QCOMPARE(element.attribute(QStringLiteral("data-kavra-fullscreen")), QStringLiteral("true"));
    EngineAdditions::showFullscreen(element, false, nullptr);
    QVERIFY(!element.hasAttribute(QStringLiteral("data-kavra-fullscreen")));
}

void tst_EngineAdditions::interruptIntervalIsFixedAtTheStart()
{
    // Until the engine starts, the interval is the one it will start with.
    EngineAdditions::setJavaScriptInterruptTimeoutInterval(0);
    QCOMPARE(EngineAdditions::javaScriptInterruptTimeoutInterval(), 0u);
    EngineAdditions::setJavaScriptInterruptTimeoutInterval(250);
    QCOMPARE(EngineAdditions::javaScriptInterruptTimeoutInterval(), 250u);

    // The pages above started the engine already: it read no limit then,
    // and says so.
    {
        MessageCapture messages;
        EngineAdditions::startEngine(true);
        QCOMPARE(messages.lines(QtWarningMsg).size(), 1);
    }
    QCOMPARE(EngineAdditions::javaScriptInterruptTimeoutInterval(), 0u);

    // From now on the interval is fixed: neither another one nor the 0 an
    // inspector of the older contract asks for changes it.
    EngineAdditions::setJavaScriptInterruptTimeoutInterval(100);
    QCOMPARE(EngineAdditions::javaScriptInterruptTimeoutInterval(), 0u);
}

KAVRA_UNIT_TEST_MAIN(tst_EngineAdditions)
#include "tst_engineadditions.moc"
