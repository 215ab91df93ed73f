// The levels the game ships: every Level/<Kind>/<N>.json under assets/, in
// kind order (Small, Boss, Reward), then by number.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "game/flow/LevelType.h"

namespace pincut {

// The content folder the tests read: $PINCUT_ASSETS when set, else the source tree's.
inline std::string AssetRoot() {
  const char* env = std::getenv("PINCUT_ASSETS");
  return env && *env ? env : std::string(PINCUT_SOURCE_DIR) + "/assets";
}

struct ShippedLevel {
  LevelType kind;
  int number;
  std::string path() const { return "Level/" + std::string(LevelTypeName(kind)) + "/" + std::to_string(number); }
  std::string name() const { return std::string(LevelTypeName(kind)) + "/" + std::to_string(number); }
};

inline void PrintTo(const ShippedLevel& l, std::ostream* os) { *os << l.name(); }

inline std::vector<ShippedLevel> ShippedLevels() {
  namespace fs = std::filesystem;
  std::vector<ShippedLevel> out;
  for (LevelType kind : {LevelType::Small, LevelType::Boss, LevelType::Reward}) {
    std::error_code ec;
    const fs::path folder = fs::path(PINCUT_SOURCE_DIR) / "assets" / "Level" / LevelTypeName(kind);
    std::vector<int> numbers;
    for (const auto& file : fs::directory_iterator(folder, ec)) {
      const std::string stem = file.path().stem().string();
      if (file.path().extension() != ".json" || stem.empty() ||
          stem.find_first_not_of("0123456789") != std::string::npos)
        continue;
      numbers.push_back(std::stoi(stem));
    }
    std::sort(numbers.begin(), numbers.end());
    for (int n : numbers) out.push_back({kind, n});
  }
  return out;
}

}  // namespace pincut
