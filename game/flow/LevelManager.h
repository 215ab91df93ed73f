#pragma once
#include "engine/core/Component.h"
#include "game/flow/LevelStruct.h"

namespace pincut {

class Level;

// Creates, places, restarts and unloads level instances; the failure hints.
class LevelManager : public Component {
 public:
  Ref<Level> nowLevel;
  Ref<Level> lastLevel;
  RoutineHandle NowPropress;
  bool isRewardPassOnece = false;
  int32_t nowLevelGetKeyTemp = 0;
  // Lucky boxes picked up in the current level: credited with its pass, so
  // that a level left unpassed and played again does not count them twice.
  int32_t nowLevelGetLuckyBoxTemp = 0;
  int32_t cutLastRopeThenFaillLevelCount = 0;
  RoutineHandle cor;

  void Fields(FieldVisitor& v) override;

  void LoadLevel(LevelStruct data);
  void UnLoadLevel();
  void RestLevel();
  void SumCOIN();
  void FailLevel();
  void BreakFailLevel();
  void ShowSkipBtn();
  // Drops both levels and every pending routine, for a fresh start.
  void StartOver();
  Routine IE_FailLevel();
  Routine IE_ShowSkipBtn();

  // Template path of the current level ("Level/Small/1"), for reports and tools.
  std::string nowLevelPath;
};

}  // namespace pincut
