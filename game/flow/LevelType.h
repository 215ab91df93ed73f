#pragma once
#include "engine/core/Fields.h"

namespace pincut {

// The three kinds of level. The names are also the folders of the level templates.
enum class LevelType : int32_t { Small = 0, Boss = 1, Reward = 2 };

const char* LevelTypeName(LevelType type);  // "" for a value outside the three

}  // namespace pincut

PINCUT_ENUM_NAMES(pincut::LevelType, {0, "Small"}, {1, "Boss"}, {2, "Reward"});
