/*
 * Holds the state of one level and the settings its template supplies, with the lookups that pick
 * pieces of one type out of levelItems. LevelManager creates the instance, resets it and places
 * it; pass progress lives in the tally, the target count and the isPassed latch, which
 * CheckPassLevel ties together.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace pincut {

class LevelItem;
class RigidBody;
class MeshRenderer;
class MeshFilter;
class Material;
class Mesh;
class Template;
class Ball;

enum class LevelBGColor : int32_t { Yellow = 0, Blue = 1, Green = 2, Purple = 3, Red = 4 };
const char* LevelBGColorName(LevelBGColor color);

// Extra balls thrown on a timer.
struct ThrowData {
  bool isThrowBall = false;
  float Force = 0;
  // Multiplied by Force without being normalised, so its length counts: (0, 2, 0) with Force 5
  // gives an impulse of 10.
  vec3 Dir{0};
  // When null, the ball stays where instantiation put it.
  Ref<Transform> throwInitPos;
  std::shared_ptr<Template> ballTemplate;
  int32_t nowThrowCount = 0;
  int32_t MaxThrowCount = 0;
  // Once true, the timer keeps running but throws nothing more.
  bool isShutDown = false;
  float Timer = 0;
  float MaxTimer = 0;

  void Fields(FieldVisitor& v);
};

struct WindData {
  bool isWindLevel = false;
  vec3 windDir{0};

  void Fields(FieldVisitor& v);
};

// The root of every level template.
class Level : public Component {
 public:
  bool isWoodAllCrashLevel = false;
  bool isPassed = false;
  // Number of targets, taken once in Awake; targets added or removed later do not change it.
  int32_t PassLevelNum = 0;
  int32_t NowPassLevelNum = 0;
  LevelBGColor levelBGColor = LevelBGColor::Yellow;
  bool isBossLevel = false;
  std::vector<Ref<LevelItem>> levelItems;
  ThrowData throwData;
  WindData windData;
  bool isLevel49 = false;
  Ref<RigidBody> Level49Car;
  bool isUnUseDefaultMass = false;
  std::vector<Ref<MeshRenderer>> minBallMeshRenderers;
  std::vector<Ref<MeshFilter>> minMeshFilters;
  bool isLuckBoxLevel = false;
  // Ropes found in levelItems at Start, not a live count.
  int32_t RopeCount = 0;
  bool isBlastAllTNT = false;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  void OnReset();
  void CheckPassLevel();
  void BlastAll();
  void OnUpdateBG();
  void UpdateTargetSkin(int skinId);
  void UpdateBallSkin(int skinId);
  void SetMinBallSkin(const std::vector<std::shared_ptr<Material>>& materials, const std::shared_ptr<Mesh>& mesh,
                      int indexId);
  static std::vector<Ball*> FindAllBalls();
  void SetBowlings();

  // Keeps the order of levelItems, which decides the TNT that is heard in BlastAll. Null entries
  // and other types fail the cast and are left out.
  template <class T>
  std::vector<T*> GetItems() const {
    std::vector<T*> out;
    for (auto& item : levelItems)
      if (auto* t = dynamic_cast<T*>(item.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetItem() const {
    for (auto& item : levelItems)
      if (auto* t = dynamic_cast<T*>(item.get())) return t;
    return nullptr;
  }

 private:
  float timerTryTimer = 0;
  bool isAreayBlast = false;
  // Set when the 10 s timer has run out; it stops the timer for good.
  bool isTry = false;
  void ThrowBall();
};

}  // namespace pincut

// The numbers must agree with the enumerators, and the names with LevelBGColorName.
PINCUT_ENUM_NAMES(pincut::LevelBGColor, {0, "Yellow"}, {1, "Blue"}, {2, "Green"}, {3, "Purple"}, {4, "Red"});
