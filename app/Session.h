#pragma once
#include "app/Options.h"

namespace pincut {

class Scene;

// The game scene with the level and script the flags name. The exit code when
// either cannot be had (the reason is on the error channel): 2 for a script that
// cannot be read or parsed (a bad flag value), 1 for the game itself; else 0.
int StartSession(Scene& scene, const Options& options);

}  // namespace pincut
