#pragma once
#include <bitset>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/input/RawInputEvent.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/Touch.h"

namespace pincut {

class EventSystem;
class ScriptPlayer;

// The input state of one scene's frame, built at the start of each Tick from
// the raw events queued since the last one (the SDL backend, a script).
//
// Each pointer, button and key changes at most once per frame: an event that
// would undo a change already made this frame (an up right after a down, a
// finger lifted in the frame it touched) waits, with everything queued after
// it, for the next frame. So a quick tap reads as down in one frame and up in
// the next, never as neither. Once the primary button or a finger changed,
// its moves wait too: the press frame reports where the press was and the
// release frame where the release was, so a flick inside one frame still
// reads as a swipe from one place to the other.
//
// On a phone (Application::IsPhone()) the primary pointer is the first finger:
// mouse button 0 goes down when a touch begins with no other finger down,
// follows that finger, and goes up when that finger lifts; raw mouse events
// are ignored there. Elsewhere the mouse is the mouse and touches are touches.
//
// Every event also reaches the scene's EventSystem in order, which turns them
// into presses, drags and typing.
class InputSystem : public SceneSystem {
 public:
  static constexpr int kButtonCount = 3;

  explicit InputSystem(Scene& scene);
  ~InputSystem() override;

  // From the backends, any time between frames (main thread).
  void Queue(RawInputEvent event);
  // Plays a parsed script from now on, replacing any other.
  void AttachScript(InputScript script);
  // True once every event of the attached script has been played (or with none).
  bool isScriptDone() const;

  bool GetMouseButtonDown(int button) const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonUp(int button) const;
  // Screen pixels, z = 0.
  vec3 mousePosition() const { return vec3(mouse_, 0); }
  int touchCount() const { return int(touches_.size()); }
  // An empty touch (finger -1, Canceled) for an index out of range.
  Touch GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }
  bool GetKeyDown(KeyCode key) const;
  bool GetKey(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  // Text typed this frame, UTF-8.
  const std::string& inputString() const { return typed_; }

  void FrameBegin(Scene& scene) override;
  // After the event system's own frame start, before everything else.
  int Order() const override { return -100; }

 private:
  static constexpr int kKeyCount = 4;
  struct Changes;
  // False when the event must wait for the next frame.
  bool Apply(const RawInputEvent& e, Changes& changes, bool phone);
  bool ApplyMouse(const RawInputEvent& e, Changes& changes);
  bool ApplyTouch(const RawInputEvent& e, Changes& changes);
  bool ApplyKey(const RawInputEvent& e, Changes& changes);
  void DerivePrimaryFromTouches();
  Touch* FindTouch(int fingerId);

  Scene& scene_;
  EventSystem* events_;
  std::deque<RawInputEvent> pending_;
  std::unique_ptr<ScriptPlayer> script_;

  std::bitset<kButtonCount> held_, down_, up_;
  vec2 mouse_{0};
  std::vector<Touch> touches_;
  int primaryFinger_ = -1;
  std::bitset<kKeyCount> keyHeld_, keyDown_, keyUp_;
  std::string typed_;
};

}  // namespace pincut
