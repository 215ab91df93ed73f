#include "engine/input/ScriptPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace pincut {

ScriptPlayer::ScriptPlayer(InputScript script) : script_(std::move(script)) { Expand(); }

void ScriptPlayer::Expand() {
  for (const ScriptEvent& e : script_.events) {
    switch (e.action) {
      case ScriptAction::Down:
        steps_.push_back({e.frame, Kind::Down, &e, false, e.from});
        break;
      case ScriptAction::Move:
        steps_.push_back({e.frame, Kind::Move, &e, false, e.from});
        break;
      case ScriptAction::Up:
        steps_.push_back({e.frame, Kind::Up, &e, false, e.from});
        break;
      case ScriptAction::Touch:
        steps_.push_back({e.frame, Kind::Touch, &e, false, e.from});
        break;
      case ScriptAction::Key:
        steps_.push_back({e.frame, Kind::KeyDown, &e});
        steps_.push_back({e.frame + 1, Kind::KeyUp, &e});
        break;
      case ScriptAction::Swipe:
        for (int k = 0; k <= e.frames; ++k) {
          const float t = float(k) / float(e.frames);
          const Kind kind = k == 0 ? Kind::Down : k == e.frames ? Kind::Up : Kind::Move;
          steps_.push_back({e.frame + k, kind, &e, true, e.from + (e.to - e.from) * t});
        }
        break;
      case ScriptAction::Press: {
        const int index = int(pressPoints_.size());
        pressPoints_.emplace_back();
        steps_.push_back({e.frame, Kind::Down, &e, false, vec2(0), index});
        steps_.push_back({e.frame + 1, Kind::Up, &e, false, vec2(0), index});
        break;
      }
    }
  }
  std::stable_sort(steps_.begin(), steps_.end(), [](const Step& a, const Step& b) { return a.frame < b.frame; });
}

std::string ScriptPlayer::Where(const Step& s) const { return script_.fileName + ":" + std::to_string(s.source->line); }

std::optional<vec2> ScriptPlayer::ScreenPoint(const Step& s) {
  if (s.press >= 0) {
    if (s.kind == Kind::Down) {
      auto& point = pressPoints_[size_t(s.press)];
      point = ScriptedInput::ResolvePress(s.source->name);
      if (!point) Log::Error(Where(s) + ": no control \"" + s.source->name + "\" to press");
    }
    // The release goes where the press went, even if the control moved or went away since.
    return pressPoints_[size_t(s.press)];
  }
  if (!s.world) return s.point;
  const Camera* camera = Camera::main();
  if (!camera) {
    Log::Error(Where(s) + ": no main camera to place the swipe through");
    return std::nullopt;
  }
  const vec3 screen = camera->WorldToScreenPoint(vec3(s.point, 0));
  if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) {
    Log::Error(Where(s) + ": the swipe point is not visible to the main camera");
    return std::nullopt;
  }
  return vec2(screen);
}

std::vector<RawInputEvent> ScriptPlayer::Play(int64_t frame, bool phone) {
  std::vector<RawInputEvent> out;
  while (next_ < steps_.size() && steps_[next_].frame <= frame) {
    const Step& s = steps_[next_++];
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
        out.push_back(RawInputEvent::TouchEvent(s.source->fingerId, s.source->phase, s.point));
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
