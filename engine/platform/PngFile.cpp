#include "engine/platform/PngFile.h"

#ifndef __EMSCRIPTEN__
#include <zlib.h>

#include <cstdlib>

namespace {

// zlib's fastest level deflates one of our flat-coloured frames about five
// times faster than stb's own deflate at its lightest, and a little smaller:
// a screenshot ends every timed start-up run.
unsigned char* FastDeflate(unsigned char* data, int length, int* outLength, int /*quality*/) {
  uLongf size = compressBound(uLong(length));
  auto* out = static_cast<unsigned char*>(std::malloc(size));
  if (!out || compress2(out, &size, data, uLong(length), Z_BEST_SPEED) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *outLength = int(size);
  return out;
}

}  // namespace

// Our own copy of the writer, private to this file: Debian's shared libstb
// holds one that cannot be handed a compressor.
#define STBIW_ZLIB_COMPRESS FastDeflate
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#endif
#include <stb_image_write.h>

namespace pincut {

bool WriteRgbPng(const std::string& file, int width, int height, const uint8_t* rgb) {
  if (width <= 0 || height <= 0 || !rgb) return false;
  // No row filters: on flat colours they cost time and save nothing.
  stbi_write_force_png_filter = 0;
#ifdef __EMSCRIPTEN__
  stbi_write_png_compression_level = 2;
#endif
  return stbi_write_png(file.c_str(), width, height, 3, rgb, width * 3) != 0;
}

}  // namespace pincut
