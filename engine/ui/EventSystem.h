#pragma once
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace pincut {

class Graphic;
class Selectable;
class InputField;
class Dropdown;

// What lies under a screen point.
struct UiHit {
  Graphic* graphic = nullptr;         // the topmost raycast-target graphic there
  Selectable* control = nullptr;      // nearest interactable control at or above it
  Selectable* clickTarget = nullptr;  // nearest interactable control that takes presses
  Selectable* dragTarget = nullptr;   // nearest interactable control that takes drags
};

enum class UiKey { Backspace, Submit };

// The UI side of input, one per scene (scene.System<EventSystem>(); the input
// system makes it). The input system feeds it every pointer and key event of a
// frame, in order, and it turns them into presses, drags, focus and typing.
//
// Hits: canvases in ascending sortingOrder, each drawn in hierarchy order
// (parents before children, earlier siblings first); the last graphic drawn
// under a point is the one hit, and only active, enabled raycast targets inside
// every RectMask above them count. The press then goes to the nearest
// interactable control at or above the graphic; a graphic that belongs to no
// such control blocks the point without being "over" anything.
class EventSystem : public SceneSystem {
 public:
  static constexpr int kMousePointerId = -1;

  explicit EventSystem(Scene& scene) : scene_(scene) {}

  // The active scene's event system, or null.
  static EventSystem* current();
  // Whether the mouse (or, on a phone, the primary pointer) is over an
  // interactive control of the active scene.
  static bool IsPointerOverGameObject();
  // Whether that finger (or kMousePointerId) is over an interactive control.
  // False for a finger that is not down (or that lifted before this frame).
  static bool IsPointerOverGameObject(int pointerId);

  bool IsPointerOver(int pointerId);
  bool IsPointOverControl(vec2 screenPoint);
  UiHit Raycast(vec2 screenPoint);

  // Every graphic that is drawn, in drawing order (the order hits reverse).
  static std::vector<Graphic*> DrawOrder(const Scene& scene);
  // Whether a RectMask above the graphic hides that point of it.
  static bool IsMaskedOut(const Graphic* graphic, vec2 screenPoint);
  // The centre, in screen pixels, of an active UI object found by name or path
  // ("Canvas/LevelDone/Next"), or nothing.
  static std::optional<vec2> ScreenCenterOf(const Scene& scene, std::string_view nameOrPath);

  // The feed. Positions are screen pixels, origin bottom-left.
  void PointerDown(int pointerId, vec2 position);
  void PointerMove(int pointerId, vec2 position);
  void PointerUp(int pointerId, vec2 position);
  // The pointer went away without a release (a touch the system took back).
  void PointerCancel(int pointerId);
  // Only remembers where a pointer is (the mouse moving with no button down).
  void TrackPointer(int pointerId, vec2 position);
  void TypeText(std::string_view utf8);
  void PressKey(UiKey key);

  InputField* focused() const;
  // Ends the edit of the field that had the focus (onEndEdit), then starts the new one.
  void SetFocus(InputField* field);
  // An open drop-down list closes at the next press outside it.
  void SetOpenDropdown(Dropdown* dropdown);

  // Travel in screen pixels after which a held pointer drags a scroll view
  // instead of pressing what it went down on.
  float dragThreshold = 10;

  void FrameBegin(Scene& scene) override;
  // Before the input system, which feeds it during its own FrameBegin.
  int Order() const override { return -110; }

 private:
  struct Pointer {
    vec2 position{0};
    vec2 pressPosition{0};
    bool down = false;
    bool ended = false;  // a finger that lifted: forgotten at the next frame
    bool dragging = false;
    Ref<Selectable> press;
    Ref<Selectable> drag;
  };
  void RefreshCanvases();
  void Release(int pointerId, Pointer& p, bool click);

  Scene& scene_;
  std::map<int, Pointer> pointers_;
  Ref<InputField> focused_;
  Ref<Dropdown> openDropdown_;
};

}  // namespace pincut
