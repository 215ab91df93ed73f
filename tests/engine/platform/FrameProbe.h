#pragma once
// Reading a drawn frame in tests: colours at points and counts in rects, with
// the tolerance llvmpipe needs (a window and an offscreen target can differ by
// a colour level).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/Screenshot.h"

namespace pincut::test {

struct Rgb {
  int r = 0, g = 0, b = 0;
  std::string ToString() const {
    return "(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ")";
  }
};

inline Rgb ToRgb(Color c) {
  return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
}

// A pixel by screen point: pixels with the origin at the bottom left, y up
// (the engine's screen convention), so projected points can be used as they are.
inline Rgb PixelAt(const FramePixels& f, vec2 screen) {
  uint8_t px[3];
  f.At(int(std::floor(screen.x)), f.height - 1 - int(std::floor(screen.y)), px);
  return {px[0], px[1], px[2]};
}

inline bool Near(Rgb a, Rgb b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Pixels in [lo, hi) (screen points, y up) that `accept` takes.
template <class Pred>
int CountIn(const FramePixels& f, vec2 lo, vec2 hi, Pred accept) {
  int n = 0;
  for (int y = int(std::floor(lo.y)); y < int(std::ceil(hi.y)); ++y)
    for (int x = int(std::floor(lo.x)); x < int(std::ceil(hi.x)); ++x)
      if (x >= 0 && y >= 0 && x < f.width && y < f.height && accept(PixelAt(f, vec2(x, y)))) ++n;
  return n;
}

// With PINCUT_TEST_SHOTS=DIR set, keeps the frame as DIR/NAME.png to look at.
inline void KeepShot(const FramePixels& f, const std::string& name) {
  if (const char* dir = std::getenv("PINCUT_TEST_SHOTS"); dir && *dir)
    WritePng(f, std::string(dir) + "/" + name + ".png");
}

}  // namespace pincut::test
