#include "PngWriter.h"

#include <png.h>
#include <zlib.h>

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

// Bytes deflate writes for `data` at level 1 with `strategy`.
uLong deflatedSize(std::vector<unsigned char> &data, int strategy)
{
    z_stream stream {};
    if (deflateInit2(&stream, 1, Z_DEFLATED, 15, 8, strategy) != Z_OK)
        return 0;
    std::vector<unsigned char> out(deflateBound(&stream, uLong(data.size())));
    stream.next_in = data.data();
    stream.avail_in = uInt(data.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    const uLong size = stream.total_out;
    deflateEnd(&stream);
    return size;
}

// zlib's string matching earns its cost on text and flat colours, where it
// writes files a third to half the size of run-length coding. On photographs
// and noise it finds little to match and takes up to three times as long for
// the same size or more (the bench's gallery: 850 KB in 18 ms against 680 KB
// in 14). Which of the two a surface is, a sample of its rows tells: each
// sampled row "up"-filtered against the one above it, as libpng will.
// Run-length coding is taken unless string matching saves a fifth of the
// sample's bytes.
int compressionStrategy(const unsigned char *bgra, int width, int height, int stride, bool rgb)
{
    const int SampledRows = 16;
    if (height < 2 * SampledRows)
        return Z_DEFAULT_STRATEGY;
    const int channels = rgb ? 3 : 4;
    std::vector<unsigned char> sample;
    sample.reserve(size_t(SampledRows) * size_t(width) * size_t(channels));
    for (int i = 0; i < SampledRows; ++i) {
        const int y = 1 + (2 * i + 1) * (height - 1) / (2 * SampledRows);
        const unsigned char *row = bgra + size_t(y) * size_t(stride);
        const unsigned char *above = row - stride;
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                sample.push_back(static_cast<unsigned char>(row[x * 4 + c] - above[x * 4 + c]));
    }
    const uLong runLength = deflatedSize(sample, Z_RLE);
    const uLong matched = deflatedSize(sample, Z_DEFAULT_STRATEGY);
    return matched * 5 > runLength * 4 ? Z_RLE : Z_DEFAULT_STRATEGY;
}

} // namespace

bool compressesAsPicture(const unsigned char *bgra, int width, int height, int stride)
{
    if (!bgra || width <= 0 || height <= 0)
        return false;
    return compressionStrategy(bgra, width, height, stride, opaque(bgra, width, height, stride))
        == Z_RLE;
}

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
        // 7 ms (150 KB) and, run-length coded, the picture gallery in 14 ms
        // (680 KB). Without row filters text is 1 ms faster but pictures
        // twice as slow; libpng's defaults take 26 ms for a text page.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_set_compression_level(png, 1);
        png_set_compression_strategy(png, compressionStrategy(bgra, width, height, stride, rgb));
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
