// The legacy library's Qt meta-objects: class names and the order of signals
// and slots, which code connecting by name relies on.
#include "core/render/RepaintCollector.h"
#include "legacy/BrowserManagerPrivate.h"
#include "legacy/InspectorBrowser.h"
#include "legacy/KavraBrowser.h"
#include "legacy/KavraJavaScriptObject.h"
#include "legacy/network/NetworkAccessManager.h"

#include "OwnMethods.h"
#include "UnitTestMain.h"

Q_DECLARE_METATYPE(const QMetaObject *)

using KAVRA::Test::ownMethods;

class tst_LegacyMetaObjects : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void declaredMembers_data();
    void declaredMembers();
    void browserSlotsInOrder();
};

// Each class's name and what it declares itself, for the classes beside the
// browser.
void tst_LegacyMetaObjects::declaredMembers_data()
{
    QTest::addColumn<const QMetaObject *>("meta");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QStringList>("members");
    QTest::newRow("manager state") << &KAVRA::BrowserManagerPrivate::staticMetaObject
                                   << "KAVRA::BrowserManagerPrivate" << QStringList();
    QTest::newRow("script object")
        << &KavraJavaScriptObject::staticMetaObject << "KavraJavaScriptObject"
        << QStringList { "signal executeInKavra(QString)(script)", "slot exec(QString)(script)" };
    QTest::newRow("network access")
        << &NetworkAccessManager::staticMetaObject << "NetworkAccessManager"
        << QStringList { "signal creatingRequest(QUrl)(url)" };
    QTest::newRow("inspector") << &InspectorBrowser::staticMetaObject << "InspectorBrowser"
                               << QStringList();
    QTest::newRow("repaint collector")
        << &KAVRA::RepaintCollector::staticMetaObject << "KAVRA::RepaintCollector"
        << QStringList { "signal changed()()", "slot addRect(QRect)(rect)", "slot clear()()" };
}

void tst_LegacyMetaObjects::declaredMembers()
{
    QFETCH(const QMetaObject *, meta);
    QFETCH(QString, className);
    QFETCH(QStringList, members);
    QCOMPARE(QString::fromLatin1(meta->className()), className);
    QCOMPARE(ownMethods(meta), members);
}

void tst_LegacyMetaObjects::browserSlotsInOrder()
{
    const QStringList expected { "slot executeInKavra(QString)(script)", "slot contentsChanged()()",
        "slot databaseQuotaExceeded(QWebFrame*,QString)(frame,databaseName)",
        "slot downloadRequested(QNetworkRequest)(request)", "slot frameCreated(QWebFrame*)(frame)",
        "slot geometryChangeRequested(QRect)(geom)", "slot linkClicked(QUrl)(url)",
        "slot linkHovered(QString,QString,QString)(link,title,textContent)",
        "slot loadFinished(bool)(ok)", "slot loadProgress(int)(progress)", "slot loadStarted()()",
        "slot menuBarVisibilityChangeRequested(bool)(visible)", "slot microFocusChanged()()",
        "slot printRequested(QWebFrame*)(frame)", "slot repaintRequested(QRect)(rect)",
        "slot debugRepaintRequested(QRect)(dirtyRect)",
        "slot restoreFrameStateRequested(QWebFrame*)(frame)",
        "slot saveFrameStateRequested(QWebFrame*,QWebHistoryItem*)(frame,item)",
        "slot scrollRequested(int,int,QRect)(dx,dy,rectToScroll)", "slot selectionChanged()()",
        "slot statusBarMessage(QString)(text)",
        "slot statusBarVisibilityChangeRequested(bool)(visible)",
        "slot toolBarVisibilityChangeRequested(bool)(visible)",
        "slot unsupportedContent(QNetworkReply*)(reply)", "slot windowCloseRequested()()",
        "slot contentsSizeChanged(QSize)(size)", "slot iconChanged()()",
        "slot initialLayoutCompleted()()", "slot javaScriptWindowObjectCleared()()",
        "slot titleChanged(QString)(title)", "slot urlChanged(QUrl)(url)",
        "slot pluginCreated(QWebElement,void*)(pluginElement,)", "slot creatingRequest(QUrl)(url)",
        "slot workaroundForPluginDrawingBug()()", "slot repaintCollectorChanged()()" };
    QCOMPARE(expected.size(), 35);
    QCOMPARE(QString::fromLatin1(KAVRA::KavraBrowser::staticMetaObject.className()),
        QStringLiteral("KAVRA::KavraBrowser"));
    QCOMPARE(ownMethods(&KAVRA::KavraBrowser::staticMetaObject), expected);
    // The script bridge's slot is public, the others protected.
    const QMetaObject &meta = KAVRA::KavraBrowser::staticMetaObject;
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(meta.method(meta.methodOffset() + i).access(),
            i == 0 ? QMetaMethod::Public : QMetaMethod::Protected);
}

KAVRA_UNIT_TEST_MAIN(tst_LegacyMetaObjects)
#include "tst_legacy_metaobjects.moc"
