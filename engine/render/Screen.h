#pragma once

namespace pincut {

// The size of what the game is drawn into, in pixels. Headless runs keep the
// portrait phone size the content was laid out for; the window sets its own
// drawable size whenever it changes.
class Screen {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  static int width();
  static int height();
  // Sizes below one pixel are taken as one, so conversions never divide by zero.
  static void SetSize(int width, int height);
};

}  // namespace pincut
