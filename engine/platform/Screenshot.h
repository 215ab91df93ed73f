#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pincut {

// What the player sees of the current frame: RGB, rows top first.
struct FramePixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  // The pixel at (x, y) counted from the top left; (0, 0, 0) outside.
  void At(int x, int y, uint8_t out[3]) const;
};

// Reads the back buffer of the bound framebuffer. Call it after drawing and
// before the swap (a swapped buffer's contents are undefined).
FramePixels ReadFramePixels(int width, int height);

// Writes the pixels as an RGB PNG: the alpha channel of a blended target is not
// what the player sees, so it is left out. Reports on the error channel and
// returns false when the file cannot be written.
bool WritePng(const FramePixels& pixels, const std::string& file);

}  // namespace pincut
