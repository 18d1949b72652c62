#include "PngWriter.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace {

// A row as libpng takes it with png_set_bgr: straight (not premultiplied)
// BGRA. Opaque rows, the usual case for a page, are handed over as they are.
const unsigned char *straightRow(
    const unsigned char *row, int width, std::vector<unsigned char> &copy)
{
    int x = 0;
    while (x < width && row[x * 4 + 3] == 255)
        ++x;
    if (x == width)
        return row;
    copy.assign(row, row + size_t(width) * 4);
    for (; x < width; ++x) {
        unsigned char *p = copy.data() + x * 4;
        const unsigned alpha = p[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned value = alpha == 0 ? 0u : (p[c] * 255u + alpha / 2) / alpha;
            p[c] = static_cast<unsigned char>(value > 255 ? 255 : value);
        }
    }
    return copy.data();
}

bool opaque(const unsigned char *bgra, int width, int height, int stride)
{
    for (int y = 0; y < height; ++y) {
        const unsigned char *row = bgra + size_t(y) * size_t(stride);
        for (int x = 0; x < width; ++x)
            if (row[x * 4 + 3] != 255)
                return false;
    }
    return true;
}

} // namespace

bool writePng(const std::string &path, const unsigned char *bgra, int width, int height, int stride)
{
    if (!bgra || width <= 0 || height <= 0)
        return false;
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Declared before setjmp: a libpng error jumps back there.
    std::vector<unsigned char> copy;
    bool written = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        // A page's surface is nearly always opaque: without its alpha byte a
        // quarter less goes through zlib, and every file is smaller.
        const bool rgb = opaque(bgra, width, height, stride);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
            rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
            PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Speed over size, measured on the bench's pages: zlib's fastest
        // level with the "up" row filter writes a 1280 x 720 text page in
        // 8 ms (150 KB) and the picture gallery in 20 ms (850 KB; 25 ms and
        // 1 MB with the alpha byte). Without row filters text is 1 ms faster
        // but pictures 12 ms slower; libpng's defaults take 26 ms for a text
        // page.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_set_compression_level(png, 1);
        png_write_info(png, info);
        png_set_bgr(png);
        if (rgb)
            png_set_filler(png, 0, PNG_FILLER_AFTER);
        for (int y = 0; y < height; ++y) {
            const unsigned char *row = bgra + size_t(y) * size_t(stride);
            if (!rgb)
                row = straightRow(row, width, copy);
            png_write_row(png, const_cast<png_bytep>(row));
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return std::fclose(file) == 0 && written;
}
