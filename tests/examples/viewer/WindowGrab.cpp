// kavra-grab WINDOW X Y [X Y ...]: the colours of points of an X window, as
// the screen shows it, one "rrggbb" per point on one line. Exits 1 when the
// window cannot be grabbed.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc < 2 || !QGuiApplication::primaryScreen())
        return 1;
    const WId window = WId(std::strtoul(argv[1], nullptr, 0));
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(window).toImage();
    if (image.isNull())
        return 1;
    for (int i = 2; i + 1 < argc; i += 2) {
        const QPoint point(std::atoi(argv[i]), std::atoi(argv[i + 1]));
        const QRgb pixel = image.rect().contains(point) ? image.pixel(point) : 0;
        std::printf("%s%06x", i > 2 ? " " : "", unsigned(pixel & 0xffffff));
    }
    std::printf("\n");
    return 0;
}
