/*
 * Parses input scripts from text or a file and finds where a scripted press lands. Parse takes one
 * line at a time: it cuts the comment, splits the rest into words and has them turned into an
 * event. The helpers throw LineError on bad input, and the first one becomes a result with an
 * error and no events. Words are views into the text, which must outlive the parsing. The press
 * resolver is one slot for the whole process, read when a press is resolved.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/FloatChars.h"
#include "engine/core/Scene.h"
#include "engine/core/ShownText.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"

namespace pincut {
namespace {

// Carries the message alone; Parse catches it and puts the file name and line number in front.
struct LineError {
  std::string what;
};

std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    // Blanks at the end of the line leave i and j both at its end, so no empty word is added.
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// A swipe lasts at most 1,000,000 frames, so the latest step is due at 10^15 + 10^6, well under
// the 9.2 * 10^18 an int64_t holds.
constexpr int64_t kLastScriptFrame = 1'000'000'000'000'000;

// A token as the player wrote it, escaped: a script's bytes never reach the terminal raw.
std::string Quote(std::string_view s) { return "\"" + ShownText(s) + "\""; }

// The whole token must be the number: "12x" stops early at the x and is refused, as are a value
// outside int64_t and one below `minimum`. `what` completes the message after "is not".
int64_t Integer(std::string_view token, int64_t minimum, const char* what) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
  if (ec != std::errc() || end != token.data() + token.size() || v < minimum)
    throw LineError{Quote(token) + " is not " + what};
  return v;
}

double Number(std::string_view token) {
  double v = 0;
  auto [end, ec] = FloatFromChars(token.data(), token.data() + token.size(), v);
  if (ec != std::errc() || end != token.data() + token.size()) throw LineError{Quote(token) + " is not a number"};
  // Beyond a float's range no screen or scene point can take it.
  if (!std::isfinite(v) || std::abs(v) > double(std::numeric_limits<float>::max()))
    throw LineError{Quote(token) + " is not a finite number"};
  return v;
}

// `count` includes the frame and the verb, so "down X Y" needs 4 words.
void Expect(const std::vector<std::string_view>& t, size_t count, const char* usage) {
  if (t.size() != count) throw LineError{std::string("expected \"FRAME ") + usage + "\""};
}

TouchPhase Phase(std::string_view token) {
  if (token == "began") return TouchPhase::Began;
  if (token == "moved") return TouchPhase::Moved;
  if (token == "stationary") return TouchPhase::Stationary;
  if (token == "ended") return TouchPhase::Ended;
  if (token == "canceled") return TouchPhase::Canceled;
  throw LineError{Quote(token) + " is not a touch phase (began, moved, stationary, ended, canceled)"};
}

KeyCode Key(std::string_view token) {
  if (token == "escape") return KeyCode::Escape;
  if (token == "return") return KeyCode::Return;
  if (token == "backspace") return KeyCode::Backspace;
  throw LineError{Quote(token) + " is not a key (escape, return, backspace)"};
}

// `line` is without its comment; `t` are its words.
ScriptEvent ParseLine(std::string_view line, const std::vector<std::string_view>& t) {
  ScriptEvent e;
  // Parse skips lines without words, so t[0] exists.
  e.frame = Integer(t[0], 1, "a frame number (1, 2, ...)");
  // Events land on frames after their own (a swipe's last, a key's release):
  // far below the largest number, so that adding to it never wraps.
  if (e.frame > kLastScriptFrame) throw LineError{Quote(t[0]) + " is too late a frame (at most 10^15)"};
  if (t.size() < 2) throw LineError{"expected an event after the frame number"};
  const std::string_view verb = t[1];
  if (verb == "down" || verb == "move" || verb == "up") {
    e.action = verb == "down" ? ScriptAction::Down : verb == "move" ? ScriptAction::Move : ScriptAction::Up;
    Expect(t, 4, verb == "down" ? "down X Y" : verb == "move" ? "move X Y" : "up X Y");
    e.from = glm::dvec2(Number(t[2]), Number(t[3]));
  } else if (verb == "touch") {
    e.action = ScriptAction::Touch;
    Expect(t, 6, "touch FINGER began|moved|stationary|ended X Y");
    const int64_t finger = Integer(t[2], 0, "a finger id (0, 1, ...)");
    if (finger > std::numeric_limits<int>::max()) throw LineError{Quote(t[2]) + " is too large a finger id"};
    e.fingerId = int(finger);
    e.phase = Phase(t[3]);
    e.from = glm::dvec2(Number(t[4]), Number(t[5]));
  } else if (verb == "key") {
    e.action = ScriptAction::Key;
    Expect(t, 3, "key escape");
    e.key = Key(t[2]);
  } else if (verb == "swipe") {
    e.action = ScriptAction::Swipe;
    Expect(t, 7, "swipe X1 Y1 X2 Y2 FRAMES");
    e.from = glm::dvec2(Number(t[2]), Number(t[3]));
    e.to = glm::dvec2(Number(t[4]), Number(t[5]));
    const int64_t frames = Integer(t[6], 1, "a swipe length in frames (1, 2, ...)");
    if (frames > 1'000'000) throw LineError{Quote(t[6]) + " frames is too long a swipe"};
    e.frames = int(frames);
  } else if (verb == "press") {
    // The words in `t` point into `line`, so pointer arithmetic finds where the verb ends: in "12
    // press Item (1)" that is offset 8, and trimming what follows gives "Item (1)".
    e.action = ScriptAction::Press;
    // The name is the rest of the line: object names have spaces ("Item (1)").
    std::string_view name = line.substr(size_t(t[1].data() + t[1].size() - line.data()));
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r')) name.remove_suffix(1);
    if (name.empty()) throw LineError{"expected \"FRAME press NAME\""};
    e.name = std::string(name);
  } else {
    throw LineError{"unknown event " + Quote(verb) + " (down, move, up, touch, key, swipe, press)"};
  }
  return e;
}

// Built on first use; an empty function means no custom resolver is set.
ScriptedInput::PressResolver& Resolver() {
  static ScriptedInput::PressResolver resolver;
  return resolver;
}
}  // namespace

ScriptParseResult ScriptedInput::Parse(std::string_view text, std::string_view fileName) {
  ScriptParseResult result;
  result.script.fileName = std::string(fileName);
  // A UTF-8 byte order mark would otherwise stick to the first word and spoil its frame number.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int lineNumber = 0;
  size_t start = 0;
  // After the last line `start` becomes size + 1, which ends the loop. Empty text, or the end
  // after a final newline, passes as one blank line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank lines are skipped, so errors and events carry the line's true place in
    // the text.
    ++lineNumber;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto tokens = Tokens(line);
    if (tokens.empty()) continue;
    try {
      ScriptEvent e = ParseLine(line, tokens);
      e.line = lineNumber;
      result.script.events.push_back(std::move(e));
    } catch (const LineError& err) {
      result.error = std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + err.what;
      result.errorLine = lineNumber;
      // Events already read are discarded too: a script loads whole or not at all.
      result.script.events.clear();
      return result;
    }
  }
  // Lines may come in any frame order; the stable sort keeps those of one frame as written, and
  // ScriptPlayer breaks ties by this position.
  std::stable_sort(result.script.events.begin(), result.script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return result;
}

ScriptParseResult ScriptedInput::LoadFile(const std::string& path) {
  const auto unreadable = [&](const std::string& why) {
    ScriptParseResult r;
    r.script.fileName = path;
    r.error = path + ": cannot read the input script" + why;
    return r;
  };
  // A directory opens like a file here and then reads as nothing at all.
  std::error_code ec;
  // The error_code overload does not throw on a file system error; it returns false, and opening
  // the file then decides.
  if (std::filesystem::is_directory(path, ec)) return unreadable(" (it is a directory)");
  // Binary mode keeps the bytes as they are; a carriage return before a newline counts as a blank
  // in Tokens.
  std::ifstream in(path, std::ios::binary);
  if (!in) return unreadable("");
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return unreadable("");
  return Parse(buffer.str(), path);
}

void ScriptedInput::Attach(Scene& scene, InputScript script) {
  scene.System<InputSystem>().AttachScript(std::move(script));
}

void ScriptedInput::SetPressResolver(PressResolver resolver) { Resolver() = std::move(resolver); }

std::optional<vec2> ScriptedInput::ResolvePress(const std::string& name) {
  // A custom resolver has the final word: its empty answer is returned without trying the scene.
  if (const auto& custom = Resolver()) return custom(name);
  Scene* scene = Scene::Active();
  if (!scene) return std::nullopt;
  return EventSystem::ScreenCenterOf(*scene, name);
}

}  // namespace pincut
