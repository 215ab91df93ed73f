#pragma once
#include <memory>
#include <string>

namespace pincut {

// The page's canvas as the game's window: a WebGL2 context (OpenGL ES 3.0 to
// the renderer) current on the page's one thread. The page's style sizes the
// canvas; Fit gives it as many pixels as the screen has under it, up to
// kMaxPixels: a phone's screen at its full device pixel ratio (1170 x 2532 at
// 3) costs a software or a small GPU its frame rate for detail nobody sees.
class BrowserCanvas {
 public:
  // The 540 x 960 layout at twice its size: a phone's picture stays sharp.
  static constexpr double kMaxPixels = 1080.0 * 1920.0;

  // Null, with the reason on the error channel, when the page has no such
  // canvas or the browser no WebGL2.
  static std::unique_ptr<BrowserCanvas> Open(const std::string& selector);
  ~BrowserCanvas();
  BrowserCanvas(const BrowserCanvas&) = delete;
  BrowserCanvas& operator=(const BrowserCanvas&) = delete;

  // Matches the drawing buffer to the canvas's CSS size times the device pixel
  // ratio (less where that would pass kMaxPixels), and Screen to that. True
  // when the size changed.
  bool Fit();
  int width() const { return width_; }  // drawing buffer, pixels
  int height() const { return height_; }
  double cssWidth() const { return cssWidth_; }
  double cssHeight() const { return cssHeight_; }
  const std::string& selector() const { return selector_; }

 private:
  BrowserCanvas() = default;
  std::string selector_;
  int context_ = 0;
  int width_ = 0;
  int height_ = 0;
  double cssWidth_ = 1;
  double cssHeight_ = 1;
};

}  // namespace pincut
