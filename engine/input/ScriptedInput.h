#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace pincut {

class Scene;

// Scripted input (`pincut --script FILE`, tests). One event per line, `#`
// starts a comment, FRAME is the scene's frame number (1 for the first Tick):
//   FRAME down X Y          primary button down at a screen point (pixels)
//   FRAME move X Y
//   FRAME up X Y
//   FRAME touch FINGER began|moved|stationary|ended|canceled X Y
//   FRAME key escape|return|backspace     pressed at FRAME, released the next frame
//   FRAME swipe X1 Y1 X2 Y2 FRAMES        world units on the z = 0 plane: press at
//                           FRAME, a straight drag, release FRAMES frames later;
//                           each point goes through the main camera of its own frame
//                           (world points are taken less the scene's origin)
//   FRAME press NAME        down at FRAME and up at FRAME + 1 at the centre of
//                           the control NAME (a name or path; rest of the line)
// Points off the screen are valid. On a phone platform there is no mouse: down,
// move, up, swipe and press play as finger 0.
enum class ScriptAction { Down, Move, Up, Touch, Key, Swipe, Press };

struct ScriptEvent {
  int64_t frame = 0;
  ScriptAction action = ScriptAction::Down;
  // The screen point, or the swipe's world start (x, y); in doubles, as a
  // world point far out on an axis has more digits than a float holds.
  glm::dvec2 from{0};
  glm::dvec2 to{0};  // the swipe's world end
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  KeyCode key = KeyCode::None;
  int frames = 0;    // swipe length
  std::string name;  // press target
  int line = 0;
};

struct InputScript {
  std::string fileName;
  std::vector<ScriptEvent> events;  // by frame; lines of one frame keep their order
};

struct ScriptParseResult {
  InputScript script;
  // Empty on success, else "FILE:LINE: what is wrong" (and no events at all).
  std::string error;
  int errorLine = 0;
  bool ok() const { return error.empty(); }
};

class ScriptedInput {
 public:
  static ScriptParseResult Parse(std::string_view text, std::string_view fileName);
  static ScriptParseResult LoadFile(const std::string& path);

  // Plays a script in the scene's input system (made if needed), replacing any
  // script it was playing.
  static void Attach(Scene& scene, InputScript script);

  // Maps a `press` NAME to a screen point, or to nothing when there is no such
  // control. The default looks the name up in the active scene and takes the
  // centre of its rect; the game may register its own.
  using PressResolver = std::function<std::optional<vec2>(const std::string& name)>;
  static void SetPressResolver(PressResolver resolver);  // null: back to the default
  static std::optional<vec2> ResolvePress(const std::string& name);
};

}  // namespace pincut
