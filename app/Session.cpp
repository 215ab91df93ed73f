/*
 * Translates the options into a GameStart, loads the input script if one is named, starts the game
 * and attaches the script last, once the scene's game has started.
 */
#include "app/Session.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedInput.h"
#include "game/GameSession.h"

namespace pincut {

int StartSession(Scene& scene, const Options& options) {
  GameStart start;
  if (!options.levelKind.empty()) {
    // Any other text would become Small; ApplyLevel lets just the three kinds through.
    start.testKind = options.levelKind == "Boss"     ? LevelType::Boss
                     : options.levelKind == "Reward" ? LevelType::Reward
                                                     : LevelType::Small;
    start.testNumber = options.levelNumber;
  }
  if (!options.templatePath.empty()) {
    // Keeps a kind set by --level: Boss/2 with a template stays Boss, number 2.
    if (!start.testKind) start.testKind = LevelType::Small;
    start.testTemplate = options.templatePath;
  }
  start.debug = options.isDebug;
  // A bad script stops the run before anything plays.
  std::optional<InputScript> script;
  if (!options.scriptFile.empty()) {
    ScriptParseResult parsed = ScriptedInput::LoadFile(options.scriptFile);
    if (!parsed.ok()) {
      Log::Error(parsed.error);
      return 2;
    }
    script = std::move(parsed.script);
  }
  if (!StartGame(scene, start)) return 1;
  if (script) ScriptedInput::Attach(scene, std::move(*script));
  return 0;
}

}  // namespace pincut
