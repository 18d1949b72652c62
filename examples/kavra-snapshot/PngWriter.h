// Writes the demo host's PNG files through libpng.
#ifndef KAVRA_EXAMPLE_PNGWRITER_H
#define KAVRA_EXAMPLE_PNGWRITER_H

#include <string>

// Writes width x height pixels of premultiplied BGRA rows (stride bytes
// apart), as the library's surface holds them, as an RGBA PNG. Favours speed
// over size. Returns false when the file cannot be written.
bool writePng(
    const std::string &path, const unsigned char *bgra, int width, int height, int stride);

#endif
