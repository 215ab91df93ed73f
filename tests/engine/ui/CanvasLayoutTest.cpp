#include <gtest/gtest.h>

#include <cmath>

#include "UiTestScene.h"

using namespace pincut;
using pincut::test::UiTestScene;

namespace {

void ExpectNear(vec2 actual, vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// A 200 x 100 button whose centre is 150 units left of and 100 below the
// canvas's top-right corner (the HUD's corner buttons are placed like this).
RectTransform* TopRightButton(UiTestScene& ui) {
  SceneObject* o = ui.scene.CreateObject("Corner", ui.canvasObject->transform());
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = vec2(1, 1);
  rt->size = vec2(200, 100);
  rt->SetAnchoredPosition(vec2(-150, -100));
  o->AddComponent<Image>();
  return rt;
}

}  // namespace

TEST(CanvasScaling, ScreenSizesAndMatchFactors) {
  struct Row {
    int width, height;
    float match;
    float scale;
    vec2 canvasSize;
  } rows[] = {
      {540, 960, 0, 0.5f, {1080, 1920}},    // the headless screen: half the reference
      {1080, 1920, 0, 1, {1080, 1920}},     // the reference itself
      {2160, 3840, 0.5f, 2, {1080, 1920}},  // same aspect: the match factor does not matter
      {1080, 2400, 0, 1, {1080, 2400}},     // a taller phone, width kept
      {1080, 2400, 1, 1.25f, {864, 1920}},  // ... height kept
      {1080, 2400, 0.5f, std::sqrt(1.25f), {1080 / std::sqrt(1.25f), 2400 / std::sqrt(1.25f)}},
  };
  for (const Row& r : rows) {
    UiTestScene ui(r.width, r.height);
    ui.canvas->matchWidthOrHeight = r.match;
    ui.canvas->Refresh();
    const std::string what =
        std::to_string(r.width) + "x" + std::to_string(r.height) + " match " + std::to_string(r.match);
    EXPECT_NEAR(ui.canvas->scaleFactor(), r.scale, 1e-4f) << what;
    ExpectNear(ui.canvas->size(), r.canvasSize, what.c_str());

    // The corner button stays in the corner at the same size in canvas units.
    const ScreenRect rect = TopRightButton(ui)->screenRect();
    ExpectNear(rect.center(), (r.canvasSize - vec2(150, 100)) * r.scale, what.c_str());
    ExpectNear(rect.max() - rect.min(), vec2(200, 100) * r.scale, what.c_str());
  }
}

TEST(CanvasScaling, HeadlessAndReferenceScreensShowTheSameLayout) {
  UiTestScene small(540, 960);
  const ScreenRect a = TopRightButton(small)->screenRect();
  ExpectNear(a.center(), vec2(465, 910), "540x960");
  ExpectNear(a.max() - a.min(), vec2(100, 50), "540x960");

  UiTestScene big(1080, 1920);
  const ScreenRect b = TopRightButton(big)->screenRect();
  ExpectNear(b.center(), vec2(930, 1820), "1080x1920");
  ExpectNear(b.max() - b.min(), vec2(200, 100), "1080x1920");

  ExpectNear(small.canvas->CanvasToScreen(vec3(540, 960, 0)), vec2(270, 480), "canvas to screen");
  ExpectNear(vec2(small.canvas->ScreenToCanvas(vec2(270, 480))), vec2(540, 960), "screen to canvas");
}

TEST(CanvasLayout, ScreenResizeShiftsByAnchorsAndKeepsMovedObjectsWhereTheyWere) {
  UiTestScene ui(540, 960);
  ui.canvas->matchWidthOrHeight = 1;  // a wider or narrower screen changes the canvas width
  ui.canvas->Refresh();
  RectTransform* corner = TopRightButton(ui);
  RectTransform* bottomLeft = ui.Rect("BottomLeft", nullptr, vec2(100, 100), vec2(50, 50));
  // A bar across the top with 20-unit margins left and right.
  SceneObject* barObject = ui.scene.CreateObject("Bar", ui.canvasObject->transform());
  auto* bar = barObject->AddComponent<RectTransform>();
  bar->anchorMin = vec2(0, 1);
  bar->anchorMax = vec2(1, 1);
  bar->size = vec2(-40, 80);
  bar->SetAnchoredPosition(vec2(0, -40));
  EXPECT_NEAR(bar->rectSize().x, 1040, 1e-3f);

  // The game nudges the corner button (a tween would), then the window grows taller.
  corner->transform()->SetPosition(corner->transform()->position() + vec3(20, 0, 0));
  Screen::SetSize(1080, 2400);
  ui.Frame();  // the event system follows the screen at the start of the frame

  ASSERT_NEAR(ui.canvas->size().x, 864, 1e-3f);
  EXPECT_NEAR(corner->transform()->position().x, 864 - 150 + 20, 1e-3f);  // the nudge survives
  EXPECT_NEAR(corner->transform()->position().y, 1920 - 100, 1e-3f);
  EXPECT_NEAR(bottomLeft->transform()->position().x, 100, 1e-3f);
  EXPECT_NEAR(bottomLeft->transform()->position().y, 100, 1e-3f);
  EXPECT_NEAR(bar->rectSize().x, 824, 1e-3f);
  EXPECT_NEAR(bar->transform()->position().x, 432, 1e-3f);
  EXPECT_NEAR(bar->transform()->position().y, 1880, 1e-3f);
}

TEST(CanvasLayout, TransformsMoveScaleAndRotateTheRect) {
  UiTestScene ui;
  RectTransform* panel = ui.Rect("Panel", nullptr, vec2(540, 960), vec2(400, 400));
  RectTransform* child = ui.Rect("Child", panel->transform(), vec2(300, 200), vec2(100, 100));
  RectTransform* target = ui.Rect("Point", nullptr, vec2(200, 1600), vec2(10, 10));
  // The child sits 100 right of the panel's centre: 50 screen pixels.
  ExpectNear(child->screenCenter(), vec2(320, 480), "child before");

  // Moving to another UI object's world position puts the pivots together.
  panel->transform()->SetPosition(target->transform()->position());
  ExpectNear(panel->screenCenter(), target->screenCenter(), "moved panel");

  // Scaling the panel scales its children about the panel's pivot.
  panel->transform()->SetLocalScale(vec3(0.5f));
  const ScreenRect scaled = child->screenRect();
  ExpectNear(scaled.max() - scaled.min(), vec2(25, 25), "scaled child size");
  ExpectNear(scaled.center(), ui.ToScreen(vec2(200 + 50, 1600)), "scaled child place");

  // Scale 0 hides the rect from hits; a turn by 90 degrees swaps its extent.
  panel->transform()->SetLocalScale(vec3(0));
  EXPECT_FALSE(panel->screenRect().Contains(panel->screenCenter()));
  panel->transform()->SetLocalScale(vec3(1));
  RectTransform* wide = ui.Rect("Wide", nullptr, vec2(540, 400), vec2(200, 100));
  wide->transform()->SetLocalEulerAngles(vec3(0, 0, 90));
  const ScreenRect turned = wide->screenRect();
  ExpectNear(turned.max() - turned.min(), vec2(50, 100), "turned extent");
  EXPECT_TRUE(turned.Contains(ui.ToScreen(vec2(540, 480))));   // 80 above the centre: inside once turned
  EXPECT_FALSE(turned.Contains(ui.ToScreen(vec2(630, 400))));  // 90 right: outside once turned
}

TEST(CanvasLayout, HiddenPartsAreLaidOutWithTheCanvasAndNotSnappedBackWhenShown) {
  Screen::SetSize(540, 960);
  Scene scene;
  // Built outside the scene the way a template is, then brought in at once.
  auto root = SceneObject::Create("Canvas");
  root->AddComponent<Canvas>();
  auto panel = SceneObject::Create("Panel");
  panel->transform()->SetParent(root->transform(), false);
  auto* panelRect = panel->AddComponent<RectTransform>();
  panelRect->anchorMin = panelRect->anchorMax = vec2(0.5f, 1);
  panelRect->anchoredPosition = vec2(0, -300);
  panel->SetActive(false);
  scene.Adopt(root);

  ASSERT_TRUE(panelRect->isLaidOut());
  EXPECT_NEAR(panel->transform()->position().y, 1620, 1e-3f);
  // The game moves the hidden panel to its open place, then shows it.
  panel->transform()->SetPosition(vec3(540, 900, 0));
  panel->SetActive(true);
  EXPECT_NEAR(panel->transform()->position().y, 900, 1e-3f);

  // The same for a piece made later under the laid-out canvas (an instantiated
  // template) whose hidden part is moved before it is shown.
  auto box = SceneObject::Create("Box");
  auto* boxRect = box->AddComponent<RectTransform>();
  boxRect->anchoredPosition = vec2(100, 0);
  auto open = SceneObject::Create("Open");
  open->transform()->SetParent(box->transform(), false);
  auto* openRect = open->AddComponent<RectTransform>();
  openRect->anchoredPosition = vec2(0, 50);
  open->SetActive(false);
  scene.Adopt(box, root->transform());
  ASSERT_TRUE(openRect->isLaidOut());
  EXPECT_NEAR(open->transform()->position().x, 640, 1e-3f);
  EXPECT_NEAR(open->transform()->position().y, 1010, 1e-3f);
  open->transform()->SetPosition(vec3(10, 20, 0));
  open->SetActive(true);
  EXPECT_NEAR(open->transform()->position().x, 10, 1e-3f);
}

// A canvas whose object has no rect of its own makes one when it wakes; the
// pieces below it, woken by that, must lay out against the canvas's size and
// not against a default rect.
TEST(CanvasScaling, ChildrenWokenWithTheCanvasLayOutAgainstItsSize) {
  Scene scene;
  Screen::SetSize(540, 960);
  auto root = SceneObject::Create("Canvas");
  auto corner = SceneObject::Create("Corner");
  auto* rt = corner->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = vec2(1, 1);
  rt->size = vec2(200, 100);
  rt->anchoredPosition = vec2(-150, -100);
  corner->transform()->SetParent(root->transform(), false);
  root->AddComponent<Canvas>();
  scene.Adopt(root);
  ExpectNear(rt->screenRect().center(), (vec2(1080, 1920) - vec2(150, 100)) * 0.5f, "corner");
}
