// The floor under the game's start-up: a program that opens the same SDL
// OpenGL ES 3.0 window (540 x 960, the game's attributes), clears it, reads
// its pixels back and writes them as the game's screenshot does (RGB rows top
// first, through the game's PNG writer), then exits.
// bench/startup times it beside pincut, so the game's own share shows on any machine.
// With --frames it is bench/idle's floor instead: the window, shown, cleared
// and presented N times at 60 frames a second (vsync where there is one, else
// a sleep to each frame's deadline, as the game keeps its rate), then prints
// "frames N".
//
//   pincut_bare_window FILE.png
//   pincut_bare_window --frames N
#include <GLES3/gl3.h>
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/PngFile.h"

namespace {

// Presents `frames` cleared frames at 60 a second; the count on stdout.
int Present(SDL_Window* window, long frames) {
  using Clock = std::chrono::steady_clock;
  const auto frame = std::chrono::microseconds(16667);
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  auto deadline = Clock::now();
  long shown = 0;
  for (bool open = true; open && shown < frames; ++shown) {
    for (SDL_Event e; SDL_PollEvent(&e);)
      if (e.type == SDL_QUIT) open = false;
    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    deadline += frame;
    const auto now = Clock::now();
    if (now < deadline)
      std::this_thread::sleep_until(deadline);
    else if (now - deadline > frame)
      deadline = now;
  }
  std::printf("frames %ld\n", shown);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const bool isLoop = std::strcmp(argv[1], "--frames") == 0;
  if (isLoop && argc < 3) return 2;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  constexpr int kWidth = 540, kHeight = 960;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return 1;
  if (isLoop) return Present(window, std::stol(argv[2]));
  glClearColor(0.2f, 0.4f, 0.6f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 4);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  SDL_GL_SwapWindow(window);
  std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (int k = 0; k < 3; ++k)
        rgb[(size_t(y) * kWidth + x) * 3 + k] = pixels[(size_t(kHeight - 1 - y) * kWidth + x) * 4 + k];
  const bool written = pincut::WriteRgbPng(argv[1], kWidth, kHeight, rgb.data());
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return written ? 0 : 1;
}
