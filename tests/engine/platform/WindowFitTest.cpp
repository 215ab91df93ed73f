#include "engine/platform/WindowFit.h"

#include <gtest/gtest.h>

using namespace pincut;

namespace {

TEST(WindowFit, TheFirstWindowFitsTheUsableDisplayAreaAtNineBySixteen) {
  const struct {
    const char* display;
    PixelRect usable;
    PixelRect window;
  } cases[] = {
      // Room enough: the phone layout's own size, centred below its title bar.
      {"1920 x 1080", {0, 0, 1920, 1080}, {690, 80, 540, 960}},
      {"1920 x 1080 with a 40 px panel", {0, 40, 1920, 1040}, {690, 100, 540, 960}},
      // Too low for 960: the largest 9 : 16 that fits, all of it on screen.
      {"1366 x 768", {0, 0, 1366, 768}, {480, 44, 405, 720}},
      {"1366 x 768 with a panel", {0, 0, 1366, 740}, {489, 46, 387, 688}},
      {"1280 x 720", {0, 0, 1280, 720}, {451, 44, 378, 672}},
      // A portrait screen narrower than the layout.
      {"480 x 1920", {0, 0, 480, 1920}, {6, 564, 468, 832}},
      // A second display to the right of the first.
      {"second display", {1920, 0, 1366, 768}, {1920 + 480, 44, 405, 720}},
  };
  for (auto& c : cases) {
    const PixelRect got = FitFirstWindow(540, 960, c.usable);
    EXPECT_EQ(got, c.window) << c.display << ": " << got.x << ", " << got.y << " " << got.width << " x " << got.height;
    EXPECT_EQ(got.width * 16, got.height * 9) << c.display;
    EXPECT_GE(got.y - kWindowFrameAllowance, c.usable.y) << c.display << ": the title bar is on the display";
    EXPECT_LE(got.y + got.height, c.usable.y + c.usable.height) << c.display;
    EXPECT_GE(got.x, c.usable.x) << c.display;
    EXPECT_LE(got.x + got.width, c.usable.x + c.usable.width) << c.display;
  }
}

TEST(WindowFit, NoDisplayAreaLeavesTheWantedSize) {
  for (PixelRect usable : {PixelRect{}, PixelRect{0, 0, -5, 100}}) {
    const PixelRect got = FitFirstWindow(540, 960, usable);
    EXPECT_EQ(got.width, 540);
    EXPECT_EQ(got.height, 960);
  }
}

}  // namespace
