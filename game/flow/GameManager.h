#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/flow/LevelStruct.h"
#include "game/flow/LevelType.h"

namespace pincut {

class LevelManager;
class Template;

enum class PassLevelType : int32_t { Normal = 0, Doing = 1 };

// The fixed test level, configured on the game manager in the scene.
struct TestData {
  bool isTest = false;
  LevelType ly = LevelType::Small;
  int32_t targetNum = 1;
  // Set from the command line only: a template loaded in place of
  // Level/<ly>/<targetNum>, played as a level of kind `ly`.
  std::string levelTemplate;

  void Fields(FieldVisitor& v);
};

// The scene's central component: loads the level the record names, runs the pass
// sequence, owns the camera shake and the input flags.
class GameManager : public Component {
 public:
  PassLevelType passLevelType = PassLevelType::Normal;
  TestData testData;
  static inline const std::string prefs = "999";
  Ref<LevelManager> levelManager;
  bool isMayInput = true;
  LevelStruct nowLevelData;
  std::vector<vec3> sizeArrays;
  std::vector<vec3> posArrays;
  float durtionShake = 0.3f;
  float strthenShake = 0.5f;
  int32_t vibroShake = 10;
  float radmessShake = 90;
  int32_t PassLevelRewardCOIN = 0;
  static inline Ref<GameManager> Instance;
  bool isShake = false;
  bool isPause = false;
  bool isMoveCameraing = false;
  TweenHandle tweer;
  // Passes accepted in this run (for reports and tests).
  int32_t passCount = 0;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  void PassLevel();
  void PassBossLevel();
  // After the saved game was erased: plays on from the first level as a new
  // installation would, the level and the camera rebuilt from the empty store.
  void StartOver();
  void ShakeCamera();
  void PassLevelEffect();
  // Developer aid: every goods owned.
  void TestLockAll();
  Routine IE_PassLevel();
  // The level now played ends on the level-complete screen (a boss or reward
  // level), rather than sliding on to the next one.
  bool EndsOnScreen() const;

 private:
  // The slide to the next level's slot: an erase in the middle of it must stop
  // it, or it drags the camera back towards the old slot after the rebuild.
  TweenHandle cameraSlide_;
  // The effects and the coin that play instantiates, read when the scene starts.
  std::vector<std::shared_ptr<Template>> playTemplates_;
};

}  // namespace pincut

PINCUT_ENUM_NAMES(pincut::PassLevelType, {0, "Normal"}, {1, "Doing"});
