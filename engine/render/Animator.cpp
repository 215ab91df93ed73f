/*
 * Plays clips through a state machine whose switches depend on bool parameters and on clips
 * reaching their end. Each Update scales the frame time and hands it to Advance, which first takes
 * due transitions, then fires the events passed, then poses the transforms through Apply. Event
 * handlers may call back into the animator, so Enter counts entries in entries_ and a running step
 * gives up once that count has moved. OnEnable has to run first: it fills the parameter values and
 * enters the starting state.
 */
#include "engine/render/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace pincut {
namespace {
// More switches than this in one step means two states keep handing over to
// each other; the rest waits for the next frame.
constexpr int kMaxTransitionsPerStep = 8;
// Bounds the event passes when a tiny clip meets a long frame: at the minimum length of 0.0001 s,
// a 0.5 s step would be 5000 loops. Advance folds what is left beyond the bound without firing its
// events.
constexpr int kMaxLoopsPerStep = 1000;
constexpr float kMinLength = 1e-4f;
}  // namespace

// Needs keys in rising time. The two early returns guarantee that upper_bound finds a key with
// another before it. With keys at 0 and 2, time 0.5 gives f = 0.25. Where two keys share a time,
// the later one starts the next blend, which makes a jump.
vec3 AnimationTrack::Sample(float time) const {
  if (keys.empty()) return vec3(0);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto hi = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationKey& k) { return t < k.time; });
  auto lo = hi - 1;
  const float span = hi->time - lo->time;
  const float f = span > 0 ? (time - lo->time) / span : 1.0f;
  return glm::mix(lo->value, hi->value, f);
}

void Animator::Fields(FieldVisitor& v) {
  Field(v, "speed", speed);
  Field(v, "parameters", parameters);
  Field(v, "clips", clips);
  Field(v, "states", states);
  Field(v, "defaultState", defaultState);
  Field(v, "transitions", transitions);
}

bool Animator::HasParameter(std::string_view name) const {
  return std::any_of(parameters.begin(), parameters.end(), [&](auto& p) { return p.name == name; });
}

// values_ runs parallel to `parameters` by index, and the first parameter of that name wins. A
// value set here lasts until the next ResetToDefaults.
void Animator::SetBool(std::string_view name, bool value) {
  values_.resize(parameters.size(), false);
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == name) {
      values_[i] = value;
      return;
    }
  }
  Log::Error("Animator on \"" + (gameObject() ? gameObject()->name : std::string()) + "\": no parameter \"" +
             std::string(name) + "\"");
}

bool Animator::GetBool(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return i < values_.size() ? bool(values_[i]) : parameters[i].defaultValue;
  return false;
}

int Animator::FindState(std::string_view name) const {
  const auto& list = States();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return int(i);
  return -1;
}

// Null both for a state without a clip and for a clip name that matches nothing; callers treat the
// two alike. The pointer goes into `clips`, so it holds only while that list is unchanged.
const AnimationClip* Animator::ClipOf(int state) const {
  const auto& list = States();
  if (state < 0 || state >= int(list.size()) || list[size_t(state)].clip.empty()) return nullptr;
  for (const AnimationClip& c : clips)
    if (c.name == list[size_t(state)].clip) return &c;
  return nullptr;
}

float Animator::StateSpeed() const {
  const auto& list = States();
  return state_ >= 0 && state_ < int(list.size()) ? list[size_t(state_)].speed : 1.0f;
}

// The view points into the state's own name and is valid only as long as the state list is left
// alone.
std::string_view Animator::currentState() const {
  const auto& list = States();
  return state_ >= 0 && state_ < int(list.size()) ? std::string_view(list[size_t(state_)].name) : std::string_view();
}

// Runs on every enable, so a re-enabled animator forgets its parameters and position and starts
// over. An unknown defaultState is logged and the first state is used instead.
void Animator::ResetToDefaults() {
  values_.clear();
  for (const AnimatorParameter& p : parameters) values_.push_back(p.defaultValue);
  implicitStates_.clear();
  for (const AnimationClip& c : clips) implicitStates_.push_back({c.name, c.name, 1});
  const auto& list = States();
  int first = list.empty() ? -1 : 0;
  if (!defaultState.empty()) {
    const int named = FindState(defaultState);
    if (named >= 0)
      first = named;
    else
      Log::Error("Animator on \"" + gameObject()->name + "\": no state \"" + defaultState + "\" to start in");
  }
  for (const AnimatorState& s : list)
    if (!s.clip.empty() && std::none_of(clips.begin(), clips.end(), [&](auto& c) { return c.name == s.clip; }))
      Log::Error("Animator on \"" + gameObject()->name + "\": state \"" + s.name + "\" names no clip \"" + s.clip +
                 "\"");
  state_ = -1;
  // Forces the next Apply to look its targets up again, even for the same clip.
  targetsFor_ = nullptr;
  if (first >= 0) Enter(first, 0);
}

void Animator::OnEnable() { ResetToDefaults(); }

// Negative speeds count as 0, so playback can pause but not run backwards. Transitions are still
// tried at speed 0.
void Animator::Update() { Advance(Time::deltaTime() * std::max(0.0f, speed) * std::max(0.0f, StateSpeed())); }

void Animator::Play(std::string_view stateName, float normalizedTime) {
  const int s = FindState(stateName);
  if (s < 0) {
    Log::Error("Animator on \"" + (gameObject() ? gameObject()->name : std::string()) + "\": no state \"" +
               std::string(stateName) + "\"");
    return;
  }
  const AnimationClip* clip = ClipOf(s);
  // A fraction of the clip, not seconds: 0.5 in a 2 s clip starts at 1 s.
  Enter(s, clip ? normalizedTime * std::max(kMinLength, clip->length) : 0);
}

// Poses the object at once, without waiting for the next Advance. Entering the current state again
// restarts it and still raises entries_, which is how a running step notices.
void Animator::Enter(int state, float time) {
  state_ = state;
  stateTime_ = time;
  reachedEnd_ = false;
  enteredThisStep_ = true;
  ++entries_;
  if (const AnimationClip* clip = ClipOf(state)) Apply(*clip, time);
}

// The first matching transition in list order wins, and at most one is taken per call. Parameters
// are not reset by a switch, so a bool that stays set can trigger again in the next state.
bool Animator::TryTransitions() {
  const auto& list = States();
  if (state_ < 0) return false;
  const std::string& current = list[size_t(state_)].name;
  for (const AnimatorTransition& t : transitions) {
    const bool fromAny = t.from.empty() || t.from == "Any";
    if (!fromAny && t.from != current) continue;
    // A transition with no condition at all is ignored.
    if (t.parameter.empty() && !t.atEnd) continue;
    if (!t.parameter.empty() && GetBool(t.parameter) != t.value) continue;
    if (t.atEnd) {
      const AnimationClip* clip = ClipOf(state_);
      // A looping clip never counts as ended, while a state without a clip counts as ended from
      // the start.
      if (clip && (clip->loop || !reachedEnd_)) continue;
    }
    const int target = FindState(t.to);
    // Without the second test, an "Any" transition would restart its own target for as long as its
    // condition holds. A transition that names its source state may lead back to it.
    if (target < 0 || (fromAny && target == state_)) continue;
    Enter(target, 0);
    return true;
  }
  return false;
}

void Animator::Advance(float seconds) {
  for (int i = 0; i < kMaxTransitionsPerStep && TryTransitions(); ++i) {
  }
  const AnimationClip* clip = ClipOf(state_);
  if (!clip) return;
  const uint64_t entry = entries_;
  const float length = std::max(kMinLength, clip->length);
  float from = stateTime_;
  float to = from + std::max(0.0f, seconds);
  bool includeFrom = enteredThisStep_;
  // Cleared before events fire, because a handler that calls Play sets it again for the new state
  // and that must survive.
  enteredThisStep_ = false;
  // Events may switch state, deactivate or destroy this object: each firing
  // ends the step if so.
  const bool wasActive = isActiveAndEnabled();
  auto changed = [&] { return Interrupted(entry, wasActive); };
  if (clip->loop) {
    // With length 1, from 0.9 and a step of 0.3, events in (0.9, 1] fire first, then those in [0,
    // 0.2]. Including 0 after each wrap keeps an event at time 0 from being missed.
    for (int loops = 0; to >= length && loops < kMaxLoopsPerStep; ++loops) {
      FireEvents(*clip, from, length, includeFrom);
      // Returns without storing the time, since stateTime_ may already belong to a newly entered
      // state.
      if (changed()) return;
      includeFrom = true;
      from = 0;
      to -= length;
    }
    if (to >= length) to = std::fmod(to, length);
    FireEvents(*clip, from, to, includeFrom);
    if (changed()) return;
  } else {
    to = std::min(to, length);
    FireEvents(*clip, from, to, includeFrom);
    if (changed()) return;
    // Read by TryTransitions on the next step, so the final pose is applied before an atEnd
    // transition leaves it.
    reachedEnd_ = to >= length;
  }
  stateTime_ = to;
  Apply(*clip, to);
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom) {
  std::vector<const AnimationEvent*> due;
  // The start is normally excluded because the previous step already fired events at that time; it
  // is included just after entering or wrapping.
  for (const AnimationEvent& e : clip.events)
    if ((includeFrom ? e.time >= from : e.time > from) && e.time <= to) due.push_back(&e);
  std::stable_sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->time < b->time; });
  // Copies: a handler may change the clip list itself.
  std::vector<std::string> names;
  for (auto* e : due) names.push_back(e->function);
  const uint64_t entry = entries_;
  const bool wasActive = isActiveAndEnabled();
  for (const std::string& name : names) {
    Dispatch(name);
    if (Interrupted(entry, wasActive)) return;
  }
}

bool Animator::Interrupted(uint64_t entry, bool wasActive) const {
  // An animator that was already inactive when the step began is not interrupted by still being
  // inactive.
  return entries_ != entry || IsDestroyed() || (wasActive && !isActiveAndEnabled());
}

// Offers the event to components in order until one returns true; later ones do not see it.
void Animator::Dispatch(const std::string& function) {
  SceneObject* owner = gameObject();
  if (!owner) return;
  const auto components = owner->components();  // handlers may add or remove components
  for (const auto& c : components) {
    if (c->IsDestroyed()) continue;
    bool handled = false;
    Scene::Invoke(c.get(), "OnAnimationEvent", [&] { handled = c->OnAnimationEvent(function); });
    if (handled) return;
  }
  Log::Error("Animator on \"" + owner->name + "\": no component handles the animation event \"" + function + "\"");
}

void Animator::Apply(const AnimationClip& clip, float time) {
  // Targets are cached per clip, recognised by its address and track count, so paths are looked up
  // and missing children logged only when the clip changes or after a reset.
  if (targetsFor_ != &clip || trackTargets_.size() != clip.tracks.size()) {
    targetsFor_ = &clip;
    trackTargets_.clear();
    for (const AnimationTrack& track : clip.tracks) {
      Transform* target = track.path.empty() ? transform() : transform()->Find(track.path);
      if (!target)
        Log::Error("Animator on \"" + gameObject()->name + "\", clip \"" + clip.name + "\": no child \"" + track.path +
                   "\"");
      trackTargets_.push_back(Ref<Transform>(target));
    }
  }
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    const AnimationTrack& track = clip.tracks[i];
    Transform* target = trackTargets_[i];
    // A track without keys must be skipped: Sample would return zero for it and collapse the scale
    // or move the target to its parent's origin.
    if (!target || track.keys.empty()) continue;
    const vec3 value = track.Sample(time);
    switch (track.property) {
      case AnimatedProperty::LocalPosition:
        target->SetLocalPosition(value);
        break;
      case AnimatedProperty::LocalEuler:
        target->SetLocalEulerAngles(value);
        break;
      case AnimatedProperty::LocalScale:
        target->SetLocalScale(value);
        break;
    }
  }
}

}  // namespace pincut
