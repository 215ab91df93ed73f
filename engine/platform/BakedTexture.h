#pragma once
// A picture made ready for the GPU at build time, so that start-up does not
// decode, premultiply and shrink PNGs: "<name>.tex" beside "<name>.png".
//
// Layout (little-endian): the 8 bytes "PCTEX01\0", then width, height,
// channels (1 or 4) and levels as 32-bit integers, then every mip level from
// the full size down, rows top first, tightly packed. Four-channel pictures
// are premultiplied by alpha.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace pincut {

struct BakedTextureHeader {
  char magic[8] = {'P', 'C', 'T', 'E', 'X', '0', '1', '\0'};
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t channels = 0;
  uint32_t levels = 0;
};

// The next mip level: a 2x2 box over premultiplied pixels (odd edges repeat
// their last row or column). Shared by the baker and the run-time fallback.
inline std::vector<unsigned char> HalvePixels(const unsigned char* src, int w, int h, int channels, int& ow, int& oh) {
  ow = std::max(w / 2, 1);
  oh = std::max(h / 2, 1);
  std::vector<unsigned char> out(size_t(ow) * size_t(oh) * size_t(channels));
  for (int y = 0; y < oh; ++y)
    for (int x = 0; x < ow; ++x) {
      const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
      const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
      for (int c = 0; c < channels; ++c) {
        auto at = [&](int px, int py) { return unsigned(src[(size_t(py) * w + px) * channels + c]); };
        out[(size_t(y) * ow + x) * channels + c] =
            (unsigned char)((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
      }
    }
  return out;
}

// Mip levels stop here: nothing is drawn smaller.
inline bool IsLastMip(int w, int h) { return w <= 4 && h <= 4; }

// Reads a baked texture into a new GL texture (bound to GL_TEXTURE_2D); 0 when
// the file is missing or malformed. Needs the GL context current.
// From `firstLevel` on (clamped to the smallest level), which becomes the
// texture's full size: the larger levels are neither read nor uploaded, for a
// picture drawn at half its size or less, where they are never sampled.
// `loadedFrom`, when given, receives the level actually used.
unsigned LoadBakedTexture(const std::string& file, int firstLevel = 0, int* loadedFrom = nullptr);

}  // namespace pincut
