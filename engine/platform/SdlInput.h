#pragma once
#include <cstdint>
#include <optional>

#include "engine/input/FingerNumbers.h"
#include "engine/input/RawInputEvent.h"

union SDL_Event;

namespace pincut {

// Turns SDL's events into the engine's raw input: screen pixels of the
// drawable with the origin at the bottom left, fingers numbered from 0 in the
// order they touched, the keys the game reads, typed text.
class SdlInput {
 public:
  // Window size in SDL's coordinates and the drawable's size in pixels (they
  // differ on high-DPI screens).
  void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  // Nothing for the events the engine does not read.
  std::optional<RawInputEvent> Translate(const SDL_Event& e);

 private:
  vec2 FromWindow(float x, float y) const;

  int windowWidth_ = 1, windowHeight_ = 1, drawableWidth_ = 1, drawableHeight_ = 1;
  FingerNumbers fingers_;
};

}  // namespace pincut
