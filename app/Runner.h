#pragma once
#include <filesystem>

#include "app/Options.h"

namespace pincut {

// Frames of a run that has no window to close and no --frames to end it.
inline constexpr int kFramesWithoutWindow = 60;

// What follows the run: a host app's library returns into the app, which goes
// on; the executable's main ends the process at once with _exit, so the run
// may leave to the OS what the OS takes back anyway (the window, the GL
// context and its objects), once the store is closed and the output written.
enum class AfterRun { Returns, EndsProcess };

// One session of the program as `options` say; returns the exit code. SIGINT and
// SIGTERM end it after the current frame, with the store closed properly.
int RunProgram(Options options, AfterRun after = AfterRun::Returns);

// $XDG_DATA_HOME/pincut when that is an absolute path, else ~/.local/share/pincut.
std::filesystem::path DefaultDataDir();
// $XDG_CACHE_HOME/pincut when that is an absolute path, else ~/.cache/pincut:
// what the game can rebuild (the driver's compiled programs).
std::filesystem::path DefaultCacheDir();

}  // namespace pincut
