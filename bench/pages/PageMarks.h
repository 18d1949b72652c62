// Colours the fixture pages have at known points, so that a benchmark can
// tell from the surface alone that it shows the page (not a blank or partial
// frame). Header only and engine-free: the host benchmarks and the bare WPE
// program read the same table.
#ifndef KAVRA_BENCH_PAGEMARKS_H
#define KAVRA_BENCH_PAGEMARKS_H

#include <cstdlib>
#include <cstring>
#include <string>

namespace PageMarks {

struct Mark
{
    int x;
    int y;
    unsigned char red, green, blue;
};

struct Page
{
    const char *file;
    Mark marks[2];
};

// Points inside each page's own colours at 1280 x 720, away from text,
// pictures and the animation's path.
const Page Pages[] = {
    { "marked.html", { { 200, 150, 0x2a, 0x7a, 0xb0 }, { 640, 600, 0xff, 0xff, 0xff } } },
    { "animated.html", { { 640, 700, 0x20, 0x28, 0x30 }, { 10, 140, 0x20, 0x28, 0x30 } } },
    { "article.html", { { 10, 360, 0xf7, 0xf4, 0xee }, { 640, 5, 0xff, 0xff, 0xff } } },
    { "cards.html", { { 5, 5, 0xe9, 0xed, 0xf2 }, { 640, 5, 0xe9, 0xed, 0xf2 } } },
    { "gallery.html", { { 4, 4, 0x11, 0x11, 0x11 }, { 27, 100, 0x22, 0x22, 0x22 } } },
    { "long.html", { { 640, 40, 0x22, 0x33, 0x44 }, { 20, 360, 0xff, 0xff, 0xff } } },
};

/// The marks of a page file ("cards.html"), or null.
inline const Page *find(const std::string &file)
{
    for (const Page &page : Pages) {
        if (file == page.file)
            return &page;
    }
    return nullptr;
}

/// Whether a surface of premultiplied B, G, R, A bytes shows every mark of
/// the page, opaque and within a few levels of its colour.
inline bool shown(const Page &page, const unsigned char *bgra, int stride, int width, int height)
{
    if (!bgra)
        return false;
    for (const Mark &mark : page.marks) {
        if (mark.x >= width || mark.y >= height)
            return false;
        const unsigned char *pixel = bgra + size_t(mark.y) * size_t(stride) + size_t(mark.x) * 4;
        const auto near = [](int a, int b) { return std::abs(a - b) <= 4; };
        if (!near(pixel[0], mark.blue) || !near(pixel[1], mark.green) || !near(pixel[2], mark.red)
            || pixel[3] != 0xff)
            return false;
    }
    return true;
}

/// Whether two surfaces differ anywhere in rows [top, bottom).
inline bool rowsDiffer(
    const unsigned char *a, const unsigned char *b, int stride, int top, int bottom)
{
    return std::memcmp(a + size_t(top) * size_t(stride), b + size_t(top) * size_t(stride),
               size_t(bottom - top) * size_t(stride))
        != 0;
}

} // namespace PageMarks

#endif
