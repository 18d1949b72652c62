// Cookies as a host meets them: set by served pages, sent back to the
// server, managed through the browser's cookie operations, kept in the
// cookie file across manager restarts, and kept when several processes write
// one file, some of them killed while they do.
#include "HostHarness.h"
#include "TestServer.h"
#include "TlsTestServer.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QNetworkCookie>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

HttpResponse pageSetting(const QList<QByteArray> &setCookies)
{
    HttpResponse response = HttpResponse::html("<html><body>cookies</body></html>");
    for (const QByteArray &cookie : setCookies)
        response.headers.append(qMakePair(QByteArray("Set-Cookie"), cookie));
    return response;
}

QByteArray cookieHeaderOf(const TestServer &server, const QByteArray &path)
{
    const QList<HttpRequest> requests = server.requestsFor(path);
    return requests.isEmpty() ? QByteArray("<no request>")
                              : requests.last().headers.value("cookie");
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString sharedCookieFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::DataLocation)
        + QStringLiteral("/cookies");
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

const int WriterTimeoutMs = 60000;

bool readNode(QDataStream &in, QSet<QByteArray> &names)
{
    quint32 count = 0;
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QByteArray raw;
        in >> raw;
        const QList<QNetworkCookie> cookies = QNetworkCookie::parseCookies(raw);
        if (!cookies.isEmpty())
            names.insert(cookies.first().name());
    }
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString label;
        in >> label;
    }
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i)
        readNode(in, names);
    return in.status() == QDataStream::Ok;
}

// The names of the cookies in a cookie file, read as its format is written
// down: magic 174 and version 1, then the root node (its cookies' raw forms,
// its labels, its child nodes, each list after its count), and nothing more.
// False for anything else: a file cut short or half written.
bool namesInCookieFile(const QString &path, QSet<QByteArray> *names)
{
    QDataStream in(readFile(path));
    qint32 magic = 0;
    qint32 version = 0;
    in >> magic >> version;
    return magic == 174 && version == 1 && readNode(in, *names) && in.atEnd();
}

// One process of tests/current/host/helpers/cookie-writer.cpp and the lines it
// printed.
class Writer
{
public:
    Writer(const QStringList &arguments, const QString &dataHome)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(environment);
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QStringLiteral(KAVRA_COOKIE_WRITER), arguments);
    }
    ~Writer()
    {
        m_process.kill();
        m_process.waitForFinished(WriterTimeoutMs);
    }

    QProcess &process() { return m_process; }
    bool isReady() const { return m_ready; }
    // The number of the last save it reported.
    int saved() const { return m_saved; }

    // Until the writer printed the line that makes done() true.
    template <typename Done> bool waitFor(Done done)
    {
        for (;;) {
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line == "ready")
                    m_ready = true;
                else if (line.startsWith("saved "))
                    m_saved = line.mid(6).toInt();
            }
            if (done())
                return true;
            if (!m_process.waitForReadyRead(WriterTimeoutMs))
                return false;
        }
    }

    // Kills it; what it printed before it died still counts.
    bool kill()
    {
        m_process.kill();
        if (!m_process.waitForFinished(WriterTimeoutMs))
            return false;
        return waitFor([] { return true; });
    }

private:
    QProcess m_process;
    bool m_ready = false;
    int m_saved = 0;
};

} // namespace

class tst_Cookies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void repliesSetCookiesThatRequestsSendBack();
    void secureCookiesGoOnlyOverHttps();
    void cookieOperationsOnAServedPage();
    void nullNamesAndZeroBytes();
    void ownCookieFileIsKeptApart();
    void shutdownWritesTheFileWithoutSessionCookies();
    void concurrentWritersKeepEveryCookie_data();
    void concurrentWritersKeepEveryCookie();
    void killedWritersLoseNoSavedCookie();
};

void tst_Cookies::repliesSetCookiesThatRequestsSendBack()
{
    HostSession session;
    TestServer server;
    QVERIFY(server.start());
    server.route("/set",
        pageSetting({ "first=1; Path=/", "deep=2; Path=/docs", "other=3; Domain=other.example" }));
    server.route("/check", HttpResponse::html("<html></html>"));
    server.route("/docs/page", HttpResponse::html("<html></html>"));
    IKavraBrowser *browser = session.createBrowser();
    browser->ClearCookies();
    QVERIFY(loadAndWait(session, browser, server.url("/set").toStdString()));
    QVERIFY(loadAndWait(session, browser, server.url("/check").toStdString()));
    QCOMPARE(cookieHeaderOf(server, "/check"), QByteArray("first=1"));
    QVERIFY(loadAndWait(session, browser, server.url("/docs/page").toStdString()));
    QCOMPARE(cookieHeaderOf(server, "/docs/page"), QByteArray("deep=2; first=1"));
    QCOMPARE(browser->GetCookies(), (Pairs { { "deep", "2" }, { "first", "1" } }));

    // A cookie that a page script sets goes the same way.
    browser->ExecuteJavaScript("document.cookie = \"script=4; path=/\"");
    QVERIFY(loadAndWait(session, browser, server.url("/check").toStdString()));
    QCOMPARE(cookieHeaderOf(server, "/check"), QByteArray("first=1; script=4"));
}

void tst_Cookies::secureCookiesGoOnlyOverHttps()
{
    HostSession session;
    TestServer plain;
    TlsTestServer tls;
    QVERIFY(plain.start());
    QVERIFY2(tls.start(), "openssl could not make a certificate, or TLS is unavailable");
    tls.route("/set", pageSetting({ "sec=1; Secure; Path=/", "open=1; Path=/" }));
    tls.route("/check", HttpResponse::html("<html></html>"));
    plain.route("/check", HttpResponse::html("<html></html>"));
    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = original;
    trusting.addCaCertificate(tls.certificate());
    QSslConfiguration::setDefaultConfiguration(trusting);

    IKavraBrowser *browser = session.createBrowser();
    browser->ClearCookies();
    const bool loaded = loadAndWait(session, browser, tls.url("/set").toStdString())
        && loadAndWait(session, browser, tls.url("/check").toStdString());
    const std::string overHttps = browser->GetCookie("sec");
    // Same host, another port, no TLS.
    const bool loadedPlain = loadAndWait(session, browser, plain.url("/check").toStdString());
    QSslConfiguration::setDefaultConfiguration(original);

    QVERIFY(loaded && loadedPlain);
    QCOMPARE(cookieHeaderOf(tls, "/check"), QByteArray("sec=1; open=1"));
    QCOMPARE(overHttps, std::string("1"));
    QCOMPARE(cookieHeaderOf(plain, "/check"), QByteArray("open=1"));
    QCOMPARE(browser->GetCookies(), (Pairs { { "open", "1" } }));
}

void tst_Cookies::cookieOperationsOnAServedPage()
{
    HostSession session;
    TestServer server;
    QVERIFY(server.start());
    server.route("/docs/x", pageSetting({ "dup=root; Path=/", "dup=deep; Path=/docs" }));
    server.route("/check", HttpResponse::html("<html></html>"));

    IKavraBrowser *browser = session.createBrowser();
    browser->ClearCookies();
    QVERIFY(browser->GetCookies().empty()); // no page yet
    QVERIFY(!browser->DeleteCookie("dup"));

    QVERIFY(loadAndWait(session, browser, server.url("/docs/x").toStdString()));
    // Longest path first.
    QCOMPARE(browser->GetCookie("dup"), std::string("deep"));

    QCOMPARE(browser->SetCookie(".127.0.0.1", "id", "1", -1), false);
    QCOMPARE(browser->GetCookie("id"), std::string("1"));
    QCOMPARE(browser->SetCookie("http://127.0.0.1/", "kept", "yes", 3600), false);
    QVERIFY(loadAndWait(session, browser, server.url("/check").toStdString()));
    QCOMPARE(cookieHeaderOf(server, "/check"), QByteArray("dup=root; id=1; kept=yes"));

    QVERIFY(!browser->DeleteCookie("missing"));
    QCOMPARE(browser->GetCookies().size(), size_t(3));
    QVERIFY(browser->DeleteCookie("id"));
    QCOMPARE(browser->GetCookie("id"), std::string());
    QCOMPARE(browser->GetCookies(), (Pairs { { "dup", "root" }, { "kept", "yes" } }));

    // Zero seconds: expired as soon as it is set, so it deletes its namesake.
    browser->SetCookie("127.0.0.1", "kept", "again", 0);
    QVERIFY(browser->GetCookie("kept") != "yes");
    QTRY_COMPARE(browser->GetCookie("kept"), std::string());
    // Another host's cookie is not the page's.
    browser->SetCookie("elsewhere.example", "foreign", "1", -1);
    QCOMPARE(browser->GetCookie("foreign"), std::string());

    browser->ClearCookies();
    QVERIFY(browser->GetCookies().empty());
    QVERIFY(loadAndWait(session, browser, server.url("/check").toStdString()));
    QCOMPARE(cookieHeaderOf(server, "/check"), QByteArray());
}

void tst_Cookies::nullNamesAndZeroBytes()
{
    HostSession session;
    TestServer server;
    QVERIFY(server.start());
    server.route("/", HttpResponse::html("<html></html>"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("own.cookies"));
    QVERIFY(QFile::copy(QString::fromStdString(dataPath("cookies/zero-bytes.cookies")), file));
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    IKavraBrowser *browser = session.manager().CreateBrowser();
    browser->Init(640, 480, file.toLocal8Bit().constData(), nullptr, false, 0);
    QVERIFY(loadAndWait(session, browser, server.url("/").toStdString()));

    // The stored name is na\0me: matched and listed up to its zero byte; the
    // value comes whole.
    const std::string value("va\0lue", 6);
    QCOMPARE(browser->GetCookie("na"), value);
    QCOMPARE(
        browser->GetCookies(), (Pairs { { "plain", "1" }, { "na", value }, { "session", "yes" } }));

    QVERIFY(!browser->DeleteCookie(nullptr));
    browser->SetCookie("127.0.0.1", "", "nameless", -1);
    QCOMPARE(browser->GetCookie(nullptr), std::string("nameless"));
    QCOMPARE(browser->GetCookie(""), std::string("nameless"));
    QVERIFY(browser->DeleteCookie(nullptr));
    QCOMPARE(browser->GetCookie(nullptr), std::string());
    session.manager().DestroyBrowser(browser, true);
}

void tst_Cookies::ownCookieFileIsKeptApart()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("own.cookies"));
    {
        HostSession session;
        TestServer server;
        QVERIFY(server.start());
        server.route("/own", pageSetting({ "own=1; Max-Age=3600" }));
        server.route("/shared", pageSetting({ "shared=1; Max-Age=3600" }));
        IKavraBrowser *shared = session.createBrowser();
        shared->ClearCookies();
        IKavraBrowser *own = session.manager().CreateBrowser();
        own->Init(640, 480, file.toLocal8Bit().constData(), nullptr, false, 0);

        QVERIFY(loadAndWait(session, own, server.url("/own").toStdString()));
        QVERIFY(loadAndWait(session, shared, server.url("/shared").toStdString()));
        QCOMPARE(own->GetCookies(), (Pairs { { "own", "1" } }));
        QCOMPARE(shared->GetCookies(), (Pairs { { "shared", "1" } }));
        QCOMPARE(cookieHeaderOf(server, "/shared"), QByteArray());

        // Its jar goes, and is saved, with the browser.
        session.manager().DestroyBrowser(own, true);
        const QByteArray ownFile = readFile(file);
        QVERIFY(ownFile.contains("own=1"));
        QVERIFY(!ownFile.contains("shared=1"));
        QCOMPARE(
            QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }
    const QByteArray sharedFile = readFile(sharedCookieFile());
    QVERIFY(sharedFile.contains("shared=1"));
    QVERIFY(!sharedFile.contains("own=1"));
}

void tst_Cookies::shutdownWritesTheFileWithoutSessionCookies()
{
    // The server outlives the first manager; the application object, which
    // it needs, stays alive after a shutdown.
    std::unique_ptr<TestServer> server;
    QString file;
    {
        HostSession session;
        file = sharedCookieFile();
        server.reset(new TestServer);
        QVERIFY(server->start());
        server->route("/set", pageSetting({ "survivor=1; Max-Age=3600", "session=1" }));
        server->route("/check", HttpResponse::html("<html></html>"));
        IKavraBrowser *browser = session.createBrowser();
        browser->ClearCookies();
        QVERIFY(loadAndWait(session, browser, server->url("/set").toStdString()));
        // The timed save writes session cookies too; shutting down drops them.
        QVERIFY(session.pumpUntil([&] { return readFile(file).contains("session=1"); }, 15000));
        QVERIFY(readFile(file).contains("survivor=1"));
    }
    const QByteArray written = readFile(file);
    QVERIFY(written.startsWith(QByteArray::fromHex("000000ae00000001")));
    QVERIFY(written.contains("survivor=1"));
    QVERIFY(!written.contains("session=1"));
    QCOMPARE(
        QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    // A new manager reads them back.
    HostSession restarted;
    IKavraBrowser *browser = restarted.createBrowser();
    QVERIFY(loadAndWait(restarted, browser, server->url("/check").toStdString()));
    QCOMPARE(browser->GetCookies(), (Pairs { { "survivor", "1" } }));
    QCOMPARE(cookieHeaderOf(*server, "/check"), QByteArray("survivor=1"));
}

void tst_Cookies::concurrentWritersKeepEveryCookie_data()
{
    QTest::addColumn<int>("writers");
    QTest::newRow("2 writers") << 2;
    QTest::newRow("4 writers") << 4;
    QTest::newRow("8 writers") << 8;
}

// Processes over one profile, as a media centre runs its user interface and
// its background applications, each with the manager's shared jar.
void tst_Cookies::concurrentWritersKeepEveryCookie()
{
    QFETCH(int, writers);
    const int cookiesEach = 50;
    QTemporaryDir profile;
    std::vector<std::unique_ptr<Writer>> running;
    for (int i = 0; i < writers; ++i) {
        running.push_back(std::make_unique<Writer>(
            QStringList { QStringLiteral("shared"), QStringLiteral("w%1").arg(i),
                QString::number(cookiesEach) },
            profile.path()));
    }
    // Every one has read the file, and none has written it yet: where the
    // last save used to win.
    for (const std::unique_ptr<Writer> &writer : running)
        QVERIFY(writer->waitFor([&] { return writer->isReady(); }));
    for (const std::unique_ptr<Writer> &writer : running) {
        writer->process().write("go\n");
        writer->process().closeWriteChannel();
    }
    for (const std::unique_ptr<Writer> &writer : running) {
        QVERIFY(writer->process().waitForFinished(WriterTimeoutMs));
        QCOMPARE(writer->process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer->process().exitCode(), 0);
    }

    const QString file = profile.path() + QStringLiteral("/KavraBrowser/cookies");
    QSet<QByteArray> names;
    QVERIFY(namesInCookieFile(file, &names));
    QCOMPARE(names.size(), writers * cookiesEach);
    for (int i = 0; i < writers; ++i) {
        for (int c = 0; c < cookiesEach; ++c)
            QVERIFY(names.contains(QStringLiteral("w%1c%2").arg(i).arg(c).toLatin1()));
    }
    QVERIFY(QFile::exists(file + QStringLiteral(".lock")));
    QCOMPARE(QFile::permissions(file + QStringLiteral(".lock"))
            & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
        QFile::Permissions());
}

// Writers killed at any moment, two at a time over one file, the second
// killed after it saved past the first one's death: the file is always
// whole, holds every cookie any writer reported saved, and a writer killed
// while it held the lock leaves nobody waiting for it.
void tst_Cookies::killedWritersLoseNoSavedCookie()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("shared.cookies"));
    QRandomGenerator random(21);
    QSet<QByteArray> saved;
    const auto noteSaved = [&](const QString &prefix, int count) {
        for (int n = 1; n <= count; ++n)
            saved.insert(QStringLiteral("%1c%2").arg(prefix).arg(n).toLatin1());
    };
    int kills = 0;
    for (int round = 0; round < 20; ++round) {
        const QString victimPrefix = QStringLiteral("r%1v").arg(round);
        const QString partnerPrefix = QStringLiteral("r%1p").arg(round);
        Writer victim({ QStringLiteral("churn"), file, victimPrefix }, dir.path());
        Writer partner({ QStringLiteral("churn"), file, partnerPrefix }, dir.path());

        // A few saves in, the kill lands wherever the next one is.
        const int victimSaves = 1 + int(random.bounded(4));
        QVERIFY(victim.waitFor([&] { return victim.saved() >= victimSaves; }));
        QVERIFY(victim.kill());
        ++kills;
        const int partnerBefore = partner.saved();
        QVERIFY(partner.waitFor([&] { return partner.saved() > partnerBefore; }));
        QVERIFY(partner.kill());
        ++kills;
        noteSaved(victimPrefix, victim.saved());
        noteSaved(partnerPrefix, partner.saved());

        QSet<QByteArray> names;
        QVERIFY2(
            namesInCookieFile(file, &names), qPrintable(QStringLiteral("round %1").arg(round)));
        for (const QByteArray &name : qAsConst(saved))
            QVERIFY2(names.contains(name), name.constData());
    }
    QCOMPARE(kills, 40);
}

KAVRA_HOST_TEST_MAIN(tst_Cookies)
#include "tst_cookies.moc"
