#pragma once
// The shipped levels that have a walkthrough, and the game scene started on
// one of them, for the benchmarks that play levels.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/GameSession.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

namespace pincut::bench {

inline constexpr float kFrame = 1.0f / 60;
inline const std::string kAssets = std::string(PINCUT_SOURCE_DIR) + "/assets";

struct ShippedLevel {
  LevelType kind;
  int number;
  std::string path() const { return std::string(LevelTypeName(kind)) + "/" + std::to_string(number); }
  std::string script() const { return kAssets + "/scripts/" + path() + ".txt"; }
  // The game started in test mode on this level.
  GameStart start() const {
    GameStart s;
    s.testKind = kind;
    s.testNumber = number;
    return s;
  }
};

// Every level that ships with a walkthrough, in kind and number order.
inline std::vector<ShippedLevel> ShippedLevels() {
  namespace fs = std::filesystem;
  std::vector<ShippedLevel> out;
  std::error_code ec;
  for (LevelType kind : {LevelType::Small, LevelType::Boss, LevelType::Reward}) {
    std::vector<int> numbers;
    for (const auto& file : fs::directory_iterator(fs::path(kAssets) / "scripts" / LevelTypeName(kind), ec)) {
      const std::string stem = file.path().stem().string();
      if (file.path().extension() == ".txt" && !stem.empty() &&
          stem.find_first_not_of("0123456789") == std::string::npos)
        numbers.push_back(std::stoi(stem));
    }
    std::sort(numbers.begin(), numbers.end());
    for (int n : numbers) out.push_back({kind, n});
  }
  return out;
}

// The game scene after its first frame (the first level is live), on the
// preferences store that is open. Null when the scene cannot start.
inline std::unique_ptr<Scene> StartedGame(const GameStart& start) {
  Resources::SetRoot(kAssets);
  Random::InitState(11);
  auto scene = std::make_unique<Scene>();
  if (!StartGame(*scene, start)) return nullptr;
  scene->Tick(kFrame);
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->levelManager || !gm->levelManager->nowLevel) return nullptr;
  return scene;
}

}  // namespace pincut::bench
