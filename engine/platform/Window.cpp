#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Gl.h"
#include "engine/platform/WindowFit.h"
#include "engine/render/Screen.h"

namespace pincut {
namespace {

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

bool InitVideo(bool allowOffscreen, bool forceOffscreen, bool& offscreen) {
  if (forceOffscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  const char* chosen = forceOffscreen ? "offscreen" : std::getenv("SDL_VIDEODRIVER");
  // Without a desktop, the X11 and Wayland drivers cannot open anything: go
  // straight to the offscreen one rather than wait for them to fail.
  if (allowOffscreen && !(chosen && *chosen) && !HasDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
#if !defined(__ANDROID__) && !defined(__APPLE__)
  // A window nobody can see would play on forever unseen: say so instead.
  if (!allowOffscreen && !(chosen && *chosen) && !HasDisplay()) {
    Log::Error("window: there is no display to open it on (DISPLAY and WAYLAND_DISPLAY are not set)");
    return false;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const std::string why = SDL_GetError();
    if (!allowOffscreen || (chosen && *chosen)) {
      Log::Error("window: SDL cannot start its video (" + why + ")");
      return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Error("window: SDL cannot start its video (" + why + "; offscreen: " + SDL_GetError() + ")");
      return false;
    }
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  offscreen = driver && std::strcmp(driver, "offscreen") == 0;
  return true;
}

void RequestContext(int samples) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowDef& def) {
  std::unique_ptr<Window> w(new Window());
  if (!InitVideo(def.allowOffscreen, def.forceOffscreen, w->offscreen_)) return nullptr;

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (def.hidden || def.opensBesideScene) flags |= SDL_WINDOW_HIDDEN;
  w->showsLater_ = def.opensBesideScene && !def.hidden;
  // A real display may be smaller than the phone layout (a 1366 x 768 laptop):
  // the first window fits what it leaves usable. Offscreen pictures keep
  // their size exactly.
  PixelRect place{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), def.width, def.height};
  if (SDL_Rect usable; !w->offscreen_ && SDL_GetDisplayUsableBounds(0, &usable) == 0)
    place = FitFirstWindow(def.width, def.height, {usable.x, usable.y, usable.w, usable.h});
  // Try with anti-aliasing first; some drivers have no multisampled mode.
  for (int samples : {def.msaaSamples, 0}) {
    RequestContext(samples);
    w->window_ = SDL_CreateWindow(def.title.c_str(), place.x, place.y, place.width, place.height, flags);
    if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) {
      w->samples_ = samples;
      break;
    }
    if (w->window_) SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
    if (samples == 0) break;
  }
  if (!w->context_) {
    Log::Error(std::string("window: no OpenGL ES 3.0 context (") + SDL_GetError() + ")");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // Adaptive vsync where the driver has it, plain vsync otherwise.
  if (def.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!def.vsync) SDL_GL_SetSwapInterval(0);
  // Typed text reaches the input fields through SDL's text events.
  SDL_StartTextInput();
  w->UpdateDrawableSize(!def.opensBesideScene);
  w->wantedWidth_ = def.width;
  w->wantedHeight_ = def.height;
  if (!w->offscreen_ && !def.hidden) w->fitUntil_ = 1;  // armed when shown
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::UpdateDrawableSize(bool setsScreen) {
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  if (drawableWidth_ <= 0 || drawableHeight_ <= 0) SDL_GetWindowSize(window_, &drawableWidth_, &drawableHeight_);
  // A minimised window reports no size: keep the last real one for the layout.
  if (setsScreen && drawableWidth_ > 0 && drawableHeight_ > 0) Screen::SetWindowSize(drawableWidth_, drawableHeight_);
}

bool Window::PollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  if (fitUntil_ > 1) KeepFrameOnScreen();
  return !quit_;
}

void Window::KeepFrameOnScreen() {
  // The frame comes a few events after the window is mapped; a window
  // manager that never says gets no more looks after a while.
  if (SDL_TICKS_PASSED(SDL_GetTicks(), fitUntil_) || fullscreen_) {
    fitUntil_ = 0;
    return;
  }
  FrameBorders b;
  if (SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) != 0) return;
  if (b.top <= 0 && b.left <= 0 && b.bottom <= 0 && b.right <= 0) return;
  fitUntil_ = 0;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) != 0) return;
  PixelRect client;
  SDL_GetWindowPosition(window_, &client.x, &client.y);
  SDL_GetWindowSize(window_, &client.width, &client.height);
  const auto refit =
      RefitInsideFrame(client, b, {usable.x, usable.y, usable.w, usable.h}, wantedWidth_, wantedHeight_);
  if (!refit) return;
  SDL_SetWindowSize(window_, refit->width, refit->height);
  SDL_SetWindowPosition(window_, refit->x, refit->y);
  UpdateDrawableSize();
}

void Window::Handle(const SDL_Event& e) {
  {
    if (onEvent) onEvent(e);
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            minimized_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            minimized_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
            UpdateDrawableSize();
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            UpdateDrawableSize();
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
        // The desktop's own way out of full screen, and all the key does: the
        // game's back key is another (SdlInput).
        if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat && fullscreen_) ToggleFullscreen();
        break;
      default:
        break;
    }
  }
}

void Window::WaitEvent(int milliseconds) {
  // With a null event SDL would take the event off the queue unseen.
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, milliseconds)) Handle(e);
}

void Window::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  // Desktop full screen keeps the display mode: no flicker, no lost context.
  if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Error(std::string("window: cannot switch full screen (") + SDL_GetError() + ")");
    fullscreen_ = !fullscreen_;
  }
  UpdateDrawableSize();
}

void Window::Show() {
  if (showsLater_) SDL_ShowWindow(window_);
  showsLater_ = false;
  if (fitUntil_ == 1) fitUntil_ = SDL_GetTicks() + 3000;
  UpdateDrawableSize();
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace pincut
