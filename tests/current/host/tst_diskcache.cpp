// Disk caches named by the host, shared by directory.
#include "HostHarness.h"
#include "RecordingListener.h"
#include "TestServer.h"

#include <Kavra.h>

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

// A cacheable page whose body counts how often the server was asked.
void serveCacheable(TestServer &server, int &served)
{
    server.route("/cached", [&served](const HttpRequest &) {
        ++served;
        HttpResponse response
            = HttpResponse::html("<title>served " + QByteArray::number(served) + "</title>");
        response.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=3600")));
        return response;
    });
}

int filesUnder(const QString &path)
{
    int files = 0;
    QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++files;
    }
    return files;
}

} // namespace

class tst_DiskCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void browsersNamingOneDirectoryShareTheCache();
    void clearCacheEmptiesTheSharedCache();
    void emptyDirectoryWarnsForEveryRequest();
    void withoutCacheNoWarning();
};

void tst_DiskCache::browsersNamingOneDirectoryShareTheCache()
{
    HostSession session;
    TestServer server;
    QVERIFY(server.start());
    int served = 0;
    serveCacheable(server, served);
    QTemporaryDir dir;
    const std::string directory = dir.path().toStdString();
    IKavraBrowser *first = session.createBrowser(100, 100, false);
    IKavraBrowser *second = session.createBrowser(100, 100, false);
    first->SetCacheDirectory(directory.c_str(), 10);
    second->SetCacheDirectory(directory.c_str(), 10);
    const std::string url = server.url("/cached").toStdString();
    QVERIFY(loadAndWait(session, first, url));
    QVERIFY(filesUnder(dir.path()) > 0);
    // The second browser's first visit is answered from the shared cache.
    QVERIFY(loadAndWait(session, second, url));
    QCOMPARE(served, 1);
    QCOMPARE(second->GetTitle(), std::string("served 1"));
}

void tst_DiskCache::clearCacheEmptiesTheSharedCache()
{
    HostSession session;
    TestServer server;
    QVERIFY(server.start());
    int served = 0;
    serveCacheable(server, served);
    QTemporaryDir dir;
    IKavraBrowser *first = session.createBrowser(100, 100, false);
    IKavraBrowser *second = session.createBrowser(100, 100, false);
    first->SetCacheDirectory(dir.path().toUtf8().constData(), -1);
    second->SetCacheDirectory(dir.path().toUtf8().constData(), -1);
    const std::string url = server.url("/cached").toStdString();
    QVERIFY(loadAndWait(session, first, url));
    first->ClearCache();
    QVERIFY(loadAndWait(session, second, url));
    QCOMPARE(served, 2);
}

void tst_DiskCache::emptyDirectoryWarnsForEveryRequest()
{
    HostSession session;
    TestServer server;
    QVERIFY(server.start());
    server.route("/page", HttpResponse::html("<title>page</title>"));
    IKavraBrowser *browser = session.createBrowser(100, 100, false);
    browser->SetCacheDirectory("", 5);
    const QByteArray url = server.url("/page");
    QTest::ignoreMessage(QtWarningMsg,
        "KavraBrowser::creatingRequest() cannot use cache because cache directory is empty");
    QTest::ignoreMessage(
        QtWarningMsg, QByteArray("   when trying to load \"" + url + "\"").constData());
    QVERIFY(loadAndWait(session, browser, url.toStdString()));
    QCOMPARE(browser->GetTitle(), std::string("page"));
}

void tst_DiskCache::withoutCacheNoWarning()
{
    HostSession session;
    TestServer server;
    QVERIFY(server.start());
    server.route("/page", HttpResponse::html("<title>page</title>"));
    IKavraBrowser *browser = session.createBrowser(100, 100, false);
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { warnings << message; });
    const bool loaded = loadAndWait(session, browser, server.url("/page").toStdString());
    qInstallMessageHandler(previous);
    QVERIFY(loaded);
    QVERIFY2(warnings.filter(QStringLiteral("cannot use cache")).isEmpty(),
        qPrintable(warnings.join('\n')));
}

KAVRA_HOST_TEST_MAIN(tst_DiskCache)
#include "tst_diskcache.moc"
