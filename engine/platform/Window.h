#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace pincut {

struct WindowDef {
  std::string title = "pincut";
  int width = 540;  // portrait, the phone layout the content is made for
  int height = 960;
  bool resizable = true;
  bool vsync = true;
  // Not shown on screen (screenshots and tests).
  bool hidden = false;
  // With no display to open a window on, draw into SDL's offscreen driver
  // instead of failing (screenshots on a machine without a desktop).
  bool allowOffscreen = false;
  // Always the offscreen driver, display or not (--headless screenshots).
  bool forceOffscreen = false;
  // A multisampled window; the renderer smooths edges in a target of its own,
  // so the window itself need not be.
  int msaaSamples = 0;
  // Opened while a scene is being built on another thread: Open leaves Screen
  // as it is (the scene reads it) and keeps the window out of sight, so that a
  // scene that fails leaves nothing on screen; Show then does both.
  bool opensBesideScene = false;
};

// The SDL window and its OpenGL ES 3.0 context, current on the calling (main)
// thread. Keeps Screen's size equal to the drawable size (from its opening on,
// unless told to leave it).
class Window {
 public:
  // Null, with the reason on the error channel, when no window or context can be had.
  static std::unique_ptr<Window> Open(const WindowDef& def);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles every pending event: resizes, minimise and restore, F11 for full
  // screen and Escape out of it, the close button. Each event is also handed to `onEvent` first.
  // Returns false once the user asked to quit.
  bool PollEvents();
  // Blocks until something happens or `milliseconds` pass (a minimised window
  // must not spin), and handles what happened.
  void WaitEvent(int milliseconds);
  std::function<void(const SDL_Event&)> onEvent;

  bool isMinimized() const { return minimized_; }
  bool quitRequested() const { return quit_; }
  bool isOffscreen() const { return offscreen_; }
  bool isFullscreen() const { return fullscreen_; }
  void ToggleFullscreen();
  // Puts a window opened beside the scene on screen (unless it is to stay
  // hidden) and sets Screen to its drawable size; for any other, just the latter.
  void Show();
  // Pixels of the back buffer (may differ from the window size on high-DPI screens).
  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  int msaaSamples() const { return samples_; }

  void Swap();
  SDL_Window* handle() const { return window_; }

 private:
  Window() = default;
  void UpdateDrawableSize(bool setsScreen = true);
  // Once the window manager has framed the first window, keeps frame and all
  // on the usable display area (RefitInsideFrame).
  void KeepFrameOnScreen();
  void Handle(const SDL_Event& e);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool minimized_ = false;
  bool quit_ = false;
  bool offscreen_ = false;
  bool fullscreen_ = false;
  bool showsLater_ = false;
  // Until when (SDL ticks) the first window's frame is looked for; 0: done.
  uint32_t fitUntil_ = 0;
  int wantedWidth_ = 0, wantedHeight_ = 0;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  int samples_ = 0;
};

}  // namespace pincut
