// The web inspector a host can open on a browser's page.
#include "HostHarness.h"

#include <Kavra.h>

#include <QApplication>
#include <QWebInspector>
#include <QWebPage>
#include <QWebSettings>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

QList<QWebInspector *> inspectors()
{
    QList<QWebInspector *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (QWebInspector *inspector = qobject_cast<QWebInspector *>(widget))
            found << inspector;
    }
    return found;
}

} // namespace

class tst_Inspector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hiddenInspectorResizesAndCloses();
    void answersNeutrally();
    void goesWithTheInspectedBrowser();
};

void tst_Inspector::hiddenInspectorResizesAndCloses()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(200, 100);
    QVERIFY(loadAndWait(session, browser, dataUrl("solid.html")));
    IKavraBrowser *inspector = browser->CreateInspector(false);
    QVERIFY(inspector);
    QCOMPARE(inspectors().size(), 1);
    QWebInspector *window = inspectors().first();
    QVERIFY(!window->isVisible());
    QVERIFY(window->page()->settings()->testAttribute(QWebSettings::DeveloperExtrasEnabled));
    QWebPage *inspected = window->page();
    inspector->Resize(800, 600);
    QCOMPARE(window->size(), QSize(800, 600));
    inspector->Close();
    QVERIFY(inspectors().isEmpty());
    QVERIFY(!inspected->settings()->testAttribute(QWebSettings::DeveloperExtrasEnabled));
    inspector->Close();
    inspector->Resize(10, 10);
    delete inspector;
}

void tst_Inspector::answersNeutrally()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(200, 100);
    QVERIFY(loadAndWait(session, browser, dataUrl("solid.html")));
    IKavraBrowser *inspector = browser->CreateInspector(false);
    QCOMPARE(inspector->GetZoom(), 1.0);
    QCOMPARE(inspector->GetURL(), std::string());
    QCOMPARE(inspector->GetWidth(), 0);
    QVERIFY(!inspector->GetSurfaceData());
    QVERIFY(!inspector->CreateInspector(true));
    QVERIFY(inspector->GetHTMLControls(CONTROL_TEXT).empty());
    QCOMPARE(inspector->HitTest(1, 1).GetControlType(), CONTROL_OTHER);
    int untouched = 42;
    inspector->GetScrollPosition(&untouched, nullptr, nullptr, nullptr);
    QCOMPARE(untouched, 42);
    delete inspector;
}

void tst_Inspector::goesWithTheInspectedBrowser()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(200, 100);
    browser->CreateInspector(false);
    browser->CreateInspector(false);
    QCOMPARE(inspectors().size(), 2);
    session.destroyBrowser(browser);
    QVERIFY(inspectors().isEmpty());
}

KAVRA_HOST_TEST_MAIN(tst_Inspector)
#include "tst_inspector.moc"
