#pragma once
#include <vector>

#include "engine/input/FingerNumbers.h"
#include "engine/input/RawInputEvent.h"

namespace pincut {

class BrowserCanvas;

// The page's touch, mouse and key events (html5.h) as the engine's raw input,
// in the same terms as the desktop's: drawing-buffer pixels from the bottom
// left, fingers numbered from 0. A touch the canvas takes is not also seen as
// a mouse click (the browser's emulated mouse events are cancelled): the
// first finger is the mouse as well, as SDL makes it on a desktop, so a swipe
// is one swipe on both. Events wait here until the frame loop takes them.
class PageInput {
 public:
  explicit PageInput(const BrowserCanvas& canvas);
  ~PageInput();
  PageInput(const PageInput&) = delete;
  PageInput& operator=(const PageInput&) = delete;

  // What came since the last call, oldest first.
  std::vector<RawInputEvent> Take();
  // Called inside each touch, click or key handler: browsers let sound start
  // only from one (Chrome counts a touch's end, not its start).
  void SetOnGesture(void (*onGesture)()) { onGesture_ = onGesture; }

  // From the handlers (html5.h's callbacks).
  vec2 FromCss(double x, double y) const;
  void Push(RawInputEvent event) { pending_.push_back(std::move(event)); }
  int Finger(long id, bool release) { return fingers_.Of(id, release); }
  void Gesture();

 private:
  const BrowserCanvas& canvas_;
  std::vector<RawInputEvent> pending_;
  FingerNumbers fingers_;
  void (*onGesture_)() = nullptr;
};

}  // namespace pincut
