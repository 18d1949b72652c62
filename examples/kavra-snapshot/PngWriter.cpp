#include "PngWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

uint32_t crc32(const unsigned char *data, size_t length, uint32_t crc = 0)
{
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    crc = ~crc;
    for (size_t i = 0; i < length; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void putBig32(std::vector<unsigned char> &out, uint32_t value)
{
    out.push_back(value >> 24);
    out.push_back(value >> 16);
    out.push_back(value >> 8);
    out.push_back(value);
}

void chunk(
    std::vector<unsigned char> &out, const char *type, const std::vector<unsigned char> &data)
{
    putBig32(out, uint32_t(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    putBig32(out, crc32(body.data(), body.size()));
}

// A zlib stream of stored (uncompressed) blocks: larger files, no zlib needed.
std::vector<unsigned char> zlibStored(const std::vector<unsigned char> &raw)
{
    std::vector<unsigned char> out = { 0x78, 0x01 };
    size_t offset = 0;
    do {
        const size_t length = std::min<size_t>(65535, raw.size() - offset);
        const bool last = offset + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(length & 0xFF);
        out.push_back(length >> 8);
        out.push_back(~length & 0xFF);
        out.push_back((~length >> 8) & 0xFF);
        out.insert(out.end(), raw.begin() + long(offset), raw.begin() + long(offset + length));
        offset += length;
    } while (offset < raw.size());
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(out, (b << 16) | a);
    return out;
}

} // namespace

bool writePng(const std::string &path, const unsigned char *bgra, int width, int height, int stride)
{
    if (!bgra || width <= 0 || height <= 0)
        return false;
    std::vector<unsigned char> raw;
    raw.reserve(size_t(height) * (size_t(width) * 4 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const unsigned char *row = bgra + size_t(y) * size_t(stride);
        for (int x = 0; x < width; ++x) {
            const unsigned char *p = row + x * 4;
            const unsigned alpha = p[3];
            auto unpremultiply = [alpha](unsigned c) {
                return alpha == 0 ? 0u : std::min(255u, (c * 255u + alpha / 2) / alpha);
            };
            raw.push_back(static_cast<unsigned char>(unpremultiply(p[2])));
            raw.push_back(static_cast<unsigned char>(unpremultiply(p[1])));
            raw.push_back(static_cast<unsigned char>(unpremultiply(p[0])));
            raw.push_back(static_cast<unsigned char>(alpha));
        }
    }
    std::vector<unsigned char> png = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    std::vector<unsigned char> header;
    putBig32(header, uint32_t(width));
    putBig32(header, uint32_t(height));
    header.insert(header.end(), { 8, 6, 0, 0, 0 });
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", {});

    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    return std::fclose(file) == 0 && ok;
}
