// The legacy binary contract: the declaration order of its exported
// interfaces, and the forms in which it differs from the current contract.
#include "DeclaredOperations.h"

#include <Kavra.h>

#include <QtTest>

#include <type_traits>

using namespace KAVRA;

// Signatures a host built against the legacy contract calls; a slip towards
// the current contract's forms fails the build here.
static_assert(std::is_same<decltype(&IKavraBrowser::Init),
                  void (IKavraBrowser::*)(int, int, const char *, bool)>::value,
    "Init takes four arguments");
static_assert(std::is_same<decltype(&IKavraBrowserListener::OnScriptCommand),
                  void (IKavraBrowserListener::*)(const char *)>::value,
    "OnScriptCommand gives no answer");
static_assert(std::is_same<decltype(&IKavraBrowserListener::OnNewWindowRequested),
                  IKavraBrowser *(IKavraBrowserListener::*)(bool)>::value,
    "OnNewWindowRequested returns the host's browser");
static_assert(std::is_same<decltype(&BrowserManager::DestroyBrowser),
                  void (BrowserManager::*)(IKavraBrowser *)>::value,
    "DestroyBrowser takes the browser alone");
static_assert(std::is_same<decltype(&BrowserManager::Shutdown), void (BrowserManager::*)()>::value,
    "Shutdown takes no argument");
static_assert(std::is_same<decltype(&KavraPluginWidget::SetFullScreen),
                  void (KavraPluginWidget::*)(bool)>::value,
    "SetFullScreen takes one flag");
static_assert(CONTROL_LINK == 8 && CONTROL_PASSWORD == 9 && CONTROL_OTHER == 10,
    "control kinds stop at the link and password kinds");

class tst_LegacyInterface : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void declarationOrder_data();
    void declarationOrder();
};

void tst_LegacyInterface::declarationOrder_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("IKavraBrowser")
        << QStringLiteral(KAVRA_LEGACY_INCLUDE_DIR "/IKavraBrowser.h")
        << QStringList { "~IKavraBrowser", "Init", "Close", "AddListener", "RemoveListener",
               "SetProxy", "SetGlobalSurface", "SetUserAgent", "Resize", "SetCacheDirectory",
               "ClearCache", "SetCookie", "DeleteCookie", "ClearCookies", "GetCookie", "LoadURL",
               "MouseMove", "MouseDown", "MouseUp", "MouseClick", "MouseWheelXY", "MouseWheel",
               "KeyDown", "KeyUp", "ScrollBy", "Scroll", "Reload", "Focus", "Repaint",
               "ExecuteJavaScript", "GetURL", "SetZoom", "GetZoom", "SetScrollPosition",
               "GetScrollPosition", "GetMetaContent", "GetSurfaceStride", "GetSurfaceData",
               "GetBrowserNativeHandle", "GetPluginWidgets", "HitTest", "CreateInspector",
               "SetConfig", "SetConfig", "SetConfig" };
    QTest::newRow("IKavraBrowserListener")
        << QStringLiteral(KAVRA_LEGACY_INCLUDE_DIR "/IKavraBrowserListener.h")
        << QStringList { "~IKavraBrowserListener", "OnLoadStarted", "OnLoadFinished",
               "OnLoadProgress", "OnPrintRequested", "OnDownloadRequested", "OnTitleChanged",
               "OnStatusBarMessage", "OnGeometryChangeRequested", "OnCreatingRequest",
               "OnURLChanged", "OnHTMLControlClicked", "OnPluginCreated", "OnPluginDirty",
               "OnScriptCommand", "OnDirty", "OnNewWindowRequested", "OnChooseFile",
               "OnJavaScriptAlert", "OnJavaScriptConfirm", "OnJavaScriptPrompt",
               "OnJavaScriptConsoleMessage" };
    QTest::newRow("ITimer") << QStringLiteral(KAVRA_LEGACY_INCLUDE_DIR
        "/ITimer.h") << QStringList { "~ITimer", "SetInterval", "Stop", "Start", "IsSingleShot" };
}

void tst_LegacyInterface::declarationOrder()
{
    QFETCH(QString, header);
    QFETCH(QStringList, expected);
    QCOMPARE(Test::declaredOperations(header), expected);
}

QTEST_GUILESS_MAIN(tst_LegacyInterface)
#include "tst_legacy_interface.moc"
