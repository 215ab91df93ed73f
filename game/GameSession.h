#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/flow/LevelType.h"

namespace pincut {

class Scene;

// How the program starts the game.
struct GameStart {
  // --level Kind/N: every load uses that level (the game manager's test level).
  std::optional<LevelType> testKind;
  int testNumber = 1;
  // --template Path: every load uses that template in place of Level/<testKind>/<testNumber>.
  std::string testTemplate;
  // --debug: the debug level panel is shown on the scene's canvas.
  bool debug = false;
};

// Registers the game's types, loads the game scene into `scene` and applies the
// start options before the first frame. False (with the reason on the error
// channel) when the scene cannot be loaded.
bool StartGame(Scene& scene, const GameStart& start);

// The game's part of the --report line, appended to `report` in a fixed order.
void AddGameReport(nlohmann::ordered_json& report);

// Screen centre of a button named in a script's `press` line: a button field of
// the screen manager or the store ("nextLevelBtn", "storeBtn", ...), else an
// object path from the scene root.
std::optional<glm::vec2> FindPressTarget(const std::string& name);

}  // namespace pincut
