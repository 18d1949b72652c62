// The Qt meta-objects of the library's classes: class names and the order of
// signals and slots, which code connecting by name relies on.
#include "core/network/CookieJar.h"
#include "core/network/NetworkCookieJar.h"
#include "current/BrowserManagerPrivate.h"
#include "current/InspectorBrowser.h"
#include "current/KavraBrowser.h"
#include "current/KavraJavaScriptObject.h"
#include "current/network/NetworkAccessManager.h"

#include "OwnMethods.h"
#include "UnitTestMain.h"

#include <QTemporaryDir>

Q_DECLARE_METATYPE(const QMetaObject *)

using KAVRA::Test::ownMethods;

class tst_MetaObjects : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void classNames_data();
    void classNames();
    void browserSlotsInOrder();
    void scriptObjectMembers();
    void networkAccessManagerMembers();
    void cookieJarMembers();
};

void tst_MetaObjects::classNames_data()
{
    QTest::addColumn<const QMetaObject *>("meta");
    QTest::addColumn<QString>("name");
    QTest::newRow("manager state")
        << &KAVRA::BrowserManagerPrivate::staticMetaObject << "KAVRA::BrowserManagerPrivate";
    QTest::newRow("browser") << &KAVRA::KavraBrowser::staticMetaObject << "KAVRA::KavraBrowser";
    QTest::newRow("script object")
        << &KavraJavaScriptObject::staticMetaObject << "KavraJavaScriptObject";
    QTest::newRow("cookie jar") << &CookieJar::staticMetaObject << "CookieJar";
    QTest::newRow("cookie store") << &NetworkCookieJar::staticMetaObject << "NetworkCookieJar";
    QTest::newRow("inspector") << &InspectorBrowser::staticMetaObject << "InspectorBrowser";
}

void tst_MetaObjects::classNames()
{
    QFETCH(const QMetaObject *, meta);
    QFETCH(QString, name);
    QCOMPARE(QString::fromLatin1(meta->className()), name);
}

void tst_MetaObjects::browserSlotsInOrder()
{
    const QStringList expected { "slot executeInKavra(QString)(script)",
        "slot executeMediaAction(QString)(script)", "slot tester()()",
        "slot notifyOnDirty(QRect)(rect)", "slot invalidateRect(QRect)(rect)",
        "slot addRect(QRect)(rect)", "slot contentsChanged()()",
        "slot databaseQuotaExceeded(QWebFrame*,QString)(frame,databaseName)",
        "slot downloadRequested(QNetworkRequest)(request)", "slot frameCreated(QWebFrame*)(frame)",
        "slot geometryChangeRequested(QRect)(geom)", "slot linkClicked(QUrl)(url)",
        "slot linkHovered(QString,QString,QString)(link,title,textContent)",
        "slot loadFinished(bool)(ok)", "slot loadProgress(int)(progress)", "slot loadStarted()()",
        "slot menuBarVisibilityChangeRequested(bool)(visible)", "slot microFocusChanged()()",
        "slot printRequested(QWebFrame*)(frame)", "slot debugRepaintRequested(QRect)(dirtyRect)",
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
        "slot requestError()()", "slot sslErrors()()", "slot workaroundForPluginDrawingBug()()",
        "slot repaintCollectorChanged()()" };
    QCOMPARE(ownMethods(&KAVRA::KavraBrowser::staticMetaObject), expected);
    // Slots 0 to 5 are public, the others protected.
    const QMetaObject &meta = KAVRA::KavraBrowser::staticMetaObject;
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(meta.method(meta.methodOffset() + i).access(),
            i < 6 ? QMetaMethod::Public : QMetaMethod::Protected);
}

void tst_MetaObjects::scriptObjectMembers()
{
    QCOMPARE(ownMethods(&KavraJavaScriptObject::staticMetaObject),
        (QStringList { "signal executeInKavra(QString)(script)",
            "signal executeMediaAction(QString)(script)", "slot exec(QString)(script)",
            "slot exec2(QString)(script)" }));
}

void tst_MetaObjects::networkAccessManagerMembers()
{
    QCOMPARE(ownMethods(&NetworkAccessManager::staticMetaObject),
        (QStringList { "signal creatingRequest(QUrl)(url)", "signal onRequestError()()",
            "signal onSslErrors()()",
            "slot onSslErrors(QNetworkReply*,QList<QSslError>)(reply,errors)",
            "slot onReplyError(QNetworkReply::NetworkError)(code)",
            "slot onReplyProgress(qlonglong,qlonglong)(bytesReceived,bytesTotal)",
            "slot onReplyDone()()" }));
}

void tst_MetaObjects::cookieJarMembers()
{
    QCOMPARE(ownMethods(&CookieJar::staticMetaObject),
        (QStringList { "signal changed()()", "slot load()()", "slot save()()", "slot clear()()" }));
    QCOMPARE(NetworkCookieJar::staticMetaObject.methodCount(),
        QNetworkCookieJar::staticMetaObject.methodCount());
}

KAVRA_UNIT_TEST_MAIN(tst_MetaObjects)
#include "tst_metaobjects.moc"
