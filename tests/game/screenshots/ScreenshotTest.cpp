#include <gtest/gtest.h>

#include "engine/platform/Desktop.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cutting/Scissor.h"
#include "tests/engine/platform/FrameProbe.h"
#include "tests/play/PlayFixture.h"

namespace pincut::play {
namespace {

using test::CountIn;
using test::Near;
using test::PixelAt;
using test::Rgb;
using test::ToRgb;

// The first level as a new player sees it: the shipped scene and content,
// drawn into SDL's offscreen driver at the window's size.
class Screenshot : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    DesktopDef def;
    def.window.hidden = true;
    def.window.allowOffscreen = true;
    def.audio = false;
    desktop = Desktop::Open(def);
    ASSERT_TRUE(desktop) << "no GL under the offscreen driver";
    desktop->Attach(*scene);
    StartGameScene();
  }
  void TearDown() override {
    desktop.reset();
    PlayTest::TearDown();
  }
  // Ticks up to frame `n` drawing each one and returns the last as the player sees it.
  FramePixels DrawUntil(int64_t n) {
    FramePixels f;
    while (frame() < n) {
      EXPECT_EQ(desktop->Frame(*scene, kFrame), Desktop::FrameResult::Drawn);
      if (frame() == n) f = desktop->Capture();
      desktop->Present();
    }
    test::KeepShot(f, std::string("game-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    return f;
  }
  vec2 Project(vec3 world) const { return vec2(Camera::main()->WorldToScreenPoint(world)); }
  // What the sky behind the level is painted with: the camera's background
  // picture when one of its children shows one, else its clear colour.
  Color Background() const {
    Camera* cam = Camera::main();
    Transform* t = cam->transform();
    for (int i = 0; i < t->childCount(); ++i) {
      SceneObject* child = t->GetChild(i)->gameObject();
      if (!child->activeSelf()) continue;
      if (auto* r = child->GetComponent<MeshRenderer>(); r && r->sharedMaterial()) return r->sharedMaterial()->color;
    }
    return cam->backgroundColor;
  }
  static int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

  std::unique_ptr<Desktop> desktop;
};

TEST_F(Screenshot, FirstLevelShowsItsBackgroundPinsBallsAndTitle) {
  const FramePixels f = DrawUntil(30);
  ASSERT_EQ(f.width, Screen::width());
  ASSERT_TRUE(level()) << "Level/Small/1 is loaded";
  const vec3 centre = level()->transform()->position();
  const Rgb sky = ToRgb(Background());

  // High up beside the level nothing stands in front of the background.
  EXPECT_TRUE(Near(PixelAt(f, Project(centre + vec3(7, 13, 0))), sky, 3))
      << PixelAt(f, Project(centre + vec3(7, 13, 0))).ToString() << " vs " << sky.ToString();

  // Each pin is drawn white where the camera projects its belly.
  const auto pins = Pins(level());
  ASSERT_FALSE(pins.empty());
  for (Bowling* pin : pins) {
    const vec3 p = pin->transform()->position() + pin->transform()->up() * 0.35f;
    const Rgb c = PixelAt(f, Project(p));
    EXPECT_GT(std::min({c.r, c.g, c.b}), 110) << pin->gameObject()->name << " " << c.ToString();
    EXPECT_GT(Distance(c, sky), 60) << pin->gameObject()->name << " is not the sky";
  }
  // Each ball is drawn at its centre, in its skin's colour rather than the sky's.
  const auto balls = BallsOf(level());
  ASSERT_FALSE(balls.empty());
  for (Ball* ball : balls) {
    const Rgb c = PixelAt(f, Project(ball->transform()->position()));
    EXPECT_GT(Distance(c, sky), 100) << ball->gameObject()->name << " " << c.ToString();
  }
  // The title: pixels of its colour inside its rect.
  ASSERT_TRUE(ui() && ui()->levelText);
  Text* title = ui()->levelText;
  EXPECT_EQ(title->text, "关卡1");
  const ScreenRect rect = title->rectTransform()->screenRect();
  const Rgb ink = ToRgb(title->drawColor());
  EXPECT_GT(CountIn(f, rect.min(), rect.max(), [&](Rgb c) { return Near(c, ink, 16); }), 150)
      << "title colour " << ink.ToString();
}

TEST_F(Screenshot, AMidSwipeFrameShowsTheScissorAndItsLine) {
  // A press left of the rope, dragged right across it, still held at frame 40.
  PlayScript(
      "30 down 60 610\n"
      "32 move 120 610\n"
      "34 move 180 610\n"
      "36 move 240 610\n"
      "38 move 300 610\n");
  const FramePixels f = DrawUntil(40);
  ASSERT_TRUE(Scissor::Instance);
  Scissor* scissor = Scissor::Instance;
  EXPECT_EQ(scissor->transform()->localScale(), vec3(1)) << "shown while the finger is down";
  const Rgb sky = ToRgb(Background());
  // The swipe line, half way along, in its own colour.
  LineRenderer* line = scissor->line;
  ASSERT_TRUE(line);
  const std::vector<vec3> points = line->WorldPositions();
  ASSERT_EQ(points.size(), 2u);
  const vec2 mid = Project((points[0] + points[1]) * 0.5f);
  const Rgb lineColour = PixelAt(f, mid);
  EXPECT_GT(Distance(lineColour, sky), 40) << "line at " << mid.x << "," << mid.y << ": " << lineColour.ToString();
  // The scissor's blades around the press point are drawn over the sky.
  const vec2 at = Project(scissor->transform()->position());
  const int drawn = CountIn(f, at - vec2(30), at + vec2(30), [&](Rgb c) { return Distance(c, sky) > 60; });
  EXPECT_GT(drawn, 60) << "scissor at " << at.x << "," << at.y;
}

}  // namespace
}  // namespace pincut::play
