/*
 * Copies the frame from GL into a top-down RGB buffer and writes that buffer as a PNG. A size of
 * zero or less yields an empty FramePixels, which WritePng reports and refuses, so a caller can
 * chain the two without checking in between.
 */
#include "engine/platform/Screenshot.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Gl.h"
#include "engine/platform/PngFile.h"

namespace pincut {

void FramePixels::At(int x, int y, uint8_t out[3]) const {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    out[0] = out[1] = out[2] = 0;
    return;
  }
  std::memcpy(out, &rgb[(size_t(y) * width + x) * 3], 3);
}

FramePixels ReadFramePixels(int width, int height) {
  FramePixels f;
  if (width <= 0 || height <= 0) return f;
  std::vector<uint8_t> rgba(size_t(width) * height * 4);
  // Rows of three bytes are not 4-aligned at odd widths.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Read as RGBA because GLES accepts that format for ordinary colour buffers; the alpha is
  // dropped below.
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  GlCheck("screenshot");
  f.width = width;
  f.height = height;
  f.rgb.resize(size_t(width) * height * 3);
  // GL's rows run bottom up; a picture file's top down.
  for (int y = 0; y < height; ++y) {
    // With height 3, picture row 0 comes from GL row 2. The size_t cast keeps the offset from
    // overflowing int.
    const uint8_t* src = &rgba[size_t(height - 1 - y) * width * 4];
    uint8_t* dst = &f.rgb[size_t(y) * width * 3];
    for (int x = 0; x < width; ++x) {
      dst[x * 3 + 0] = src[x * 4 + 0];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  return f;
}

bool WritePng(const FramePixels& pixels, const std::string& file) {
  if (pixels.width <= 0 || pixels.rgb.empty()) {
    Log::Error("screenshot " + file + ": nothing was drawn");
    return false;
  }
  if (!WriteRgbPng(file, pixels.width, pixels.height, pixels.rgb.data())) {
    Log::Error("screenshot " + file + ": cannot write the file");
    return false;
  }
  return true;
}

}  // namespace pincut
