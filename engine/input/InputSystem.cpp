#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/input/ScriptPlayer.h"
#include "engine/ui/EventSystem.h"

namespace pincut {

// What already changed this frame: a second change of the same thing waits.
struct InputSystem::Changes {
  std::bitset<kButtonCount> buttons;
  std::bitset<kKeyCount> keys;
  std::vector<int> fingers;
  bool Finger(int id) const { return std::find(fingers.begin(), fingers.end(), id) != fingers.end(); }
};

namespace {
constexpr int kMouse = EventSystem::kMousePointerId;
bool IsOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
}  // namespace

// The event system is made first, so that it starts its frame before this one feeds it.
InputSystem::InputSystem(Scene& scene) : scene_(scene), events_(&scene.System<EventSystem>()) {}

InputSystem::~InputSystem() = default;

void InputSystem::Queue(RawInputEvent event) { pending_.push_back(std::move(event)); }

void InputSystem::AttachScript(InputScript script) { script_ = std::make_unique<ScriptPlayer>(std::move(script)); }

bool InputSystem::isScriptDone() const { return !script_ || script_->done(); }

bool InputSystem::GetMouseButtonDown(int b) const { return b >= 0 && b < kButtonCount && down_[size_t(b)]; }
bool InputSystem::GetMouseButton(int b) const { return b >= 0 && b < kButtonCount && held_[size_t(b)]; }
bool InputSystem::GetMouseButtonUp(int b) const { return b >= 0 && b < kButtonCount && up_[size_t(b)]; }

Touch InputSystem::GetTouch(int index) const {
  if (index < 0 || index >= int(touches_.size())) return Touch{};
  return touches_[size_t(index)];
}

bool InputSystem::GetKeyDown(KeyCode key) const {
  const int k = int(key);
  return k > 0 && k < kKeyCount && keyDown_[size_t(k)];
}
bool InputSystem::GetKey(KeyCode key) const {
  const int k = int(key);
  return k > 0 && k < kKeyCount && keyHeld_[size_t(k)];
}
bool InputSystem::GetKeyUp(KeyCode key) const {
  const int k = int(key);
  return k > 0 && k < kKeyCount && keyUp_[size_t(k)];
}

Touch* InputSystem::FindTouch(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void InputSystem::FrameBegin(Scene& scene) {
  down_.reset();
  up_.reset();
  keyDown_.reset();
  keyUp_.reset();
  typed_.clear();
  std::erase_if(touches_, [](const Touch& t) { return IsOver(t.phase); });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = vec2(0);
  }
  if (primaryFinger_ >= 0 && !FindTouch(primaryFinger_)) primaryFinger_ = -1;

  const bool phone = Application::IsPhone();
  if (script_)
    for (RawInputEvent& e : script_->Play(scene.clock().frameCount, phone)) pending_.push_back(std::move(e));

  Changes changes;
  while (!pending_.empty()) {
    if (!Apply(pending_.front(), changes, phone)) break;
    pending_.pop_front();
  }
  if (phone) DerivePrimaryFromTouches();
}

bool InputSystem::Apply(const RawInputEvent& e, Changes& changes, bool phone) {
  switch (e.type) {
    case RawInputEvent::Type::MouseDown:
    case RawInputEvent::Type::MouseUp:
    case RawInputEvent::Type::MouseMove:
      // A phone's mouse is its first finger; the system's own copy of it would count twice.
      return phone || ApplyMouse(e, changes);
    case RawInputEvent::Type::Touch:
      return ApplyTouch(e, changes);
    case RawInputEvent::Type::KeyDown:
    case RawInputEvent::Type::KeyUp:
      return ApplyKey(e, changes);
    case RawInputEvent::Type::Text:
      typed_ += e.text;
      events_->TypeText(e.text);
      return true;
  }
  return true;
}

bool InputSystem::ApplyMouse(const RawInputEvent& e, Changes& changes) {
  const int b = e.button;
  if (e.type == RawInputEvent::Type::MouseMove || b < 0 || b >= kButtonCount) {
    // Once the primary button changed, the frame keeps its position: a flick
    // inside one frame then reads as a press here and a release over there.
    if (changes.buttons[0]) return false;
    mouse_ = e.position;
    events_->PointerMove(kMouse, mouse_);
    return true;
  }
  const size_t bit = size_t(b);
  if (changes.buttons[bit]) return false;
  mouse_ = e.position;
  const bool down = e.type == RawInputEvent::Type::MouseDown;
  // A down while held, or an up while not, lost its partner on the way: only the position counts.
  if (down == held_[bit]) {
    events_->PointerMove(kMouse, mouse_);
    return true;
  }
  changes.buttons[bit] = true;
  held_[bit] = down;
  (down ? down_ : up_)[bit] = true;
  if (b != 0)
    events_->PointerMove(kMouse, mouse_);
  else if (down)
    events_->PointerDown(kMouse, mouse_);
  else
    events_->PointerUp(kMouse, mouse_);
  return true;
}

bool InputSystem::ApplyTouch(const RawInputEvent& e, Changes& changes) {
  const int f = e.fingerId;
  if (f < 0) return true;
  Touch* t = FindTouch(f);
  switch (e.phase) {
    case TouchPhase::Began:
      if (changes.Finger(f)) return false;
      if (t) {
        t->deltaPosition = e.position - t->position;
        t->position = e.position;
        t->phase = TouchPhase::Began;
      } else {
        touches_.push_back({f, TouchPhase::Began, e.position, vec2(0)});
      }
      changes.fingers.push_back(f);
      events_->PointerDown(f, e.position);
      return true;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (!t) return true;
      // As for the mouse: the frame a finger touched or lifted keeps that position.
      if (IsOver(t->phase) || changes.Finger(f)) return false;
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      if (t->phase != TouchPhase::Began && t->phase != TouchPhase::Moved) t->phase = e.phase;
      events_->PointerMove(f, e.position);
      return true;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (!t) return true;
      if (changes.Finger(f)) return false;
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      t->phase = e.phase;
      changes.fingers.push_back(f);
      if (e.phase == TouchPhase::Ended) {
        events_->PointerUp(f, e.position);
      } else {
        events_->PointerMove(f, e.position);
        events_->PointerCancel(f);
      }
      return true;
  }
  return true;
}

bool InputSystem::ApplyKey(const RawInputEvent& e, Changes& changes) {
  const int k = int(e.key);
  if (k <= 0 || k >= kKeyCount) return true;
  const size_t bit = size_t(k);
  if (changes.keys[bit]) return false;
  const bool down = e.type == RawInputEvent::Type::KeyDown;
  if (down == keyHeld_[bit]) {
    // Held keys repeat; a held backspace keeps deleting.
    if (down && e.key == KeyCode::Backspace) events_->PressKey(UiKey::Backspace);
    return true;
  }
  changes.keys[bit] = true;
  keyHeld_[bit] = down;
  (down ? keyDown_ : keyUp_)[bit] = true;
  if (down && e.key == KeyCode::Backspace) events_->PressKey(UiKey::Backspace);
  if (down && e.key == KeyCode::Return) events_->PressKey(UiKey::Submit);
  return true;
}

void InputSystem::DerivePrimaryFromTouches() {
  if (primaryFinger_ >= 0) {
    if (const Touch* t = FindTouch(primaryFinger_)) {
      mouse_ = t->position;
      if (IsOver(t->phase)) {
        held_[0] = false;
        up_[0] = true;
      }
    }
  }
  // The finger that lifted stays primary until the next frame, so a new
  // primary never goes down in the frame the old one went up.
  if (primaryFinger_ < 0) {
    for (const Touch& t : touches_) {
      if (t.phase != TouchPhase::Began) continue;
      primaryFinger_ = t.fingerId;
      held_[0] = true;
      down_[0] = true;
      mouse_ = t.position;
      break;
    }
  }
  events_->TrackPointer(kMouse, mouse_);
}

}  // namespace pincut
