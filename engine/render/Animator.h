#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimationClip.h"

namespace pincut {

struct AnimatorParameter {
  std::string name;
  bool defaultValue = false;
  void Fields(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "defaultValue", defaultValue);
  }
};

struct AnimatorState {
  std::string name;
  std::string clip;  // a clip of the animator by name; empty holds the pose
  float speed = 1;
  void Fields(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "clip", clip);
    Field(v, "speed", speed);
  }
};

// A switch from `from` ("" or "Any": from every other state) to `to` once the
// bool `parameter` reads `value`; with `atEnd` it also waits for a clip that
// does not loop to have played to its end. A transition with neither
// parameter nor atEnd never fires.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::string parameter;
  bool value = true;
  bool atEnd = false;
  void Fields(FieldVisitor& v) {
    Field(v, "from", from);
    Field(v, "to", to);
    Field(v, "parameter", parameter);
    Field(v, "value", value);
    Field(v, "atEnd", atEnd);
  }
};

// Plays keyframed transform clips through a small state machine, in Update
// with game time x `speed` x the state's speed. Switching states is immediate
// (no blending) and starts the new state's clip at 0.
//
// Events: when playback passes an event's time, every component of the
// animator's object is offered the function name through OnAnimationEvent, in
// component order, until one answers that it handled it; if none does, one
// line goes to the engine's error channel. An event at 0 fires when its state
// starts; events of a looping clip fire again on every loop.
//
// Deactivating the object (or disabling the animator) puts it back to its
// default state and parameter values.
class Animator : public Component {
 public:
  float speed = 1;  // below 0 reads as 0
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimationClip> clips;
  // The first is the default unless defaultState names one. With no states,
  // each clip is a state of its own name and the first clip plays.
  std::vector<AnimatorState> states;
  std::string defaultState;
  std::vector<AnimatorTransition> transitions;

  void Fields(FieldVisitor& v) override;

  // An unknown name is reported and changes nothing; reading one gives false.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Jumps to a state by name, its clip at `normalizedTime` of its length.
  void Play(std::string_view state, float normalizedTime = 0);
  std::string_view currentState() const;
  // Seconds into the current state's clip (wrapped for a looping clip).
  float stateTime() const { return stateTime_; }
  // Advances by `seconds` of animator time (already multiplied by speed).
  void Advance(float seconds);

  void OnEnable() override;
  void Update() override;

 private:
  const std::vector<AnimatorState>& States() const { return states.empty() ? implicitStates_ : states; }
  const AnimationClip* ClipOf(int state) const;
  float StateSpeed() const;
  void Dispatch(const std::string& function);
  bool Interrupted(uint64_t entry, bool wasActive) const;
  int FindState(std::string_view name) const;
  void Enter(int state, float time);
  bool TryTransitions();
  void FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom);
  void Apply(const AnimationClip& clip, float time);
  void ResetToDefaults();

  std::vector<bool> values_;
  int state_ = -1;
  float stateTime_ = 0;
  bool reachedEnd_ = false;
  bool enteredThisStep_ = false;
  uint64_t entries_ = 0;  // counts state entries, so an event that switches state ends the step
  std::vector<AnimatorState> implicitStates_;
  std::vector<Ref<Transform>> trackTargets_;
  const AnimationClip* targetsFor_ = nullptr;
};

}  // namespace pincut
