#pragma once
#include <filesystem>

#include "app/Options.h"

namespace pincut {

// Frames of a run that has no window to close and no --frames to end it.
inline constexpr int kFramesWithoutWindow = 60;

// One session of the program as `options` say; returns the exit code. SIGINT and
// SIGTERM end it after the current frame, with the store closed properly.
int RunProgram(Options options);

// $XDG_DATA_HOME/pincut when that is an absolute path, else ~/.local/share/pincut.
std::filesystem::path DefaultDataDir();
// $XDG_CACHE_HOME/pincut when that is an absolute path, else ~/.cache/pincut:
// what the game can rebuild (the driver's compiled programs).
std::filesystem::path DefaultCacheDir();

}  // namespace pincut
