/*
 * Makes a page's canvas drawable and keeps its buffer in step with the page's layout. Open creates
 * the context and runs Fit once, so a returned canvas already has its size; later layout changes
 * need Fit again. Fit's stored CSS and buffer sizes give PageInput its pointer scale.
 */
#include "engine/platform/web/BrowserCanvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace pincut {

std::unique_ptr<BrowserCanvas> BrowserCanvas::Open(const std::string& selector) {
  std::unique_ptr<BrowserCanvas> canvas(new BrowserCanvas());
  canvas->selector_ = selector;
  EmscriptenWebGLContextAttributes attributes;
  // Writes the defaults, so it must precede the assignments.
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = true;
  attributes.stencil = true;
  // The renderer smooths edges in a target of its own.
  attributes.antialias = false;
  attributes.premultipliedAlpha = false;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector.c_str(), &attributes);
  // On this return context_ is still 0, so the destructor destroys nothing.
  if (context <= 0) {
    Log::Error("no WebGL2 context on " + selector + " (error " + std::to_string(int(context)) + ")");
    return nullptr;
  }
  canvas->context_ = int(context);
  emscripten_webgl_make_context_current(context);
  canvas->Fit();
  return canvas;
}

BrowserCanvas::~BrowserCanvas() {
  if (context_ > 0) emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(context_));
}

bool BrowserCanvas::Fit() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
  // An unlaid canvas measures 0; the floor keeps later divisions finite.
  cssWidth_ = std::max(cssWidth, 1.0);
  cssHeight_ = std::max(cssHeight, 1.0);
  double ratio = std::max(emscripten_get_device_pixel_ratio(), 1.0);
  // Never below one pixel a CSS pixel: a large desktop window draws as it is.
  const double capped = std::sqrt(kMaxPixels / (cssWidth_ * cssHeight_));
  // 390 x 844 at ratio 3 is capped to about 2.51, giving 979 x 2118.
  ratio = std::max(1.0, std::min(ratio, capped));
  const int width = std::max(1, int(std::lround(cssWidth_ * ratio)));
  const int height = std::max(1, int(std::lround(cssHeight_ * ratio)));
  const bool changed = width != width_ || height != height_;
  // Setting a canvas's size clears it, even when the size is the same.
  if (changed) {
    width_ = width;
    height_ = height;
    emscripten_set_canvas_element_size(selector_.c_str(), width, height);
  }
  Screen::SetWindowSize(width_, height_);
  return changed;
}

}  // namespace pincut
