#pragma once

namespace pincut {

// Which of a display's frames the game ticks on, so that it runs at the
// target frame rate whatever the display's own rate (60, 90, 120, 144 Hz): a
// frame ticks once the next tick is due, within a quarter of a tick, and the due
// time advances by whole ticks, so the average rate is the target even when
// the display's frames do not divide it. A slow device's long frame ticks by
// the whole time that passed, up to kMaxTickSeconds (the scene's fixed steps
// catch up), so the game keeps its speed at a few frames a second rather than
// turning to slow motion. A gap longer than kPauseSeconds (a page in a
// background tab gets no frames), or a Restart, counts as a pause: the tick
// after it is one ordinary step, nothing jumps.
class FramePacer {
 public:
  static constexpr double kPauseSeconds = 1.0;
  static constexpr double kMaxTickSeconds = 1.0 / 3;

  // `targetFrameRate` <= 0: every display frame ticks.
  explicit FramePacer(int targetFrameRate = -1) { SetTarget(targetFrameRate); }
  void SetTarget(int targetFrameRate);

  // A display frame at `seconds` (any steady clock). True when the game ticks
  // on it, by `tickSeconds`.
  bool OnDisplayFrame(double seconds, float& tickSeconds);

  // The frames stopped (the page was hidden): the next one starts afresh.
  void Restart() { started_ = false; }

 private:
  double interval_ = 0;  // seconds per tick; 0 = every frame
  bool started_ = false;
  double lastTick_ = 0;
  double due_ = 0;
};

}  // namespace pincut
