#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"

using namespace pincut;
using pincut::test::UiTestScene;

namespace {

// The store's shape: a 600-wide view over five 600-wide pages, and a bar below.
struct Store {
  ScrollRect* view;
  RectTransform* content;
  Scrollbar* bar;
  RectTransform* handle;
  Button* cell;  // on page 0, at the view's centre
};

constexpr float kViewLeft = 540 - 300;

Store MakeStore(UiTestScene& ui) {
  Store s;
  Image* viewImage = ui.ImageAt("Scroll", vec2(540, 960), vec2(600, 300));
  s.view = viewImage->gameObject()->AddComponent<ScrollRect>();

  SceneObject* content = ui.scene.CreateObject("Content", viewImage->transform());
  s.content = content->AddComponent<RectTransform>();
  s.content->anchorMin = s.content->anchorMax = s.content->pivot = vec2(0, 0.5f);
  s.content->size = vec2(3000, 300);
  s.content->SetAnchoredPosition(vec2(0));
  s.cell = ui.ButtonAt("Cell 0", vec2(300, 150), vec2(200, 200), content->transform());

  Image* barImage = ui.ImageAt("Bar", vec2(540, 700), vec2(600, 20));
  s.bar = barImage->gameObject()->AddComponent<Scrollbar>();
  SceneObject* handle = ui.scene.CreateObject("Handle", barImage->transform());
  s.handle = handle->AddComponent<RectTransform>();
  s.handle->size = vec2(0);
  handle->AddComponent<Image>();
  s.bar->handleRect = s.handle;

  s.view->content = s.content;
  s.view->horizontalScrollbar = s.bar;
  ui.Frame();  // Start links the bar and sizes it from the content
  return s;
}

float ContentLeft(const Store& s) {
  vec3 corners[4];
  s.content->GetWorldCorners(corners);
  return corners[0].x;
}

}  // namespace

TEST(ScrollRect, ScrollbarValueMovesTheContent) {
  struct Row {
    float value;
    float expectedValue;
    float contentLeft;
  } rows[] = {
      {0, 0, kViewLeft},                // first page in view
      {1, 1, kViewLeft - 2400},         // last page: right edges together
      {0.25f, 0.25f, kViewLeft - 600},  // one page along
      {0.5f, 0.5f, kViewLeft - 1200},
      {1.5f, 1, kViewLeft - 2400},  // clamped
      {-1, 0, kViewLeft},
  };
  for (const Row& row : rows) {
    UiTestScene ui;
    Store s = MakeStore(ui);
    EXPECT_NEAR(s.bar->size, 0.2f, 1e-5f);
    std::vector<vec2> heard;
    s.view->onValueChanged.AddListener([&](vec2 p) { heard.push_back(p); });
    s.bar->SetValue(0.6f);  // from somewhere else first, so every row changes the value
    heard.clear();
    s.bar->SetValue(row.value);
    EXPECT_NEAR(s.bar->value(), row.expectedValue, 1e-5f) << row.value;
    EXPECT_NEAR(ContentLeft(s), row.contentLeft, 1e-2f) << row.value;
    EXPECT_NEAR(s.view->horizontalNormalizedPosition(), row.expectedValue, 1e-5f) << row.value;
    ASSERT_EQ(heard.size(), 1u) << row.value;
    EXPECT_NEAR(heard[0].x, row.expectedValue, 1e-5f);

    // The handle is a fifth of the bar and travels the other four fifths.
    const ScreenRect bar = s.bar->rectTransform()->screenRect();
    const ScreenRect handle = s.handle->screenRect();
    EXPECT_NEAR(handle.max().x - handle.min().x, 0.2f * (bar.max().x - bar.min().x), 1e-3f);
    EXPECT_NEAR(handle.min().x, bar.min().x + row.expectedValue * 0.8f * (bar.max().x - bar.min().x), 1e-3f);
  }
}

TEST(ScrollRect, DraggingTheContentMovesTheBarUntilTheEdges) {
  UiTestScene ui;
  Store s = MakeStore(ui);
  std::vector<float> barHeard;
  s.bar->onValueChanged.AddListener([&](float v) { barHeard.push_back(v); });

  // 300 canvas units to the left, in small steps, starting on the cell.
  ui.Down(vec2(540, 960));
  for (int i = 1; i <= 10; ++i) ui.Move(vec2(540 - 30 * i, 960));
  EXPECT_NEAR(ContentLeft(s), kViewLeft - 300, 1e-2f);
  EXPECT_NEAR(s.bar->value(), 0.125f, 1e-5f);
  ASSERT_FALSE(barHeard.empty());
  EXPECT_NEAR(barHeard.back(), 0.125f, 1e-5f);

  ui.Move(vec2(540 - 5000, 960));  // far past the last page
  EXPECT_NEAR(s.bar->value(), 1, 1e-5f);
  EXPECT_NEAR(ContentLeft(s), kViewLeft - 2400, 1e-2f);
  ui.Move(vec2(540 + 5000, 960));  // and back past the first
  EXPECT_NEAR(s.bar->value(), 0, 1e-5f);
  EXPECT_NEAR(ContentLeft(s), kViewLeft, 1e-2f);
  ui.Up(vec2(540 + 5000, 960));
}

TEST(ScrollRect, ADragIsNotAPressOfTheCellItStartedOn) {
  UiTestScene ui;
  Store s = MakeStore(ui);
  int presses = 0;
  s.cell->onClick.AddListener([&] { ++presses; });

  ui.Click(vec2(540, 960));
  EXPECT_EQ(presses, 1);

  ui.Down(vec2(540, 960));
  ui.Move(vec2(500, 960));
  ui.Move(vec2(540, 960));  // back over the cell before letting go
  ui.Up(vec2(540, 960));
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(s.cell->isPressed());

  // Travel under the drag threshold is still a press.
  ui.Down(vec2(540, 960));
  ui.Move(vec2(532, 960));  // 4 screen pixels
  ui.Up(vec2(532, 960));
  EXPECT_EQ(presses, 2);
}

TEST(ScrollRect, DraggingTheBarAndMovingTheContentInCode) {
  UiTestScene ui;
  Store s = MakeStore(ui);
  // The handle travels 480 of the bar's 600 units: 240 canvas units is half way.
  ui.Down(vec2(300, 700));
  ui.Move(vec2(540, 700));
  ui.Up(vec2(540, 700));
  EXPECT_NEAR(s.bar->value(), 0.5f, 1e-4f);
  EXPECT_NEAR(ContentLeft(s), kViewLeft - 1200, 1e-2f);

  // Content moved by a tween: the bar and the view's listeners follow at the next frame.
  std::vector<vec2> heard;
  s.view->onValueChanged.AddListener([&](vec2 p) { heard.push_back(p); });
  s.content->transform()->SetPosition(s.content->transform()->position() + vec3(600, 0, 0));
  ui.Frame();
  EXPECT_NEAR(s.bar->value(), 0.25f, 1e-4f);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NEAR(heard[0].x, 0.25f, 1e-4f);
}
