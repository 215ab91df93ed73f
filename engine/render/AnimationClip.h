#pragma once
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace pincut {

class Transform;

enum class AnimatedProperty : int32_t { LocalPosition = 0, LocalEuler = 1, LocalScale = 2 };

}  // namespace pincut

PINCUT_ENUM_NAMES(pincut::AnimatedProperty, {0, "localPosition"}, {1, "localEuler"}, {2, "localScale"});

namespace pincut {

struct AnimationKey {
  float time = 0;
  vec3 value{0};
  void Fields(FieldVisitor& v) {
    Field(v, "time", time);
    Field(v, "value", value);
  }
};

// One property of one transform over time: the animator's own object when
// `path` is empty, else the child at that path ("Arm/Fist"). Values between keys
// are straight blends; before the first key the first holds, after the last the
// last. Euler angles blend as numbers, so 0 -> 360 is a full turn.
struct AnimationTrack {
  std::string path;
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  std::vector<AnimationKey> keys;  // by rising time
  void Fields(FieldVisitor& v) {
    Field(v, "path", path);
    Field(v, "property", property);
    Field(v, "keys", keys);
  }
  vec3 Sample(float time) const;
};

// A named function called on the animator's object when playback passes `time`.
struct AnimationEvent {
  float time = 0;
  std::string function;
  void Fields(FieldVisitor& v) {
    Field(v, "time", time);
    Field(v, "function", function);
  }
};

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;
  void Fields(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "length", length);
    Field(v, "loop", loop);
    Field(v, "tracks", tracks);
    Field(v, "events", events);
  }
};

}  // namespace pincut
