#pragma once
#include <optional>

namespace pincut {

// A rectangle of screen pixels, origin top left (SDL's display coordinates).
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// Room the window manager's title bar and frame take above and around a
// window's drawing area, which the usable display area must also hold.
inline constexpr int kWindowFrameAllowance = 40;

// Where the first window goes and how large it is: the wanted size when that
// fits the usable display area (what panels and docks leave), else the largest
// size of the same proportions that fits, always centred in that area. The
// proportions stay exact: the size is a whole multiple of the ratio in its
// lowest terms (540 x 960 is 60 times 9 : 16). An empty area (no display
// reported) leaves the wanted size.
PixelRect FitFirstWindow(int wantedWidth, int wantedHeight, PixelRect usable,
                         int frameAllowance = kWindowFrameAllowance);

// What the window manager's frame adds around a window's drawing area.
struct FrameBorders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// Once the window is on screen and its frame known: where it must go so that
// frame and all lie inside the usable area, or nothing when they already do.
// A window manager may put the frame where the drawing area was asked to go
// (the title bar then pushes the bottom off screen); the answer is the
// largest size of the wanted proportions (never above the wanted size) whose
// frame fits, centred, as a drawing-area rectangle.
std::optional<PixelRect> RefitInsideFrame(PixelRect client, FrameBorders frame, PixelRect usable, int wantedWidth,
                                          int wantedHeight);

}  // namespace pincut
