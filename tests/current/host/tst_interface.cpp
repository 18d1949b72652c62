// The binary contract: the declaration order of the exported interfaces, and
// every position of IKavraBrowser called through the interface, including
// with the bad input a host may pass.
#include "DeclaredOperations.h"
#include "HostHarness.h"
#include "RecordingEvents.h"
#include "RecordingListener.h"
#include "StderrCapture.h"

#include <Kavra.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

class tst_Interface : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void declarationOrder_data();
    void declarationOrder();
    void everyBrowserPositionWithNeutralInput();
    void badInputDoesNotCrash();
    void warningsForUnsupportedSurfaceOperations();
    void secondInitReconfiguresOnly();
};

void tst_Interface::declarationOrder_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("IKavraBrowser")
        << "IKavraBrowser.h"
        << QStringList { "~IKavraBrowser", "Init", "Close", "AddListener", "RemoveListener",
               "SetProxy", "SetGlobalSurface", "SetUserAgent", "Resize", "SetCacheDirectory",
               "ClearCache", "SetCookie", "DeleteCookie", "ClearCookies", "GetCookie", "GetCookies",
               "LoadURL", "MouseMove", "MouseDown", "MouseUp", "MouseClick", "MouseWheelXY",
               "MouseWheel", "KeyDown", "KeyUp", "ScrollBy", "Scroll", "Reload", "FocusNext",
               "FocusPrevious", "GetHistoryCount", "GetBackURL", "GetForwardURL", "Back", "Forward",
               "Stop", "Focus", "Repaint", "ExecuteJavaScript", "GetURL", "GetTitle", "SetZoom",
               "GetZoom", "SetScrollPosition", "GetScrollPosition", "GetMetaContent",
               "GetSurfaceStride", "GetSurfaceData", "SaveThumbnail", "GetBrowserNativeHandle",
               "GetPluginWidgets", "HitTest", "GetHTMLControls", "CreateInspector", "SetConfig",
               "SetConfig", "SetConfig", "GetWidth", "GetHeight", "GetContentsSize",
               "SetEventHandler", "SetSpatialNavigation", "AnswerSelectPopup", "InsertText",
               "SetCompositionText", "GetSurfaceSize", "SetFocusStyle", "EnterVideoFullScreen",
               "ExitFullScreen", "SetCompatibilityLayer" };
    QTest::newRow("IKavraBrowserListener")
        << "IKavraBrowserListener.h"
        << QStringList { "~IKavraBrowserListener", "OnLoadStarted", "OnLoadFinished",
               "OnLoadProgress", "OnPrintRequested", "OnDownloadRequested", "OnTitleChanged",
               "OnStatusBarMessage", "OnNavigationRequested", "OnGeometryChangeRequested",
               "OnCreatingRequest", "OnURLChanged", "OnHTMLControlClicked", "OnPluginCreated",
               "OnPluginDirty", "OnScriptCommand", "OnDirty", "OnNewWindowRequested",
               "OnChooseFile", "OnJavaScriptAlert", "OnJavaScriptConfirm", "OnJavaScriptPrompt",
               "OnJavaScriptConsoleMessage", "OnLinkHovered", "OnRequestError" };
    QTest::newRow("IKavraBrowserEvents")
        << "IKavraBrowserEvents.h"
        << QStringList { "~IKavraBrowserEvents", "InterfaceVersion", "OnLoadPainted",
               "OnLoadStatus", "OnSelectPopupShown", "OnSelectPopupHidden", "OnCursorChanged",
               "OnToolTipChanged", "OnScriptInterrupted", "OnDialogsSuppressed",
               "OnFullScreenChanged" };
    QTest::newRow("ITimer") << "ITimer.h"
                            << QStringList { "~ITimer", "SetInterval", "Stop", "Start",
                                   "IsSingleShot" };
}

void tst_Interface::declarationOrder()
{
    QFETCH(QString, header);
    QFETCH(QStringList, expected);
    QCOMPARE(declaredOperations(QStringLiteral(KAVRA_INCLUDE_DIR "/") + header), expected);
}

void tst_Interface::everyBrowserPositionWithNeutralInput()
{
    HostSession session;
    IKavraBrowser *browser = session.manager().CreateBrowser();
    // Before Init and before any page.
    QCOMPARE(browser->GetSurfaceStride(), 0);
    QVERIFY(!browser->GetSurfaceData());
    QCOMPARE(browser->GetHistoryCount(), 0);
    QCOMPARE(browser->GetBackURL(), std::string());
    QCOMPARE(browser->GetForwardURL(), std::string());
    QCOMPARE(browser->GetURL(), std::string());
    QCOMPARE(browser->GetTitle(), std::string());

    browser->Init(320, 240, nullptr, nullptr, true, 12345);
    RecordingListener listener;
    browser->AddListener(&listener);
    QVERIFY(loadAndWait(session, browser, dataUrl("solid.html")));
    QCOMPARE(browser->GetWidth(), 320);
    QCOMPARE(browser->GetHeight(), 240);
    int width = -1, height = -1;
    browser->GetContentsSize(&width, &height);
    QCOMPARE(width, 320);
    QCOMPARE(height, 240);
    QCOMPARE(browser->GetTitle(), std::string("Solid"));
    QCOMPARE(browser->GetURL(), dataUrl("solid.html"));

    browser->SetProxy("127.0.0.1", 70000, 7, nullptr, nullptr);
    browser->SetUserAgent("Agent/1.0");
    browser->SetCacheDirectory("", 1);
    browser->ClearCache();
    browser->MouseMove(10, 10, 0);
    browser->MouseDown(10, 10, 0);
    browser->MouseUp(10, 10, 0);
    browser->MouseClick(10, 10, 0);
    browser->MouseWheelXY(0, 0, 0);
    browser->MouseWheel(0, 120, 0);
    browser->KeyDown(65, 0);
    browser->KeyUp(65, 0);
    browser->ScrollBy(1, 1);
    browser->Scroll(0, 1);
    browser->FocusNext();
    browser->FocusPrevious();
    browser->Focus();
    browser->Repaint();
    QCOMPARE(browser->ExecuteJavaScript("1+1"), std::string("2"));
    browser->SetZoom(100);
    QCOMPARE(browser->GetZoom(), 100.0);
    browser->SetScrollPosition(0, 0);
    int x = -1, y = -1;
    browser->GetScrollPosition(&x, &y, &width, &height);
    QCOMPARE(x, 0);
    QCOMPARE(width, 320);
    QCOMPARE(browser->GetMetaContent("nothing"), std::string());
    QVERIFY(browser->GetPluginWidgets().empty());
    KavraHTMLControl control = browser->HitTest(-5, -5);
    Q_UNUSED(control);
    for (KavraHTMLControl *c : browser->GetHTMLControls(CONTROL_OTHER))
        delete c;
    if (IKavraBrowser *inspector = browser->CreateInspector(false))
        delete inspector;
    browser->SetConfig("key", true);
    browser->SetConfig("key", 1);
    browser->SetConfig("key", 1.5f);
    RecordingEvents events;
    browser->SetEventHandler(&events);
    browser->SetSpatialNavigation(true);
    browser->SetSpatialNavigation(false);
    browser->AnswerSelectPopup(1, 0);
    browser->InsertText("x");
    browser->SetCompositionText("y");
    browser->SetCompositionText("");
    width = height = -1;
    browser->GetSurfaceSize(&width, &height);
    QCOMPARE(width, 0); // nothing painted under PumpEvents
    QCOMPARE(height, 0);
    browser->SetFocusStyle("#ffcc00", 6, 3, nullptr);
    QVERIFY(!browser->EnterVideoFullScreen(0)); // no video in the page
    QVERIFY(!browser->ExitFullScreen());
    browser->SetCompatibilityLayer(false);
    browser->SetCompatibilityLayer(true);
    browser->SetEventHandler(nullptr);
    browser->Stop();
    browser->Reload();
    browser->Back();
    browser->Forward();
    browser->RemoveListener(&listener);
    browser->Close();
    // After Close only listeners, the empty operations and destruction remain.
    QCOMPARE(browser->GetSurfaceStride(), 0);
    QCOMPARE(browser->GetURL(), std::string());
    browser->LoadURL("http://127.0.0.1:1/");
    browser->AddListener(&listener);
    browser->SetEventHandler(&events);
    browser->SetSpatialNavigation(true);
    browser->AnswerSelectPopup(1, 0);
    browser->InsertText("x");
    browser->SetCompositionText("y");
    width = height = -1;
    browser->GetSurfaceSize(&width, &height);
    QCOMPARE(width, 0);
    browser->SetFocusStyle(nullptr, 4, 2, ":focus { outline: none }");
    QVERIFY(!browser->EnterVideoFullScreen(-1));
    QVERIFY(!browser->ExitFullScreen());
    browser->SetCompatibilityLayer(false);
    session.manager().DestroyBrowser(browser, true);
}

void tst_Interface::badInputDoesNotCrash()
{
    HostSession session;
    IKavraBrowser *browser = session.manager().CreateBrowser();
    browser->Init(0, -5, nullptr, nullptr, false, 0);
    QCOMPARE(browser->GetWidth(), 0);
    browser->Resize(-100, -100);
    QVERIFY(browser->GetWidth() >= 0);
    browser->Resize(0, 0);
    browser->SetProxy(nullptr, -1, 0, nullptr, nullptr);
    browser->SetProxy(nullptr, 0, 1, nullptr, nullptr);
    browser->SetUserAgent(nullptr);
    browser->LoadURL(nullptr);
    browser->LoadURL("\x01\xff not a url %%% ::");
    browser->GetMetaContent(nullptr);
    browser->ExecuteJavaScript(nullptr);
    browser->SetCookie(nullptr, nullptr, nullptr, -1);
    browser->DeleteCookie(nullptr);
    browser->GetCookie(nullptr);
    browser->SetCacheDirectory(nullptr, -1);
    browser->GetScrollPosition(nullptr, nullptr, nullptr, nullptr);
    browser->GetContentsSize(nullptr, nullptr);
    browser->SaveThumbnail(nullptr, 0, 0);
    const QTemporaryDir folder;
    const QString thumbnail = folder.filePath(QStringLiteral("thumb.jpg"));
    browser->SaveThumbnail(thumbnail.toLocal8Bit().constData(), -10, -10);
    QVERIFY(!QFile::exists(thumbnail));
    browser->SetConfig(nullptr, false);
    browser->SetEventHandler(nullptr);
    browser->AnswerSelectPopup(-1, -1);
    browser->AnswerSelectPopup(0, 0);
    browser->InsertText(nullptr);
    browser->InsertText("");
    browser->SetCompositionText(nullptr);
    browser->GetSurfaceSize(nullptr, nullptr);
    browser->SetFocusStyle(nullptr, 0, 0, nullptr);
    QVERIFY(!browser->EnterVideoFullScreen(-2));
    QVERIFY(!browser->EnterVideoFullScreen(1 << 30));
    for (int i = 0; i < 20; ++i)
        session.manager().PumpEvents();
    session.manager().DestroyBrowser(browser, false);
    session.manager().PumpEvents();
}

void tst_Interface::warningsForUnsupportedSurfaceOperations()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(100, 100);
    QTest::ignoreMessage(
        QtWarningMsg, "KavraBrowser::SetGlobalSurface not supported when rendering to screen");
    browser->SetGlobalSurface(reinterpret_cast<void *>(0x1234));
    QTest::ignoreMessage(QtWarningMsg,
        "KavraBrowser::GetBrowserNativeHandle when rendering to screen - unimplemented");
    QVERIFY(!browser->GetBrowserNativeHandle());
}

void tst_Interface::secondInitReconfiguresOnly()
{
    HostSession session;
    IKavraBrowser *browser = session.manager().CreateBrowser();
    browser->Init(320, 240, nullptr, nullptr, true, 0);
    browser->Init(400, 300, nullptr, nullptr, true, 0);
    QCOMPARE(browser->GetWidth(), 400);
    RecordingListener listener;
    browser->AddListener(&listener);
    QVERIFY(loadAndWait(session, browser, dataUrl("solid.html")));
    QCOMPARE(listener.count("OnLoadStarted"), 1);
    QCOMPARE(listener.count("OnLoadFinished"), 1);
    browser->ExecuteJavaScript("window.kavra.exec('once')");
    QCOMPARE(listener.count("OnScriptCommand"), 1);
    session.manager().DestroyBrowser(browser, true);
}

KAVRA_HOST_TEST_MAIN(tst_Interface)
#include "tst_interface.moc"
