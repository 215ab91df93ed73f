#pragma once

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

}  // namespace pincut
