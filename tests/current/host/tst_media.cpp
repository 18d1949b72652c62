// Media as a host meets it: clips of the formats pages use play into the
// surface, picture after picture, with no sound device; an HLS stream plays
// too. Shutdown returns whatever state a page's media is in (a stream
// playing, one whose server stalled in the middle of the file, an HLS
// stream) and the host's process ends: each such host runs in a process of
// its own, this program started again with --media-session. The clips are
// made by GStreamer's encoders when the test starts, each 2 s at 25
// pictures a second with a moving ball and a time overlay.
#include "HostHarness.h"
#include "RecordingListener.h"
#include "TestServer.h"

#include <Kavra.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <memory>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

const char SessionFlag[] = "--media-session";
const int ClipWidth = 160;
const int ClipHeight = 120;

const char Source[] = "videotestsrc pattern=ball num-buffers=50 ! "
                      "video/x-raw,width=160,height=120,framerate=25/1 ! timeoverlay ! ";
// A second of tone, for the clips with sound: the host has no sound device.
const char Tone[] = "audiotestsrc num-buffers=44 ! audioconvert ! ";

struct Clip
{
    const char *file;
    QString pipeline;
};

// gst-launch-1.0 descriptions writing each clip (relative paths: the
// process runs in the clips' folder).
QList<Clip> clips()
{
    const QString video = QLatin1String(Source);
    const QString tone = QLatin1String(Tone);
    return {
        { "vp9.webm", video + "vp9enc deadline=1 ! webmmux ! filesink location=vp9.webm" },
        { "vp8-vorbis.webm",
            video + "vp8enc deadline=1 ! webmmux name=mux ! filesink location=vp8-vorbis.webm "
                + tone + "vorbisenc ! mux." },
        { "h264-aac.mp4",
            video
                + "x264enc speed-preset=ultrafast ! video/x-h264,profile=baseline ! "
                  "mp4mux name=mux faststart=true ! filesink location=h264-aac.mp4 "
                + tone + "avenc_aac ! mux." },
        { "theora.ogv", video + "theoraenc ! oggmux ! filesink location=theora.ogv" },
        { "hls/index.m3u8",
            video
                + "x264enc speed-preset=ultrafast key-int-max=25 ! h264parse ! mpegtsmux ! "
                  "hlssink location=hls/segment%03d.ts playlist-location=hls/index.m3u8 "
                  "target-duration=1 max-files=0 playlist-length=0" },
    };
}

// Writes every clip into folder; the failures' messages, empty when all
// were made.
QString makeClips(const QString &folder)
{
    QString failures;
    QDir(folder).mkpath(QStringLiteral("hls"));
    for (const Clip &clip : clips()) {
        QProcess encoder;
        encoder.setWorkingDirectory(folder);
        encoder.setProcessChannelMode(QProcess::MergedChannels);
        encoder.start(QStringLiteral("gst-launch-1.0"),
            QStringList { QStringLiteral("-q") } + QProcess::splitCommand(clip.pipeline));
        if (!encoder.waitForFinished(60000) || encoder.exitCode() != 0
            || !QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(clip.file)))
            failures += QStringLiteral("%1: %2 %3\n")
                            .arg(QLatin1String(clip.file), encoder.errorString(),
                                QString::fromLocal8Bit(encoder.readAll()));
    }
    return failures;
}

QByteArray contentType(const QString &file)
{
    if (file.endsWith(QLatin1String(".webm")))
        return "video/webm";
    if (file.endsWith(QLatin1String(".mp4")))
        return "video/mp4";
    if (file.endsWith(QLatin1String(".ogv")))
        return "video/ogg";
    if (file.endsWith(QLatin1String(".m3u8")))
        return "application/vnd.apple.mpegurl";
    if (file.endsWith(QLatin1String(".ts")))
        return "video/mp2t";
    return "application/octet-stream";
}

// A file of the clips' folder, with the byte ranges the engine asks for.
HttpResponse serveFile(const QString &folder, const HttpRequest &request)
{
    const QString name = QString::fromUtf8(request.path.split('?').first().mid(1));
    QFile file(folder + QLatin1Char('/') + name);
    if (name.contains(QLatin1String("..")) || !file.open(QIODevice::ReadOnly))
        return HttpResponse::notFound();
    HttpResponse response;
    response.contentType = contentType(name);
    response.body = file.readAll();
    const auto header = [&response](const QByteArray &name, const QByteArray &value) {
        response.headers.append(qMakePair(name, value));
    };
    header("Accept-Ranges", "bytes");
    const QByteArray range = request.headers.value("range");
    if (range.startsWith("bytes=")) {
        const QList<QByteArray> bounds = range.mid(6).split('-');
        const qint64 size = response.body.size();
        const qint64 first = bounds.value(0).toLongLong();
        const qint64 last
            = bounds.value(1).isEmpty() ? size - 1 : qMin(bounds.value(1).toLongLong(), size - 1);
        if (first >= size || last < first) {
            response.status = 416;
            response.body.clear();
            header("Content-Range", "bytes */" + QByteArray::number(size));
            return response;
        }
        response.status = 206;
        header("Content-Range",
            "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/'
                + QByteArray::number(size));
        response.body = response.body.mid(first, last - first + 1);
    }
    return response;
}

// The clips served by one loopback server, and a page that shows a video of
// the clips it is given (/page?CLIP,CLIP..., one source element each, of
// the type of its file name) at the surface's corner at their size, naming
// what the element did in the title: "stalled" (no data for a while),
// "metadata", "playing", "error N", or
// "error no source" when its last source failed too.
void serveClips(TestServer &server, const QString &folder)
{
    for (const Clip &clip : clips()) {
        const QByteArray path = QByteArray("/") + clip.file;
        server.route(
            path, [folder](const HttpRequest &request) { return serveFile(folder, request); });
    }
    const QDir segments(folder + QStringLiteral("/hls"));
    for (const QString &segment : segments.entryList({ QStringLiteral("*.ts") }))
        server.route("/hls/" + segment.toUtf8(),
            [folder](const HttpRequest &request) { return serveFile(folder, request); });
    server.route("/page", [](const HttpRequest &request) {
        QByteArray sources;
        const QByteArray query = request.path.mid(request.path.indexOf('?') + 1);
        for (const QByteArray &clip : query.split(','))
            sources += "<source src='" + clip + "' type='" + contentType(QString::fromUtf8(clip))
                + "'>";
        return HttpResponse::html("<body style='margin:0;background:#000'>"
                                  "<video id=v muted autoplay loop "
                                  "style='position:absolute;left:0;top:0;width:160px;height:120px'>"
            + sources
            + "</video><script>var v = document.getElementById('v');"
              "v.addEventListener('stalled', function() {"
              "  if (!document.title) document.title = 'stalled'; });"
              "v.addEventListener('loadedmetadata', function() {"
              "  if (!document.title || document.title == 'stalled') document.title = 'metadata'; "
              "});"
              "v.addEventListener('playing', function() { document.title = 'playing'; });"
              "v.addEventListener('error', function(event) {"
              "  if (v.error) document.title = 'error ' + v.error.code;"
              "  else if (event.target == v.lastElementChild) document.title = 'error no source';"
              "}, true);"
              "</script></body>");
    });
    server.route("/types", [](const HttpRequest &request) {
        const QByteArray type
            = QByteArray::fromPercentEncoding(request.path.mid(request.path.indexOf('?') + 1));
        return HttpResponse::html("<script>document.title = '[' + "
                                  "document.createElement('video').canPlayType('"
            + type + "') + ']';</script>");
    });
}

// The last title the listener heard, empty before any.
std::string lastTitle(const RecordingListener &listener)
{
    const std::string prefix = "OnTitleChanged(";
    for (auto call = listener.calls.rbegin(); call != listener.calls.rend(); ++call) {
        if (call->compare(0, prefix.size(), prefix) == 0)
            return call->substr(prefix.size(), call->size() - prefix.size() - 1);
    }
    return std::string();
}

// The video's rectangle of the surface.
QByteArray videoPixels(IKavraBrowser *browser)
{
    const unsigned char *data = browser->GetSurfaceData();
    int width = 0, height = 0;
    browser->GetSurfaceSize(&width, &height);
    if (!data || width < ClipWidth || height < ClipHeight)
        return QByteArray();
    QByteArray pixels;
    for (int y = 0; y < ClipHeight; ++y)
        pixels.append(
            reinterpret_cast<const char *>(data + y * browser->GetSurfaceStride()), ClipWidth * 4);
    return pixels;
}

// What a --media-session process does: a host that shows the clip's page,
// waits for its media to reach the scenario's state, calls Shutdown from
// its loop, and returns from main. Prints "shut down" once Shutdown and
// RunEventLoop have returned.
int mediaSession(int argc, char **argv)
{
    if (argc < 5)
        return 2;
    const QByteArray scenario = argv[2];
    const bool immediate = qstrcmp(argv[3], "1") == 0;
    const QString folder = QString::fromLocal8Bit(argv[4]);
    hostArgc() = 1;
    hostArgv() = argv;

    BrowserManager manager;
    manager.Initialize(hostArgc(), hostArgv());
    TestServer server;
    if (!server.start())
        return 3;
    serveClips(server, folder);
    // Headers, a third of the file, then nothing on an open connection.
    server.route("/stalled.webm", [folder](const HttpRequest &) {
        QFile file(folder + QStringLiteral("/vp9.webm"));
        file.open(QIODevice::ReadOnly);
        HttpResponse response;
        response.contentType = "video/webm";
        response.body = file.readAll();
        response.contentLength = response.body.size();
        response.body.truncate(response.body.size() / 3);
        return response;
    });

    IKavraBrowser *browser = manager.CreateBrowser();
    if (!browser)
        return 4;
    browser->Init(320, 240, nullptr, nullptr, true, 0);
    RecordingListener listener;
    browser->AddListener(&listener);
    const QByteArray clip = scenario == "hls" ? "/hls/index.m3u8"
        : scenario == "stalled"               ? "/stalled.webm"
                                              : "/vp9.webm";
    browser->LoadURL(str(server.url("/page?" + clip)).c_str());

    // The state to shut down in: the stalled stream once the element, with
    // the part that arrived, noticed that no more does; the HLS one once the
    // element gave it up; the playing one once it plays.
    auto reached = [&] {
        const std::string title = lastTitle(listener);
        if (scenario == "stalled")
            return server.bodyBytesSent("/stalled.webm") > 0 && title == "stalled";
        return title == (scenario == "hls" ? "error no source" : "playing");
    };
    QTimer poll;
    QElapsedTimer waiting;
    waiting.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (reached() || waiting.elapsed() > 15000) {
            poll.stop();
            manager.Shutdown(immediate);
        }
    });
    poll.start(5);
    manager.RunEventLoop();
    std::printf("title %s\n", lastTitle(listener).c_str());
    std::printf("shut down\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

class tst_Media : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void clipPlaysIntoTheSurface_data();
    void clipPlaysIntoTheSurface();
    void canPlayTypeAnswers_data();
    void canPlayTypeAnswers();
    void shutdownEndsTheProcess_data();
    void shutdownEndsTheProcess();

private:
    QTemporaryDir m_clips;
};

void tst_Media::initTestCase()
{
    QVERIFY(m_clips.isValid());
    const QString failures = makeClips(m_clips.path());
    QVERIFY2(failures.isEmpty(), qPrintable(failures));
}

void tst_Media::clipPlaysIntoTheSurface_data()
{
    QTest::addColumn<QByteArray>("clip");
    QTest::newRow("VP9 WebM") << QByteArray("/vp9.webm");
    QTest::newRow("VP8 and Vorbis WebM") << QByteArray("/vp8-vorbis.webm");
    QTest::newRow("H.264 and AAC MP4") << QByteArray("/h264-aac.mp4");
    QTest::newRow("Theora Ogg") << QByteArray("/theora.ogv");
    // The engine plays no HLS: a page that offers it first plays what it
    // offers next.
    QTest::newRow("HLS, then H.264 MP4") << QByteArray("/hls/index.m3u8,/h264-aac.mp4");
}

void tst_Media::clipPlaysIntoTheSurface()
{
    QFETCH(QByteArray, clip);

    HostSession session;
    TestServer server;
    QVERIFY(server.start());
    serveClips(server, m_clips.path());
    IKavraBrowser *browser = session.createBrowser(320, 240);
    RecordingListener listener;
    browser->AddListener(&listener);
    QSet<QByteArray> pictures;
    listener.onCall = [&](const std::string &name) {
        if (name == "OnDirty")
            pictures.insert(
                QCryptographicHash::hash(videoPixels(browser), QCryptographicHash::Md5));
    };
    browser->LoadURL(str(server.url("/page?" + clip)).c_str());
    // Two seconds of 25 pictures a second, looped: ten different ones at the
    // least, a black surface and the empty first paint aside.
    const bool played = session.runUntil(
        [&] { return pictures.size() >= 12 || lastTitle(listener).rfind("error", 0) == 0; }, 20000);
    QVERIFY2(played && pictures.size() >= 12,
        qPrintable(QStringLiteral("%1 pictures, title \"%2\"")
                       .arg(pictures.size())
                       .arg(QString::fromStdString(lastTitle(listener)))));
    QCOMPARE(lastTitle(listener), std::string("playing"));
}

void tst_Media::canPlayTypeAnswers_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("playable");
    QTest::newRow("video/mp4") << QByteArray("video/mp4") << true;
    QTest::newRow("video/webm; codecs=vp9") << QByteArray("video/webm; codecs=vp9") << true;
    QTest::newRow("video/ogg") << QByteArray("video/ogg") << true;
    QTest::newRow("audio/mpeg") << QByteArray("audio/mpeg") << true;
    QTest::newRow("application/vnd.apple.mpegurl")
        << QByteArray("application/vnd.apple.mpegurl") << false;
    QTest::newRow("application/x-mpegURL") << QByteArray("application/x-mpegURL") << false;
    QTest::newRow("audio/mpegurl") << QByteArray("audio/mpegurl") << false;
    QTest::newRow("HLS with codecs")
        << QByteArray("application/vnd.apple.mpegurl; codecs=\"avc1.42E01E\"") << false;
    QTest::newRow("application/dash+xml") << QByteArray("application/dash+xml") << false;
}

void tst_Media::canPlayTypeAnswers()
{
    QFETCH(QByteArray, type);
    QFETCH(bool, playable);

    HostSession session;
    TestServer server;
    QVERIFY(server.start());
    serveClips(server, m_clips.path());
    IKavraBrowser *browser = session.createBrowser(320, 240);
    RecordingListener listener;
    browser->AddListener(&listener);
    QVERIFY(loadAndWait(session, browser, str(server.url("/types?" + type.toPercentEncoding()))));
    const std::string answer = lastTitle(listener);
    if (playable)
        QVERIFY2(answer == "[maybe]" || answer == "[probably]", answer.c_str());
    else
        QCOMPARE(answer, std::string("[]"));
}

void tst_Media::shutdownEndsTheProcess_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<bool>("immediate");
    for (const char *scenario : { "playing", "stalled", "hls" }) {
        QTest::newRow(qPrintable(QStringLiteral("%1, Shutdown(true)").arg(scenario)))
            << QString::fromLatin1(scenario) << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, Shutdown(false)").arg(scenario)))
            << QString::fromLatin1(scenario) << false;
    }
}

void tst_Media::shutdownEndsTheProcess()
{
    QFETCH(QString, scenario);
    QFETCH(bool, immediate);

    QProcess child;
    child.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
        QStringList { QLatin1String(SessionFlag), scenario,
            immediate ? QStringLiteral("1") : QStringLiteral("0"), m_clips.path() });
    const bool ended = child.waitForFinished(30000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    const QStringList lines = QString::fromLocal8Bit(child.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(ended, qPrintable(QStringLiteral("still running; printed: %1").arg(lines.join('|'))));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
        qPrintable(QStringLiteral("exit %1: %2").arg(child.exitCode()).arg(errors.right(2000))));
    QCOMPARE(lines.value(lines.size() - 1), QStringLiteral("shut down"));
    // Each was in its state when the host shut down.
    const QString title = lines.value(0);
    if (scenario == QLatin1String("playing"))
        QCOMPARE(title, QStringLiteral("title playing"));
    else if (scenario == QLatin1String("hls"))
        QCOMPARE(title, QStringLiteral("title error no source"));
    else
        QCOMPARE(title, QStringLiteral("title stalled"));
}

int main(int argc, char **argv)
{
    if (argc >= 2 && qstrcmp(argv[1], SessionFlag) == 0)
        return mediaSession(argc, argv);
    tst_Media test;
    return runHostTest(argc, argv, &test);
}

#include "tst_media.moc"
