#include "page/EngineAdditions.h"
#include "page/FrameAdditions.h"

#include "UnitTestMain.h"

#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>

using namespace KAVRA;

class tst_EngineAdditions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneCompanionPerFrame();
    void fullscreenRequestMarksTheElement();
    void interruptIntervalIsRemembered();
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

void tst_EngineAdditions::interruptIntervalIsRemembered()
{
    EngineAdditions::setJavaScriptInterruptTimeoutInterval(0);
    QCOMPARE(EngineAdditions::javaScriptInterruptTimeoutInterval(), 0u);
    EngineAdditions::setJavaScriptInterruptTimeoutInterval(250);
    QCOMPARE(EngineAdditions::javaScriptInterruptTimeoutInterval(), 250u);
    // Asking for none (as an inspector of the older contract does) leaves
    // the interval in force.
    EngineAdditions::setJavaScriptInterruptTimeoutInterval(0);
    QCOMPARE(EngineAdditions::javaScriptInterruptTimeoutInterval(), 250u);
    EngineAdditions::setJavaScriptInterruptTimeoutInterval(100);
    QCOMPARE(EngineAdditions::javaScriptInterruptTimeoutInterval(), 100u);
}

KAVRA_UNIT_TEST_MAIN(tst_EngineAdditions)
#include "tst_engineadditions.moc"
