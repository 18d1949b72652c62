#include "engines/qtwebkit/FrameAdditions.h"
#include "engines/qtwebkit/PluginDetector.h"

#include "UnitTestMain.h"

#include <QSignalSpy>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>

using namespace KAVRA;

namespace {

const QString Claimed = QStringLiteral("application/x-kavra-plugin");

// The detector is driven by hand here, on elements of a type the engine
// itself never hands to a plugin, so only these calls create instances.
struct DetectorPage
{
    DetectorPage()
        : detector(new PluginDetector(&page))
        , spy(FrameAdditions::of(page.mainFrame()), &FrameAdditions::pluginCreated)
    {
        page.mainFrame()->setHtml(QStringLiteral("<body></body>"));
    }

    QObject *create(const QString &src)
    {
        return detector->create(Claimed, QUrl(src),
            { QStringLiteral("type"), QStringLiteral("src") },
            { QStringLiteral("text/x-inert"), src });
    }
    void addEmbed(const QString &src)
    {
        page.mainFrame()->evaluateJavaScript(QStringLiteral(
            "var e = document.createElement('embed'); e.type = 'text/x-inert'; e.src = '%1';"
            " document.body.appendChild(e);")
                                                 .arg(src));
    }
    QWebElement announcedElement(int i) const { return spy.at(i).at(0).value<QWebElement>(); }
    void *announcedHandle(int i) const { return spy.at(i).at(1).value<void *>(); }

    QWebPage page;
    PluginDetector *detector;
    QSignalSpy spy;
};

} // namespace

class tst_PluginDetector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsTheClaimedTypes();
    void unclaimedTypesGetNothing();
    void foundElementIsAnnouncedAtOnce();
    void lateElementIsAnnouncedAtTheNextPass();
    void missingElementIsNeverAnnounced();
    void destroyedInstanceFreesItsElement();
    void objectParamsWinOverAttributes();
    void typedByTheirFileOnly_data();
    void typedByTheirFileOnly();
};

void tst_PluginDetector::listsTheClaimedTypes()
{
    QWebPage page;
    PluginDetector detector(&page);
    QStringList listed;
    for (const QWebPluginFactory::Plugin &plugin : detector.plugins()) {
        for (const QWebPluginFactory::MimeType &type : plugin.mimeTypes)
            listed << type.name;
    }
    QCOMPARE(listed, PluginDetector::mimeTypes());
    QVERIFY(listed.contains(QStringLiteral("application/x-shockwave-flash")));
    QVERIFY(listed.contains(Claimed));
}

void tst_PluginDetector::unclaimedTypesGetNothing()
{
    DetectorPage page;
    page.addEmbed(QStringLiteral("a.bin"));
    QVERIFY(!page.detector->create(QStringLiteral("application/pdf"), QUrl(),
        { QStringLiteral("type"), QStringLiteral("src") },
        { QStringLiteral("text/x-inert"), QStringLiteral("a.bin") }));
    QCoreApplication::processEvents();
    QCOMPARE(page.spy.count(), 0);
    // Types compare without regard to case.
    QVERIFY(page.detector->create(QStringLiteral("Application/X-Kavra-Plugin"), QUrl(),
        { QStringLiteral("type"), QStringLiteral("src") },
        { QStringLiteral("text/x-inert"), QStringLiteral("a.bin") }));
    QCOMPARE(page.spy.count(), 1);
}

void tst_PluginDetector::foundElementIsAnnouncedAtOnce()
{
    DetectorPage page;
    page.addEmbed(QStringLiteral("a.swf"));
    page.addEmbed(QStringLiteral("b.swf"));
    QObject *handle = page.create(QStringLiteral("b.swf"));
    QVERIFY(qobject_cast<QWidget *>(handle));
    QCOMPARE(page.spy.count(), 1);
    QCOMPARE(page.announcedElement(0).attribute(QStringLiteral("src")), QStringLiteral("b.swf"));
    QCOMPARE(page.announcedHandle(0), static_cast<void *>(handle));
    delete handle;
}

void tst_PluginDetector::lateElementIsAnnouncedAtTheNextPass()
{
    DetectorPage page;
    QObject *handle = page.create(QStringLiteral("late.swf"));
    QCOMPARE(page.spy.count(), 0);
    page.addEmbed(QStringLiteral("late.swf"));
    QTRY_COMPARE(page.spy.count(), 1);
    QCOMPARE(page.announcedHandle(0), static_cast<void *>(handle));
    QCOMPARE(page.announcedElement(0).attribute(QStringLiteral("src")), QStringLiteral("late.swf"));
    delete handle;
}

void tst_PluginDetector::missingElementIsNeverAnnounced()
{
    DetectorPage page;
    QObject *handle = page.create(QStringLiteral("never.swf"));
    QObject *gone = page.create(QStringLiteral("gone.swf"));
    // An instance the engine dropped before the next pass is not announced,
    // even when its element turns up.
    delete gone;
    page.addEmbed(QStringLiteral("gone.swf"));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    page.addEmbed(QStringLiteral("never.swf"));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(page.spy.count(), 0);
    delete handle;
}

void tst_PluginDetector::destroyedInstanceFreesItsElement()
{
    DetectorPage page;
    page.addEmbed(QStringLiteral("one.swf"));
    QObject *first = page.create(QStringLiteral("one.swf"));
    QCOMPARE(page.spy.count(), 1);
    // A second instance for the same attributes finds the element taken.
    QObject *second = page.create(QStringLiteral("one.swf"));
    QCOMPARE(page.spy.count(), 1);
    delete first;
    QObject *third = page.create(QStringLiteral("one.swf"));
    QCOMPARE(page.spy.count(), 2);
    QCOMPARE(page.announcedElement(1), page.announcedElement(0));
    delete second;
    delete third;
}

void tst_PluginDetector::objectParamsWinOverAttributes()
{
    DetectorPage page;
    page.page.mainFrame()->setHtml(
        QStringLiteral("<object id='o' type='text/x-inert' data='clip.swf'>"
                       "<param name='movie' value='clip.swf'><param name='type' "
                       "value='video/quicktime'></object>"));
    // What the engine passes for that object: its params, then the
    // attributes no param named.
    QObject *handle = page.detector->create(Claimed, QUrl(),
        { QStringLiteral("movie"), QStringLiteral("type"), QStringLiteral("id"),
            QStringLiteral("data") },
        { QStringLiteral("clip.swf"), QStringLiteral("video/quicktime"), QStringLiteral("o"),
            QStringLiteral("clip.swf") });
    QCOMPARE(page.spy.count(), 1);
    QCOMPARE(page.announcedElement(0).attribute(QStringLiteral("id")), QStringLiteral("o"));
    delete handle;
}

void tst_PluginDetector::typedByTheirFileOnly_data()
{
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("claimed");
    QTest::newRow("swf") << QString() << "http://a.test/movie.swf"
                         << "application/x-shockwave-flash";
    QTest::newRow("swf-query") << QString() << "http://a.test/m.SWF?x=1"
                               << "application/x-shockwave-flash";
    QTest::newRow("spl") << QString() << "http://a.test/a.spl"
                         << "application/futuresplash";
    QTest::newRow("asf") << QString() << "http://a.test/b.asf"
                         << "video/x-ms-asf";
    QTest::newRow("asx") << QString() << "http://a.test/c.asx"
                         << "video/x-ms-asf";
    QTest::newRow("mov") << QString() << "http://a.test/d.mov"
                         << "video/quicktime";
    QTest::newRow("qt-from-the-database") << QString() << "http://a.test/d.qt"
                                          << "video/quicktime";
    QTest::newRow("wmv-unclaimed") << QString() << "http://a.test/g.wmv" << QString();
    QTest::newRow("no-extension") << QString() << "http://a.test/movie" << QString();
    QTest::newRow("database-name-typed") << "application/vnd.adobe.flash.movie"
                                         << "http://a.test/x.bin"
                                         << "application/vnd.adobe.flash.movie";
    QTest::newRow("type-wins-over-file") << "application/pdf"
                                         << "http://a.test/movie.swf" << QString();
}

void tst_PluginDetector::typedByTheirFileOnly()
{
    QFETCH(QString, mimeType);
    QFETCH(QString, url);
    QFETCH(QString, claimed);
    QCOMPARE(PluginDetector::claimedType(mimeType, QUrl(url)), claimed);
}

KAVRA_UNIT_TEST_MAIN(tst_PluginDetector)
#include "tst_plugindetector.moc"
