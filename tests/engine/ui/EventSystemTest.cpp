/*
 * Checks which control lies under a point and which graphic a ray hits, given visibility, draw
 * order, sorting and masks. The table test varies one HUD with a single button; each row is asked
 * first through IsPointOverControl and then by a real click, so that the two answers cannot drift
 * apart. The other tests follow the mouse and separate fingers through tracking, press and
 * release, and compare the draw order with the hit. Points are written in canvas units and
 * converted by ToScreen where the event system takes screen pixels.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiTestScene.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

using namespace pincut;
using pincut::test::UiTestScene;

namespace {
const vec2 kOnPlay(300, 500);

struct Hud {
  RectTransform* root;
  Button* play;
};

// A full-screen HUD holding one 200 x 100 button.
Hud MakeHud(UiTestScene& ui) {
  RectTransform* hud = ui.Rect("HUD", nullptr, vec2(0), vec2(1080, 1920));
  // With the pivot at its lower left corner the HUD spans (0, 0) to (1080, 1920), so a child's
  // position in it equals its canvas position.
  hud->pivot = vec2(0);
  // The pivot changed after the rect was created, so it is laid out again before the button is
  // placed inside it.
  hud->LayOutNow();
  return {hud, ui.ButtonAt("Play", kOnPlay, vec2(200, 100), hud->transform())};
}
}  // namespace

TEST(EventSystem, OverOnlyInteractiveControlsThatAreShownOnTop) {
  struct Row {
    const char* name;
    // Null in the rows that test the unchanged HUD.
    std::function<void(UiTestScene&, Hud&)> setup;
    vec2 at;
    bool over;
  } rows[] = {
      {"an interactable button", nullptr, kOnPlay, true},
      {"beside it", nullptr, vec2(300, 700), false},
      {"the button inactive", [](UiTestScene&, Hud& h) { h.play->gameObject()->SetActive(false); }, kOnPlay, false},
      {"its parent inactive", [](UiTestScene&, Hud& h) { h.root->gameObject()->SetActive(false); }, kOnPlay, false},
      {"the button not accepting presses", [](UiTestScene&, Hud& h) { h.play->interactable = false; }, kOnPlay, false},
      {"the button component disabled", [](UiTestScene&, Hud& h) { h.play->SetEnabled(false); }, kOnPlay, false},
      {"its image disabled",
       [](UiTestScene&, Hud& h) { h.play->gameObject()->GetComponent<Image>()->SetEnabled(false); }, kOnPlay, false},
      {"its image not a raycast target",
       [](UiTestScene&, Hud& h) { h.play->gameObject()->GetComponent<Image>()->raycastTarget = false; }, kOnPlay,
       false},
      {"a picture that is no control",
       [](UiTestScene& ui, Hud&) { ui.ImageAt("Logo", vec2(700, 500), vec2(100, 100)); }, vec2(700, 500), false},
      {"a label on the button that takes hits",
       [](UiTestScene& ui, Hud& h) {
         // The label covers the whole button and is hit first. It is no control itself, so the hit
         // has to count for the button above it in the hierarchy.
         RectTransform* label = ui.Rect("Text", h.play->transform(), vec2(100, 50), vec2(200, 100));
         label->gameObject()->AddComponent<Text>()->raycastTarget = true;
       },
       kOnPlay, true},
      {"a panel drawn over the button",
       [](UiTestScene& ui, Hud&) { ui.ImageAt("Panel", vec2(540, 960), vec2(1080, 1920)); }, kOnPlay, false},
      {"a panel drawn under the button",
       [](UiTestScene& ui, Hud&) {
         // Index 0 makes the panel the first sibling, drawn before the HUD and so beneath the
         // button.
         ui.ImageAt("Panel", vec2(540, 960), vec2(1080, 1920))->transform()->SetSiblingIndex(0);
       },
       kOnPlay, true},
      {"the button scaled to nothing", [](UiTestScene&, Hud& h) { h.play->transform()->SetLocalScale(vec3(0)); },
       kOnPlay, false},
      {"a canvas sorted above covers it",
       [](UiTestScene& ui, Hud&) {
         SceneObject* top = ui.scene.CreateObject("Overlay");
         // Sorting order ranks whole canvases, so the shade blocks the button although it is not
         // in the same hierarchy.
         top->AddComponent<Canvas>()->sortingOrder = 1;
         ui.ImageAt("Shade", vec2(540, 960), vec2(1080, 1920), top->transform());
       },
       kOnPlay, false},
      {"a canvas sorted below does not",
       [](UiTestScene& ui, Hud&) {
         SceneObject* under = ui.scene.CreateObject("Backdrop");
         // This canvas is created after the HUD's and would cover it by hierarchy order; the lower
         // sorting order puts it underneath.
         under->AddComponent<Canvas>()->sortingOrder = -1;
         ui.ImageAt("Shade", vec2(540, 960), vec2(1080, 1920), under->transform());
       },
       kOnPlay, true},
      {"masked out of a viewport",
       [](UiTestScene& ui, Hud& h) {
         // The viewport covers x 390 to 690 and y 50 to 350. The button keeps its place at (300,
         // 500) when reparented, so the mask cuts it off entirely.
         RectTransform* view = ui.Rect("Viewport", nullptr, vec2(540, 200), vec2(300, 300));
         view->gameObject()->AddComponent<RectMask>();
         h.play->transform()->SetParent(view->transform(), true);
       },
       kOnPlay, false},
      {"inside the viewport's mask",
       [](UiTestScene& ui, Hud& h) {
         // This one covers x 150 to 450 and y 350 to 650, so the button, at x 200 to 400 and y 450
         // to 550, lies wholly inside.
         RectTransform* view = ui.Rect("Viewport", nullptr, vec2(300, 500), vec2(300, 300));
         view->gameObject()->AddComponent<RectMask>();
         h.play->transform()->SetParent(view->transform(), true);
       },
       kOnPlay, true},
  };
  for (const Row& row : rows) {
    // Each setup changes the scene for good, so every row starts from a new one.
    UiTestScene ui;
    Hud hud = MakeHud(ui);
    if (row.setup) row.setup(ui, hud);
    EXPECT_EQ(ui.events->IsPointOverControl(ui.ToScreen(row.at)), row.over) << row.name;

    // A press there reaches the button exactly when the point is over it.
    int presses = 0;
    hud.play->onClick.AddListener([&] { ++presses; });
    ui.Click(row.at);
    EXPECT_EQ(presses, row.over && row.at == kOnPlay ? 1 : 0) << row.name;
  }
}

TEST(EventSystem, FingersAndTheMouseAreAskedAboutSeparately) {
  UiTestScene ui;
  MakeHud(ui);
  const vec2 onButton = ui.ToScreen(kOnPlay), elsewhere = ui.ToScreen(vec2(900, 1500));

  // Without an argument the question is about the mouse; fingers are asked about by id.
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());  // no mouse seen yet
  // Reports a position without a press, which is enough for the mouse to count as being over a
  // control.
  ui.events->TrackPointer(EventSystem::kMousePointerId, onButton);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  ui.events->TrackPointer(EventSystem::kMousePointerId, elsewhere);
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());

  ui.events->PointerDown(3, onButton);
  ui.events->PointerDown(4, elsewhere);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(3));
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(4));
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(7));  // never touched

  // A lifted finger still answers in the frame it lifted, and is gone after.
  ui.events->PointerUp(3, onButton);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(3));
  // The frame forgets the lifted finger but keeps the mouse, which has a position even when
  // nothing is pressed.
  ui.Frame();
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(3));
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());  // the mouse stayed where it was
}

TEST(EventSystem, DrawOrderIsHierarchyOrderAndTheLastDrawnIsHit) {
  UiTestScene ui;
  Image* first = ui.ImageAt("First", vec2(540, 960), vec2(300, 300));
  Image* second = ui.ImageAt("Second", vec2(540, 960), vec2(300, 300));
  // (150, 150) in a 300 x 300 parent is its centre, so all three images overlap at (540, 960).
  Image* child = ui.ImageAt("Child", vec2(150, 150), vec2(50, 50), first->transform());
  // A parent is drawn before its children, and its whole subtree before the next sibling.
  EXPECT_EQ(EventSystem::DrawOrder(ui.scene), (std::vector<Graphic*>{first, child, second}));
  EXPECT_EQ(ui.events->Raycast(ui.ToScreen(vec2(540, 960))).graphic, second);
  // Moving an object to the front of its siblings puts it under them.
  second->transform()->SetSiblingIndex(0);
  // The order is now second, first, child, so the child is drawn last and takes the hit.
  EXPECT_EQ(ui.events->Raycast(ui.ToScreen(vec2(540, 960))).graphic, child);
}
