#pragma once
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace pincut::test {

// A scene with one canvas on the headless 540 x 960 screen (half the
// reference resolution, so one screen pixel is two canvas units), and helpers
// that build UI pieces the way content does: a rect anchored at a point of its
// parent, laid out once.
class UiTestScene {
 public:
  explicit UiTestScene(int screenWidth = 540, int screenHeight = 960) {
    Screen::SetSize(screenWidth, screenHeight);
    canvasObject = scene.CreateObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    events = &scene.System<EventSystem>();
  }
  ~UiTestScene() { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  // A rect whose pivot sits `position` canvas units from its parent's
  // bottom-left corner.
  RectTransform* Rect(const std::string& name, Transform* parent, vec2 position, vec2 size) {
    SceneObject* o = scene.CreateObject(name, parent ? parent : canvasObject->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = vec2(0);
    rt->size = size;
    rt->SetAnchoredPosition(position);
    return rt;
  }
  Image* ImageAt(const std::string& name, vec2 position, vec2 size, Transform* parent = nullptr) {
    return Rect(name, parent, position, size)->gameObject()->AddComponent<Image>();
  }
  Button* ButtonAt(const std::string& name, vec2 position, vec2 size, Transform* parent = nullptr) {
    Image* image = ImageAt(name, position, size, parent);
    return image->gameObject()->AddComponent<Button>();
  }

  vec2 ToScreen(vec2 canvasPoint) const { return canvas->CanvasToScreen(vec3(canvasPoint, 0)); }
  void Down(vec2 canvasPoint, int pointer = EventSystem::kMousePointerId) {
    events->PointerDown(pointer, ToScreen(canvasPoint));
  }
  void Move(vec2 canvasPoint, int pointer = EventSystem::kMousePointerId) {
    events->PointerMove(pointer, ToScreen(canvasPoint));
  }
  void Up(vec2 canvasPoint, int pointer = EventSystem::kMousePointerId) {
    events->PointerUp(pointer, ToScreen(canvasPoint));
  }
  void Click(vec2 canvasPoint) {
    Down(canvasPoint);
    Up(canvasPoint);
  }
  void Frame() { scene.Tick(1.0f / 60); }

  Scene scene;
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
};

}  // namespace pincut::test
