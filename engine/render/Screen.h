#pragma once

namespace pincut {

// A rectangle of window pixels, origin bottom left (as GL counts them).
struct ScreenArea {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenArea&) const = default;
};

// The size of what the game is drawn into, in pixels: the play area, a
// portrait 9 : 16 rectangle as large as the window holds, centred in it.
// The game (cameras, canvases, input) sees only the play area; whatever the
// window has beside it is filled by the renderer. Headless runs keep the
// portrait phone size the content was laid out for; the window sets its own
// drawable size whenever it changes.
class Screen {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;
  static constexpr int kAspectWidth = 9;
  static constexpr int kAspectHeight = 16;

  // The play area's size.
  static int width();
  static int height();
  // Where the play area sits in the window.
  static ScreenArea playArea();
  static int windowWidth();
  static int windowHeight();

  // A window of exactly this size, drawn whole (tests, pictures of a given
  // shape). Sizes below one pixel are taken as one, so conversions never
  // divide by zero.
  static void SetSize(int width, int height);
  // A window of any shape: the play area is fitted inside it (FitPlayArea).
  static void SetWindowSize(int width, int height);
  // The largest 9 : 16 rectangle inside a window of this size, centred. A
  // window within a pixel of that shape is taken whole, so that rounding
  // never leaves a one-pixel bar.
  static ScreenArea FitPlayArea(int windowWidth, int windowHeight);
  // A window point (origin bottom left) in play-area pixels.
  static float ToPlayX(float windowX);
  static float ToPlayY(float windowY);
};

}  // namespace pincut
