// Writes the demo host's PNG files through libpng.
#ifndef KAVRA_EXAMPLE_PNGWRITER_H
#define KAVRA_EXAMPLE_PNGWRITER_H

#include <string>

// Writes width x height pixels of premultiplied BGRA rows (stride bytes
// apart), as the library's surface holds them, as a PNG: RGB when every
// pixel is opaque, RGBA otherwise. Favours speed over size. Returns false
// when the file cannot be written.
bool writePng(
    const std::string &path, const unsigned char *bgra, int width, int height, int stride);

// Whether writePng compresses these pixels as a picture (zlib's run-length
// coding, smaller and faster on photographs and noise) rather than as text
// and flat colour (zlib's string matching). It decides from a sample of rows.
bool compressesAsPicture(const unsigned char *bgra, int width, int height, int stride);

#endif
