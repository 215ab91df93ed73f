#pragma once
// Placeholder until the tween module lands: the scene advances it each frame.
namespace pincut {
struct Clock;
class TweenManager {
 public:
  explicit TweenManager(const Clock& clock) : clock_(clock) {}
  void Advance() {}

 private:
  const Clock& clock_;
};
}  // namespace pincut
