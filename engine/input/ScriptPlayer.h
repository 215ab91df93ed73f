#pragma once
#include <cstdint>
#include <optional>
#include <queue>
#include <vector>

#include "engine/input/RawInputEvent.h"
#include "engine/input/ScriptedInput.h"

namespace pincut {

// Turns a parsed script into raw events, frame by frame. Swipes and presses
// become one pointer step per frame they touch; world points go through the
// main camera of the frame they are played in, press targets are looked up
// when the press begins. A swipe's steps are made as it is played, one frame
// ahead, so that a script of long swipes costs no more memory than its lines.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(InputScript script);

  // The raw events due at `frame` (and any left from earlier frames).
  std::vector<RawInputEvent> Play(int64_t frame, bool phone);
  bool done() const { return due_.empty(); }

 private:
  enum class Kind { Down, Move, Up, Touch, KeyDown, KeyUp };
  struct Step {
    int64_t frame;
    Kind kind;
    const ScriptEvent* source;
    bool world = false;  // `point` is on the z = 0 plane
    glm::dvec2 point{0};
    int press = -1;  // index of the press whose target point this step uses
    // Steps due in one frame play in the order of their lines, and a line's
    // own steps in their order.
    size_t line = 0;
    int index = 0;  // of the step in its line: a swipe's k-th frame
    bool After(const Step& other) const;
  };
  struct Later {
    bool operator()(const Step& a, const Step& b) const { return a.After(b); }
  };
  void Expand();
  Step SwipeStep(const Step& previous) const;
  std::optional<vec2> ScreenPoint(const Step& s);
  std::string Where(const Step& s) const;

  InputScript script_;
  std::priority_queue<Step, std::vector<Step>, Later> due_;  // the next step due on top
  std::vector<std::optional<vec2>> pressPoints_;
};

}  // namespace pincut
