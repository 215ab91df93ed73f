/*
 * Turns a level kind into the word TestUI puts into a level's resource path.
 */
#include "game/flow/LevelType.h"

namespace pincut {

const char* LevelTypeName(LevelType type) {
  switch (type) {
    case LevelType::Small:
      return "Small";
    case LevelType::Boss:
      return "Boss";
    case LevelType::Reward:
      return "Reward";
  }
  return "";
}

}  // namespace pincut
