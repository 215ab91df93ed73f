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

// The window manager put the frame where the drawing area was asked to go:
// once the frame is known the window moves (and shrinks) so that title bar,
// drawing area and border all lie inside the usable area.
TEST(WindowFit, AWindowWhoseFrameHangsOffTheUsableAreaIsRefittedInsideIt) {
  const PixelRect laptop{0, 0, 1366, 768};
  const struct {
    const char* what;
    PixelRect client;
    FrameBorders frame;
    PixelRect usable;
    std::optional<PixelRect> refit;
  } cases[] = {
      // 1366 x 768: asked for 44, framed at 44, drawn from 64 to 784.
      {"pushed down by its title bar", {480, 64, 405, 720}, {20, 1, 1, 1}, laptop, PixelRect{476, 25, 414, 736}},
      {"a tall title bar", {480, 84, 405, 720}, {40, 2, 2, 2}, laptop, PixelRect{480, 43, 405, 720}},
      {"a panel below", {480, 64, 405, 720}, {20, 1, 1, 1}, {0, 0, 1366, 740}, PixelRect{485, 27, 396, 704}},
      {"inside already", {480, 44, 405, 720}, {20, 1, 1, 1}, laptop, std::nullopt},
      {"no frame, inside", {480, 44, 405, 720}, {}, laptop, std::nullopt},
      {"off to the left", {-30, 100, 540, 960}, {20, 1, 1, 1}, {0, 0, 1920, 1080}, PixelRect{690, 69, 540, 960}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto got = RefitInsideFrame(c.client, c.frame, c.usable, 540, 960);
    ASSERT_EQ(got.has_value(), c.refit.has_value());
    if (!got) continue;
    EXPECT_EQ(*got, *c.refit) << got->x << ", " << got->y << " " << got->width << " x " << got->height;
    EXPECT_GE(got->y - c.frame.top, c.usable.y);
    EXPECT_LE(got->y + got->height + c.frame.bottom, c.usable.y + c.usable.height);
    EXPECT_GE(got->x - c.frame.left, c.usable.x);
    EXPECT_LE(got->x + got->width + c.frame.right, c.usable.x + c.usable.width);
    EXPECT_EQ(got->width * 16, got->height * 9);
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
