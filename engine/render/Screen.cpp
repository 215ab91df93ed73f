/*
 * Holds one window size and one play area for the whole program; both setters replace them
 * together, so the getters and point conversions agree on the latest size.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pincut {
namespace {
int g_windowWidth = Screen::kDefaultWidth;
int g_windowHeight = Screen::kDefaultHeight;
ScreenArea g_play{0, 0, Screen::kDefaultWidth, Screen::kDefaultHeight};
}  // namespace

int Screen::width() { return g_play.width; }
int Screen::height() { return g_play.height; }
ScreenArea Screen::playArea() { return g_play; }
int Screen::windowWidth() { return g_windowWidth; }
int Screen::windowHeight() { return g_windowHeight; }

void Screen::SetSize(int width, int height) {
  g_windowWidth = std::max(1, width);
  g_windowHeight = std::max(1, height);
  g_play = {0, 0, g_windowWidth, g_windowHeight};
}

void Screen::SetWindowSize(int width, int height) {
  g_windowWidth = std::max(1, width);
  g_windowHeight = std::max(1, height);
  g_play = FitPlayArea(g_windowWidth, g_windowHeight);
}

ScreenArea Screen::FitPlayArea(int windowWidth, int windowHeight) {
  const int w = std::max(1, windowWidth), h = std::max(1, windowHeight);
  // Width over height against 9 : 16, in whole numbers.
  const long wide = long(w) * kAspectHeight - long(h) * kAspectWidth;
  ScreenArea a{0, 0, w, h};
  if (wide > 0) {
    // Too wide, so the height decides: a 1000 x 960 window gets a width of 540 and, below, x =
    // 230.
    a.width = std::max(1, int(std::lround(double(h) * kAspectWidth / kAspectHeight)));
    // A 541 x 960 window rounds to 540, one pixel off, and so keeps its full 541.
    if (std::abs(a.width - w) <= 1) a.width = w;
  } else if (wide < 0) {
    a.height = std::max(1, int(std::lround(double(w) * kAspectHeight / kAspectWidth)));
    if (std::abs(a.height - h) <= 1) a.height = h;
  }
  // An odd leftover pixel goes to the right or the top.
  a.x = (w - a.width) / 2;
  a.y = (h - a.height) / 2;
  return a;
}

// Not clamped: a point left of the play area comes out negative.
float Screen::ToPlayX(float windowX) { return windowX - float(g_play.x); }
float Screen::ToPlayY(float windowY) { return windowY - float(g_play.y); }

}  // namespace pincut
