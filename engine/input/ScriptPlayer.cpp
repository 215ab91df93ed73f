/*
 * Drives a parsed script through a priority queue of steps. Construction seeds it from the
 * script's lines, a swipe giving just its first step; Play pops what is due, adds a swipe's next
 * step in turn and returns raw events. Steps hold pointers into script_.events, so that vector
 * must stay unchanged while steps are queued. Points that depend on the scene are resolved as
 * their step plays, not at construction.
 */
#include "engine/input/ScriptPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/ShownText.h"
#include "engine/render/Camera.h"

namespace pincut {

// script_ must hold its events before Expand runs, since each step keeps the address of one.
ScriptPlayer::ScriptPlayer(InputScript script) : script_(std::move(script)) { Expand(); }

// Compares by frame, then line, then index. A priority_queue puts its greatest element on top, so
// Later, built on this, brings the earliest step out first.
bool ScriptPlayer::Step::After(const Step& other) const {
  if (frame != other.frame) return frame > other.frame;
  if (line != other.line) return line > other.line;
  return index > other.index;
}

// Makes step k from step k - 1. For a swipe at frame 5 from x 0 to x 10 over 4 frames, k = 1 is a
// Move at frame 6 with x 2.5, and k = 4 is the Up at frame 9 with x 10. Parse refuses lengths
// below 1, so a parsed script never divides by 0.
ScriptPlayer::Step ScriptPlayer::SwipeStep(const Step& previous) const {
  const ScriptEvent& e = *previous.source;
  const int k = previous.index + 1;
  const double t = double(k) / double(e.frames);
  const Kind kind = k == e.frames ? Kind::Up : Kind::Move;
  Step s{e.frame + k, kind, &e, true, e.from + (e.to - e.from) * t};
  s.line = previous.line;
  s.index = k;
  return s;
}

void ScriptPlayer::Expand() {
  for (size_t i = 0; i < script_.events.size(); ++i) {
    const ScriptEvent& e = script_.events[i];
    auto step = [&](int64_t frame, Kind kind, bool world, glm::dvec2 point, int press, int index) {
      Step s{frame, kind, &e, world, point, press};
      s.line = i;
      s.index = index;
      due_.push(s);
    };
    switch (e.action) {
      case ScriptAction::Down:
        step(e.frame, Kind::Down, false, e.from, -1, 0);
        break;
      case ScriptAction::Move:
        step(e.frame, Kind::Move, false, e.from, -1, 0);
        break;
      case ScriptAction::Up:
        step(e.frame, Kind::Up, false, e.from, -1, 0);
        break;
      case ScriptAction::Touch:
        step(e.frame, Kind::Touch, false, e.from, -1, 0);
        break;
      case ScriptAction::Key:
        step(e.frame, Kind::KeyDown, false, glm::dvec2(0), -1, 0);
        step(e.frame + 1, Kind::KeyUp, false, glm::dvec2(0), -1, 1);
        break;
      case ScriptAction::Swipe:
        // Its later frames follow from this one as it plays.
        step(e.frame, Kind::Down, true, e.from, -1, 0);
        break;
      case ScriptAction::Press: {
        // Both steps share this slot: the Down fills it, the Up reads it back.
        const int index = int(pressPoints_.size());
        pressPoints_.emplace_back();
        step(e.frame, Kind::Down, false, glm::dvec2(0), index, 0);
        step(e.frame + 1, Kind::Up, false, glm::dvec2(0), index, 1);
        break;
      }
    }
  }
}

std::string ScriptPlayer::Where(const Step& s) const { return script_.fileName + ":" + std::to_string(s.source->line); }

std::optional<vec2> ScriptPlayer::ScreenPoint(const Step& s) {
  if (s.press >= 0) {
    if (s.kind == Kind::Down) {
      // A failed lookup leaves the slot empty, so the release finds no point either and Play sends
      // neither event.
      auto& point = pressPoints_[size_t(s.press)];
      point = ScriptedInput::ResolvePress(s.source->name);
      if (!point) Log::Error(Where(s) + ": no control \"" + ShownText(s.source->name) + "\" to press");
    }
    // The release goes where the press went, even if the control moved or went away since.
    return pressPoints_[size_t(s.press)];
  }
  if (!s.world) return vec2(s.point);
  const Camera* camera = Camera::main();
  if (!camera) {
    Log::Error(Where(s) + ": no main camera to place the swipe through");
    return std::nullopt;
  }
  const Scene* scene = camera->gameObject()->scene();
  const glm::dvec2 origin = scene ? glm::dvec2(scene->origin()) : glm::dvec2(0);
  // The origin is taken off in doubles before narrowing: with the origin at 100000000, a point at
  // 100000000.5 keeps its half, which a float of that size cannot hold.
  const vec3 screen = camera->WorldToScreenPoint(vec3(vec2(s.point - origin), 0));
  if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) {
    Log::Error(Where(s) + ": the swipe point is not visible to the main camera");
    return std::nullopt;
  }
  return vec2(screen);
}

std::vector<RawInputEvent> ScriptPlayer::Play(int64_t frame, bool phone) {
  std::vector<RawInputEvent> out;
  // If frames were skipped, the steps left behind come out now, oldest first, and swipe steps
  // pushed below catch up in this same loop.
  while (!due_.empty() && due_.top().frame <= frame) {
    const Step s = due_.top();
    due_.pop();
    // Pushed before the point is resolved, so a step that finds no point does not end the swipe.
    if (s.source->action == ScriptAction::Swipe && s.index < s.source->frames) due_.push(SwipeStep(s));
    switch (s.kind) {
      case Kind::Down:
      case Kind::Move:
      case Kind::Up: {
        const auto point = ScreenPoint(s);
        if (!point) break;
        if (phone) {
          const TouchPhase phase = s.kind == Kind::Down   ? TouchPhase::Began
                                   : s.kind == Kind::Move ? TouchPhase::Moved
                                                          : TouchPhase::Ended;
          out.push_back(RawInputEvent::TouchEvent(0, phase, *point));
        } else {
          out.push_back(s.kind == Kind::Down   ? RawInputEvent::MouseDown(*point)
                        : s.kind == Kind::Move ? RawInputEvent::MouseMove(*point)
                                               : RawInputEvent::MouseUp(*point));
        }
        break;
      }
      case Kind::Touch:
        out.push_back(RawInputEvent::TouchEvent(s.source->fingerId, s.source->phase, vec2(s.point)));
        break;
      case Kind::KeyDown:
        out.push_back(RawInputEvent::KeyDown(s.source->key));
        break;
      case Kind::KeyUp:
        out.push_back(RawInputEvent::KeyUp(s.source->key));
        break;
    }
  }
  return out;
}

}  // namespace pincut
