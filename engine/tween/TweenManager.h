#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenState.h"

namespace pincut {

struct Clock;

// The running tweens of one scene. The scene calls Advance once per frame,
// after the timed routines. Per tween and step: apply the value, then (once,
// after the last loop) OnComplete, then removal. Tweens started during Advance,
// in a completion or a setter, first move in the next frame.
class TweenManager {
 public:
  explicit TweenManager(const Clock& clock);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  void Advance();

  // Starts a tween of `driver`. `target` (may be null) ends it silently when destroyed.
  TweenHandle Start(std::unique_ptr<TweenDriver> driver, Object* target, float duration);

  // Hands a move of the scene's origin to every tween that has not ended.
  void ShiftOrigin(const glm::dvec3& by, const std::function<bool(const Transform& root)>& moved);

  // Tweens that have not ended.
  int Count() const;

 private:
  friend class TweenHandle;
  void Kill(const std::shared_ptr<TweenState>& state, bool complete);
  void Step(TweenState& s, double gameDelta, double realDelta);
  // Puts the value where the tween ends: the end of its last loop.
  bool ApplyEnd(TweenState& s);
  void FireComplete(TweenState& s);

  const Clock& clock_;
  double lastRealtime_;
  uint64_t nextId_ = 1;
  bool advancing_ = false;
  std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace pincut
