#include "engine/render/Screen.h"

#include <gtest/gtest.h>

namespace pincut {
namespace {

// The play area keeps the phone's 9 : 16 whatever the window: as large as
// fits, centred, and the whole window when it has that shape (a pixel of
// rounding never leaves a bar).
TEST(Screen, PlayAreaIsTheLargestCentredNineBySixteenInAnyWindow) {
  struct Row {
    int w, h;
    ScreenArea play;
  } rows[] = {
      {540, 960, {0, 0, 540, 960}},       // the phone layout itself
      {1920, 1080, {656, 0, 608, 1080}},  // full screen on a desktop: bars left and right
      {700, 500, {209, 0, 281, 500}},
      {1366, 768, {467, 0, 432, 768}},
      {405, 720, {0, 0, 405, 720}},    // the first window on a 768-high screen
      {541, 960, {0, 0, 541, 960}},    // within a pixel: whole
      {1080, 2340, {0, 210, 1080, 1920}},  // a tall phone: bars above and below
      {1, 1, {0, 0, 1, 1}},
      {0, -5, {0, 0, 1, 1}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h));
    EXPECT_EQ(Screen::FitPlayArea(r.w, r.h), r.play);
    Screen::SetWindowSize(r.w, r.h);
    EXPECT_EQ(Screen::playArea(), r.play);
    EXPECT_EQ(Screen::width(), r.play.width);
    EXPECT_EQ(Screen::height(), r.play.height);
    EXPECT_EQ(Screen::windowWidth(), std::max(r.w, 1));
    EXPECT_FLOAT_EQ(Screen::ToPlayX(float(r.play.x) + 3), 3);
    EXPECT_FLOAT_EQ(Screen::ToPlayY(float(r.play.y) + 4), 4);
  }
  // A size set whole (tests, pictures of a given shape) is all play area.
  Screen::SetSize(720, 1560);
  EXPECT_EQ(Screen::playArea(), (ScreenArea{0, 0, 720, 1560}));
  Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

}  // namespace
}  // namespace pincut
