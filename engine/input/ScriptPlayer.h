#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/input/RawInputEvent.h"
#include "engine/input/ScriptedInput.h"

namespace pincut {

// Turns a parsed script into raw events, frame by frame. Swipes and presses
// become one pointer step per frame they touch; world points go through the
// main camera of the frame they are played in, press targets are looked up
// when the press begins.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(InputScript script);

  // The raw events due at `frame` (and any left from earlier frames).
  std::vector<RawInputEvent> Play(int64_t frame, bool phone);
  bool done() const { return next_ >= steps_.size(); }

 private:
  enum class Kind { Down, Move, Up, Touch, KeyDown, KeyUp };
  struct Step {
    int64_t frame;
    Kind kind;
    const ScriptEvent* source;
    bool world = false;  // `point` is on the z = 0 plane
    vec2 point{0};
    int press = -1;  // index of the press whose target point this step uses
  };
  void Expand();
  std::optional<vec2> ScreenPoint(const Step& s);
  std::string Where(const Step& s) const;

  InputScript script_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  std::vector<std::optional<vec2>> pressPoints_;
};

}  // namespace pincut
