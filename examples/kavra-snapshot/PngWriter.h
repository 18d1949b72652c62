// A dependency-free PNG writer, so that the example needs nothing but the
// library's own headers.
#ifndef KAVRA_EXAMPLE_PNGWRITER_H
#define KAVRA_EXAMPLE_PNGWRITER_H

#include <string>

// Writes width x height pixels of premultiplied BGRA rows (stride bytes
// apart) as an RGBA PNG. Returns false when the file cannot be written.
bool writePng(
    const std::string &path, const unsigned char *bgra, int width, int height, int stride);

#endif
