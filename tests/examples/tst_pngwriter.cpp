// The demo hosts' PNG writer: what a surface holds is what the file decodes
// to, whether the surface is opaque (written without its alpha byte) or not
// (premultiplied pixels written straight), and whichever way it compresses a
// page of text or a picture.
#include "PngWriter.h"

#include "UnitTestMain.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <vector>

class tst_PngWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesToTheSurface_data();
    void decodesToTheSurface();
    void compressesByContent_data();
    void compressesByContent();
    void refusesWhatItCannotWrite();
};

namespace {

// A 7 x 5 surface of premultiplied BGRA rows, stride bytes apart.
struct Surface
{
    int width = 7;
    int height = 5;
    int stride = 7 * 4;
    std::vector<unsigned char> bytes;

    void fill(int padding, bool withAlpha)
    {
        stride = width * 4 + padding;
        bytes.assign(size_t(stride) * size_t(height), 0xEE);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                unsigned char *p = &bytes[size_t(y) * size_t(stride) + size_t(x) * 4];
                const unsigned alpha
                    = withAlpha && y == 2 ? (x == 0 ? 0u : 51u * unsigned(x % 6)) : 255u;
                const unsigned char b = static_cast<unsigned char>(x * 30);
                const unsigned char g = static_cast<unsigned char>(y * 50);
                const unsigned char r = static_cast<unsigned char>(255 - x * 20);
                p[0] = static_cast<unsigned char>(b * alpha / 255);
                p[1] = static_cast<unsigned char>(g * alpha / 255);
                p[2] = static_cast<unsigned char>(r * alpha / 255);
                p[3] = static_cast<unsigned char>(alpha);
            }
    }
    QImage image() const
    {
        return QImage(bytes.data(), width, height, stride, QImage::Format_ARGB32_Premultiplied);
    }
};

// The colour type byte of the file's header chunk.
int colourType(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = file.read(26);
    return head.size() == 26 ? int(static_cast<unsigned char>(head[25])) : -1;
}

} // namespace

void tst_PngWriter::decodesToTheSurface_data()
{
    QTest::addColumn<int>("padding");
    QTest::addColumn<bool>("withAlpha");
    QTest::addColumn<int>("expectedColourType");
    QTest::newRow("opaque: RGB") << 0 << false << 2;
    QTest::newRow("opaque, padded rows: RGB") << 12 << false << 2;
    QTest::newRow("translucent row: RGBA") << 0 << true << 6;
    QTest::newRow("translucent, padded rows: RGBA") << 8 << true << 6;
}

void tst_PngWriter::decodesToTheSurface()
{
    QFETCH(int, padding);
    QFETCH(bool, withAlpha);
    QFETCH(int, expectedColourType);
    Surface surface;
    surface.fill(padding, withAlpha);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.png"));
    QVERIFY(writePng(
        path.toStdString(), surface.bytes.data(), surface.width, surface.height, surface.stride));
    QCOMPARE(colourType(path), expectedColourType);

    // Both premultiplied, as the surface is.
    const QImage written = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(written.size(), QSize(surface.width, surface.height));
    const QImage expected = surface.image();
    for (int y = 0; y < surface.height; ++y)
        for (int x = 0; x < surface.width; ++x) {
            const QRgb want = expected.pixel(x, y);
            const QRgb got = written.pixel(x, y);
            QCOMPARE(qAlpha(got), qAlpha(want));
            if (qAlpha(want) == 0)
                continue;
            // Straightening a premultiplied value rounds, premultiplying it
            // again rounds once more.
            QVERIFY2(qAbs(qRed(got) - qRed(want)) <= 2 && qAbs(qGreen(got) - qGreen(want)) <= 2
                    && qAbs(qBlue(got) - qBlue(want)) <= 2,
                qPrintable(QStringLiteral("pixel %1,%2: %3 for %4")
                               .arg(x)
                               .arg(y)
                               .arg(got, 8, 16)
                               .arg(want, 8, 16)));
        }
}

void tst_PngWriter::compressesByContent_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("asPicture");
    QTest::newRow("text on a flat background: string matching") << "text" << false;
    QTest::newRow("noise: run-length coding") << "noise" << true;
    QTest::newRow("text beside a picture: run-length coding") << "text and picture" << true;
}

void tst_PngWriter::compressesByContent()
{
    QFETCH(QString, content);
    QFETCH(bool, asPicture);
    // A surface the size of a small browser.
    QImage surface(640, 360, QImage::Format_ARGB32_Premultiplied);
    surface.fill(QColor(250, 250, 245));
    QRandomGenerator random(7);
    const auto paintNoise = [&](int fromX) {
        for (int y = 0; y < surface.height(); ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(surface.scanLine(y));
            for (int x = fromX; x < surface.width(); ++x)
                row[x] = qRgb(int(random.bounded(256)), 128 + x / 8, int(random.bounded(256)));
        }
    };
    if (content.startsWith(QLatin1String("text"))) {
        QPainter painter(&surface);
        painter.setFont(QFont(QStringLiteral("DejaVu Serif"), 11));
        for (int line = 0; line < 20; ++line)
            painter.drawText(12, 18 + line * 17,
                QStringLiteral("Line %1: the quick brown fox jumps over the lazy dog, again.")
                    .arg(line));
    }
    if (content == QLatin1String("noise"))
        paintNoise(0);
    else if (content == QLatin1String("text and picture"))
        paintNoise(surface.width() / 3);

    QCOMPARE(compressesAsPicture(surface.constBits(), surface.width(), surface.height(),
                 int(surface.bytesPerLine())),
        asPicture);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.png"));
    QVERIFY(writePng(path.toStdString(), surface.constBits(), surface.width(), surface.height(),
        int(surface.bytesPerLine())));
    // Opaque: nothing is rounded, every pixel comes back as it was.
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied), surface);
}

void tst_PngWriter::refusesWhatItCannotWrite()
{
    Surface surface;
    surface.fill(0, false);
    QTemporaryDir dir;
    QVERIFY(!writePng(dir.filePath(QStringLiteral("a.png")).toStdString(), nullptr, 7, 5, 28));
    QVERIFY(!writePng(
        dir.filePath(QStringLiteral("b.png")).toStdString(), surface.bytes.data(), 0, 5, 28));
    QVERIFY(!writePng(dir.filePath(QStringLiteral("no/such/folder/c.png")).toStdString(),
        surface.bytes.data(), 7, 5, 28));
}

KAVRA_UNIT_TEST_MAIN(tst_PngWriter)
#include "tst_pngwriter.moc"
