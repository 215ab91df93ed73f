/*
 * Turns a stream of pointer and key events into presses, drags, focus and typing. PointerDown
 * raycasts once and stores the press and drag targets with the pointer; PointerMove decides
 * whether the travel has become a drag; Release ends both, and raycasts again before it grants a
 * click. Handlers can destroy controls or change the pointer map, so targets are held as
 * references and pointers are looked up again where handlers may have run. At most one field has
 * the focus and one dropdown is registered as open.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace pincut {
namespace {
bool IsAtOrBelow(const SceneObject* object, const SceneObject* ancestor) {
  // A null on either side is no match, so the null list of a closed dropdown matches nothing.
  if (!object || !ancestor) return false;
  return object == ancestor || object->transform()->IsChildOf(ancestor->transform());
}

// The root canvases of a scene that are drawn, in drawing order.
std::vector<Canvas*> CanvasesInOrder(const Scene& scene) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : scene.FindAll<Canvas>()) {
    if (!c->isActiveAndEnabled()) continue;
    const Transform* parent = c->transform()->parent();
    // A canvas below another is skipped, because its graphics are already gathered from the outer
    // one and would be listed twice.
    if (parent && parent->gameObject()->GetComponentInParent<Canvas>()) continue;
    canvases.push_back(c);
  }
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

void Call(Selectable* s, const char* hook, const std::function<void()>& f) {
  if (s) Scene::Invoke(s, hook, f);
}
}  // namespace

EventSystem* EventSystem::current() {
  Scene* s = Scene::Active();
  return s ? s->FindSystem<EventSystem>() : nullptr;
}

bool EventSystem::IsPointerOverGameObject() { return IsPointerOverGameObject(kMousePointerId); }

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  EventSystem* events = current();
  return events && events->IsPointerOver(pointerId);
}

// Raycasts the last reported position afresh, so the answer follows UI that moves under a resting
// pointer. A finger that lifted keeps its entry until the next FrameBegin and still counts until
// then.
bool EventSystem::IsPointerOver(int pointerId) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return false;
  return IsPointOverControl(it->second.position);
}

bool EventSystem::IsPointOverControl(vec2 screenPoint) { return Raycast(screenPoint).control != nullptr; }

std::vector<Graphic*> EventSystem::DrawOrder(const Scene& scene) {
  std::vector<Graphic*> out;
  for (Canvas* c : CanvasesInOrder(scene))
    for (Graphic* g : c->gameObject()->GetComponentsInChildren<Graphic>())
      if (g->isActiveAndEnabled()) out.push_back(g);
  return out;
}

// Climbs from the graphic's own object to the root; the point must lie inside the rect of every
// active mask on the way. A mask on an object without a rect hides nothing.
bool EventSystem::IsMaskedOut(const Graphic* graphic, vec2 screenPoint) {
  for (const SceneObject* o = graphic->gameObject(); o;) {
    for (RectMask* mask : o->GetComponents<RectMask>()) {
      if (!mask->isActiveAndEnabled()) continue;
      const RectTransform* rt = o->GetComponent<RectTransform>();
      if (rt && !rt->screenRect().Contains(screenPoint)) return true;
    }
    const Transform* parent = o->transform()->parent();
    o = parent ? parent->gameObject() : nullptr;
  }
  return false;
}

void EventSystem::RefreshCanvases() {
  for (Canvas* c : scene_.FindAll<Canvas>()) c->Refresh();
}

// Canvases are refreshed first so that rects match the current screen. The topmost graphic is then
// found by walking the drawing order backwards, and the climb from it fills each target separately
// with the nearest match: a button inside a scroll view can yield the button as clickTarget and
// the view as dragTarget.
UiHit EventSystem::Raycast(vec2 p) {
  RefreshCanvases();
  UiHit hit;
  const std::vector<Graphic*> drawn = DrawOrder(scene_);
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    Graphic* g = *it;
    // Such a graphic lets the point through to whatever is drawn beneath it.
    if (!g->raycastTarget) continue;
    const RectTransform* rt = g->rectTransform();
    if (!rt || !rt->screenRect().Contains(p) || IsMaskedOut(g, p)) continue;
    hit.graphic = g;
    break;
  }
  if (!hit.graphic) return hit;
  const Canvas* canvas = hit.graphic->rectTransform()->canvas();
  for (const SceneObject* o = hit.graphic->gameObject(); o;) {
    for (Selectable* s : o->GetComponents<Selectable>()) {
      if (!s->IsInteractable()) continue;
      if (!hit.control) hit.control = s;
      if (!hit.clickTarget && s->HandlesClick()) hit.clickTarget = s;
      if (!hit.dragTarget && s->HandlesDrag()) hit.dragTarget = s;
    }
    // Tested after the scan, so controls on the canvas object itself still count.
    if (canvas && o == canvas->gameObject()) break;
    const Transform* parent = o->transform()->parent();
    o = parent ? parent->gameObject() : nullptr;
  }
  return hit;
}

std::optional<vec2> EventSystem::ScreenCenterOf(const Scene& scene, std::string_view nameOrPath) {
  const SceneObject* o = scene.Find(nameOrPath);
  const RectTransform* rt = o ? o->GetComponent<RectTransform>() : nullptr;
  if (!rt) return std::nullopt;
  const ScreenRect r = rt->screenRect();
  if (!r.valid) return std::nullopt;
  return r.center();
}

void EventSystem::FrameBegin(Scene&) {
  std::erase_if(pointers_, [](const auto& entry) { return entry.second.ended; });
  RefreshCanvases();
}

void EventSystem::TrackPointer(int pointerId, vec2 position) {
  Pointer& p = pointers_[pointerId];
  p.position = position;
  p.ended = false;
}

void EventSystem::PointerDown(int pointerId, vec2 position) {
  Pointer& existing = pointers_[pointerId];
  // A pointer that goes down twice lost its release on the way: drop the old press.
  if (existing.down) Release(pointerId, existing, false);

  const UiHit hit = Raycast(position);
  if (Dropdown* open = openDropdown_) {
    const SceneObject* at = hit.graphic ? hit.graphic->gameObject() : nullptr;
    // A press on the dropdown itself is left alone: its click closes the list on release, and
    // hiding it here would make that click open it again. A press elsewhere closes the list and
    // still reaches the control it hit.
    if (!IsAtOrBelow(at, open->list()) && !IsAtOrBelow(at, open->gameObject())) open->Hide();
    // Also forgets a dropdown that closed by itself, for instance after an item was chosen.
    if (!open->isExpanded()) openDropdown_ = nullptr;
  }
  if (InputField* field = focused_)
    if (hit.clickTarget != field) SetFocus(nullptr);

  // Handlers above may have changed the map: look the pointer up again.
  Pointer& p = pointers_[pointerId];
  p.position = position;
  p.pressPosition = position;
  p.down = true;
  p.ended = false;
  p.dragging = false;
  p.press = hit.clickTarget;
  p.drag = hit.dragTarget;
  if (Selectable* s = p.press) {
    s->SetPressed(true);
    PointerEventData e{pointerId, position, position, vec2(0)};
    Call(s, "OnPointerDown", [&] { s->OnPointerDown(e); });
  }
}

void EventSystem::PointerMove(int pointerId, vec2 position) {
  Pointer& p = pointers_[pointerId];
  const vec2 delta = position - p.position;
  p.position = position;
  p.ended = false;
  if (!p.down || delta == vec2(0)) return;
  PointerEventData e{pointerId, position, p.pressPosition, delta};
  // With a threshold of 10 and a press at (100, 100), a move to (106, 100) does nothing. A further
  // move to (112, 100) has travelled 12 and starts the drag: OnBeginDrag gets a delta of 6, the
  // first OnDrag one of 12.
  if (Selectable* d = p.drag; d && !p.dragging && glm::distance(position, p.pressPosition) >= dragThreshold) {
    p.dragging = true;
    // Dragging a scroll view is not a press of the cell it started on.
    if (Selectable* s = p.press; s && s != d) {
      // The press is dropped without OnPointerUp, and with p.press null the release brings no
      // click either.
      s->SetPressed(false);
      p.press = nullptr;
    }
    Call(d, "OnBeginDrag", [&] { d->OnBeginDrag(e); });
    // The travel before the threshold counts too, so the content stays under the finger.
    e.delta = position - p.pressPosition;
  }
  if (p.dragging)
    if (Selectable* d = p.drag) Call(d, "OnDrag", [&] { d->OnDrag(e); });
}

void EventSystem::PointerUp(int pointerId, vec2 position) {
  // The last stretch of travel counts as a move, so it can still start a drag and thereby cancel
  // the press.
  PointerMove(pointerId, position);
  Pointer& p = pointers_[pointerId];
  if (p.down) Release(pointerId, p, true);
  // A finger's entry is marked for removal, while the mouse keeps its entry because it has a
  // position with no button down.
  if (pointerId != kMousePointerId) pointers_[pointerId].ended = true;
}

void EventSystem::PointerCancel(int pointerId) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  // Cancelling withholds only the click; OnPointerUp and OnEndDrag still reach their controls.
  if (it->second.down) Release(pointerId, it->second, false);
  pointers_[pointerId].ended = pointerId != kMousePointerId;
}

// Copies what it needs and clears the pointer before any handler runs, so handlers find it already
// up. The order is OnPointerUp, OnPointerClick, then OnEndDrag.
void EventSystem::Release(int pointerId, Pointer& p, bool click) {
  const vec2 position = p.position;
  PointerEventData e{pointerId, position, p.pressPosition, vec2(0)};
  Ref<Selectable> pressed = p.press;
  Ref<Selectable> dragged = p.drag;
  const bool wasDragging = p.dragging;
  p.down = false;
  p.dragging = false;
  p.press = nullptr;
  p.drag = nullptr;
  // `p` may not survive the handlers below.
  if (Selectable* s = pressed) {
    s->SetPressed(false);
    Call(s, "OnPointerUp", [&] { s->OnPointerUp(e); });
    if (click) {
      const UiHit hit = Raycast(position);
      // Read again from the reference, since OnPointerUp may have destroyed the control. The click
      // needs the same control to be the click target at the release point.
      Selectable* again = pressed;
      if (again && hit.clickTarget == again) Call(again, "OnPointerClick", [&] { again->OnPointerClick(e); });
    }
  }
  if (wasDragging)
    if (Selectable* d = dragged) Call(d, "OnEndDrag", [&] { d->OnEndDrag(e); });
}

void EventSystem::TypeText(std::string_view utf8) {
  if (InputField* f = focused_) f->TypeText(utf8);
}

void EventSystem::PressKey(UiKey key) {
  InputField* f = focused_;
  if (!f) return;
  if (key == UiKey::Backspace)
    f->Backspace();
  else if (key == UiKey::Submit)
    SetFocus(nullptr);
}

InputField* EventSystem::focused() const { return focused_; }

void EventSystem::SetFocus(InputField* field) {
  InputField* old = focused_;
  if (old == field) {
    // The field may have ended its edit while keeping the focus; focusing it again resumes
    // editing.
    if (field && !field->isFocused()) field->BeginEdit();
    return;
  }
  // Changed before EndEdit, so that a listener of the old field already sees the new focus.
  focused_ = field;
  if (old) old->EndEdit();
  if (field) field->BeginEdit();
}

void EventSystem::SetOpenDropdown(Dropdown* dropdown) {
  Dropdown* old = openDropdown_;
  // Recorded before the previous dropdown is hidden, so anything that runs during Hide sees the
  // new one.
  openDropdown_ = dropdown;
  if (old && old != dropdown) old->Hide();
}

}  // namespace pincut
