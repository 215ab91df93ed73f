/*
 * Runs one level instance from waking to passing. Awake counts the children of TargetParent, Start
 * gives them their Bowling components, and CheckPassLevel compares the tally NowPassLevelNum with
 * that count and tells the game manager once. Update and FixedUpdate drive two separate clocks,
 * one for the failure hint and one for extra balls. LevelManager calls OnReset and then OnUpdateBG
 * on a new instance; the skin methods repaint targets and balls already in place.
 */
#include "game/flow/Level.h"

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"  // defines the type lookups of our Ref fields
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/cutting/Rope3D.h"
#include "game/data/UserData.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/pieces/Ball.h"
#include "game/pieces/Bowling.h"
#include "game/pieces/LevelItem.h"
#include "game/pieces/TNT.h"

namespace pincut {

// The strings double as the names of the camera's backdrop children that OnUpdateBG looks up, so
// renaming one here breaks that lookup.
const char* LevelBGColorName(LevelBGColor color) {
  switch (color) {
    case LevelBGColor::Yellow:
      return "Yellow";
    case LevelBGColor::Blue:
      return "Blue";
    case LevelBGColor::Green:
      return "Green";
    case LevelBGColor::Purple:
      return "Purple";
    case LevelBGColor::Red:
      return "Red";
  }
  return "";
}

void ThrowData::Fields(FieldVisitor& v) {
  Field(v, "isThrowBall", isThrowBall);
  Field(v, "Force", Force);
  Field(v, "Dir", Dir);
  Field(v, "throwInitPos", throwInitPos);
  Field(v, "ballTemplate", ballTemplate);
  Field(v, "nowThrowCount", nowThrowCount);
  Field(v, "MaxThrowCount", MaxThrowCount);
  Field(v, "isShutDown", isShutDown);
  Field(v, "Timer", Timer);
  Field(v, "MaxTimer", MaxTimer);
}

void WindData::Fields(FieldVisitor& v) {
  Field(v, "isWindLevel", isWindLevel);
  Field(v, "windDir", windDir);
}

// PassLevelNum, RopeCount, isPassed and the tally are left out because they are worked out during
// play.
void Level::Fields(FieldVisitor& v) {
  Field(v, "isWoodAllCrashLevel", isWoodAllCrashLevel);
  Field(v, "levelBGColor", levelBGColor);
  Field(v, "isBossLevel", isBossLevel);
  Field(v, "levelItems", levelItems);
  Field(v, "throwData", throwData);
  Field(v, "windData", windData);
  Field(v, "isLevel49", isLevel49);
  Field(v, "Level49Car", Level49Car);
  Field(v, "isUnUseDefaultMass", isUnUseDefaultMass);
  Field(v, "minBallMeshRenderers", minBallMeshRenderers);
  Field(v, "minMeshFilters", minMeshFilters);
  Field(v, "isLuckBoxLevel", isLuckBoxLevel);
  Field(v, "isBlastAllTNT", isBlastAllTNT);
}

// Runs while the template is being instantiated, so the target count is ready before LevelManager
// calls OnReset. Without a TargetParent the count is 0.
void Level::Awake() {
  if (GameManager* gm = GameManager::Instance) {
    gm->nowLevelData.RewardCount(0);
    if (gm->levelManager) gm->levelManager->isRewardPassOnece = false;
  }
  Transform* pins = transform()->Find("TargetParent");
  PassLevelNum = pins ? pins->childCount() : 0;
}

void Level::Start() {
  SetBowlings();
  RopeCount = int32_t(GetItems<Rope3D>().size());
}

// Fires once, after 10 s as the current level. FailLevel then waits 3 s more, so this path brings
// up the reset button about 13 s into play at the earliest.
void Level::Update() {
  if (isTry) return;
  GameManager* gm = GameManager::Instance;
  LevelManager* lm = gm ? gm->levelManager.get() : nullptr;
  // A passed level stays in view while the camera slides on; its timer must
  // not bring up the reset button over the level that replaced it.
  if (lm && lm->nowLevel.get() != this) return;
  timerTryTimer += Time::deltaTime();
  if (timerTryTimer >= 10.0f) {
    isTry = true;
    if (lm) lm->FailLevel();
  }
}

void Level::FixedUpdate() {
  if (!throwData.isThrowBall) return;
  throwData.Timer += Time::deltaTime();
  if (throwData.Timer >= throwData.MaxTimer) {
    // Time past MaxTimer is dropped, not carried over: with a MaxTimer of 0.05 and steps of 0.02 a
    // ball comes every 0.06 s.
    throwData.Timer = 0;
    ThrowBall();
  }
}

// Parents the ball to the level in play, which may already have replaced this one, and falls back
// to this level when there is none.
void Level::ThrowBall() {
  if (throwData.isShutDown) return;
  GameManager* gm = GameManager::Instance;
  Level* current = gm && gm->levelManager ? gm->levelManager->nowLevel.get() : this;
  if (!current) current = this;
  SceneObject* ball = Resources::Instantiate(throwData.ballTemplate, current->transform());
  if (ball) {
    if (throwData.throwInitPos) ball->transform()->SetPosition(throwData.throwInitPos->position());
    if (Ball* b = ball->GetComponent<Ball>()) b->SetSkin(UserData::CollectBall_Id());
    if (RigidBody* body = ball->GetComponent<RigidBody>())
      body->AddForce(throwData.Dir * throwData.Force, ForceMode::Impulse);
  }
  // Counts attempts, even when no ball could be made, so the series ends regardless. The limit is
  // checked after the throw: with MaxThrowCount 3 the third call shuts it down, and with 0 one
  // ball still goes out.
  throwData.nowThrowCount++;
  if (throwData.nowThrowCount >= throwData.MaxThrowCount) throwData.isShutDown = true;
}

void Level::OnDestroy() { StopAllRoutines(); }

// Resets only the tally and the pieces. The pass flag, the timers and the throw count keep their
// values, which suits the fresh instance LevelManager calls this on. baseLevel is set first so
// that OnInit and OnReset can reach their level.
void Level::OnReset() {
  NowPassLevelNum = 0;
  for (auto& ref : levelItems) {
    LevelItem* item = ref;
    if (!item) continue;
    item->baseLevel = this;
    item->OnInit();
    item->OnReset();
  }
}

// Targets that already carry a Bowling keep it, so a second call adds no duplicates.
void Level::SetBowlings() {
  Transform* pins = transform()->Find("TargetParent");
  if (!pins) return;
  for (int i = 0; i < pins->childCount(); ++i) {
    SceneObject* pin = pins->GetChild(i)->gameObject();
    if (!pin->GetComponent<Bowling>()) pin->AddComponent<Bowling>();
  }
}

// The flag is set before the call out, so further hits cannot pass the level twice: with 5 targets
// the fifth passes it and later checks do nothing. A level with no targets passes at the first
// check.
void Level::CheckPassLevel() {
  if (NowPassLevelNum >= PassLevelNum && !isPassed) {
    isPassed = true;
    if (GameManager::Instance) GameManager::Instance->PassLevel();
  }
}

void Level::BlastAll() {
  if (isAreayBlast) return;
  // Set before the loop, so a blast that leads back here returns at once instead of starting the
  // chain again.
  isAreayBlast = true;
  // One bang for the whole chain: the first TNT is heard, the rest go off silently.
  bool silent = false;
  for (TNT* tnt : GetItems<TNT>()) {
    tnt->Blast(silent);
    silent = true;
  }
}

// Switches off every direct child of the camera, not just the backdrops, then turns one on. Find
// therefore has to return inactive children too.
void Level::OnUpdateBG() {
  Camera* cam = Camera::main();
  if (!cam) return;
  Transform* t = cam->transform();
  for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(false);
  if (Transform* bg = t->Find(LevelBGColorName(levelBGColor))) bg->gameObject()->SetActive(true);
}

// Target skin ids start at 27 for the folder name but index posArrays and sizeArrays unshifted:
// skin 29 loads from Target/2 and uses entry 29. Variants repeat as 0, 1, 2, 0 along the pins.
// Reward levels keep their own targets.
void Level::UpdateTargetSkin(int skinId) {
  GameManager* gm = GameManager::Instance;
  if (gm && gm->nowLevelData.NowLevelType() == LevelType::Reward) return;
  Transform* pins = transform()->Find("TargetParent");
  if (!pins || pins->childCount() == 0) return;
  int variant = 0;
  for (int i = 0; i < pins->childCount(); ++i) {
    Transform* model = pins->GetChild(i)->Find("Model");
    if (model) {
      if (auto* renderer = model->gameObject()->GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
      // The rising index relies on Destroy leaving children attached for now; removing them at
      // once would shift the rest and skip every other one.
      for (int c = 0; c < model->childCount(); ++c) Scene::Destroy(model->GetChild(c)->gameObject());
      auto tpl = Resources::Load("Target/" + std::to_string(skinId - 27) + "/" + std::to_string(variant));
      if (SceneObject* skin = Resources::Instantiate(tpl, model)) {
        Transform* st = skin->transform();
        if (gm && skinId >= 0 && skinId < int(gm->posArrays.size())) st->SetLocalPosition(gm->posArrays[skinId]);
        st->SetLocalEulerAngles(vec3(0));
        if (gm && skinId >= 0 && skinId < int(gm->sizeArrays.size())) st->SetLocalScale(gm->sizeArrays[skinId]);
      }
    }
    // Advances even for a pin without a Model, so a pin's variant depends only on its position in
    // the list.
    variant = variant == 2 ? 0 : variant + 1;
  }
}

// Reskins the balls of the whole scene at once, then copies the look of one to the small balls. On
// a level already at x scale 1 the tween moves nothing and serves as a 0.1 s delay.
void Level::UpdateBallSkin(int skinId) {
  std::vector<Ref<Ball>> balls;
  for (Ball* b : FindAllBalls()) {
    b->SetSkin(skinId);
    balls.emplace_back(b);
  }
  Tweens::ScaleX(transform(), 1.0f, 0.1f).OnComplete([this, balls, skinId] {
    // The first ball found may belong to the level this one replaced, which
    // can be gone by now (Next on a level-complete screen unloads it in the
    // same frame); every ball wears the same skin, so the first one left serves.
    Ball* first = nullptr;
    for (const Ref<Ball>& b : balls)
      if ((first = b)) break;
    // If no ball is left, the loop ends with first null and the small balls keep their look.
    if (!first) return;
    Transform* model = first->transform()->GetChild(0);
    if (!model) return;
    auto* renderer = model->gameObject()->GetComponent<MeshRenderer>();
    auto* filter = model->gameObject()->GetComponent<MeshFilter>();
    if (!renderer || !filter) return;
    SetMinBallSkin(renderer->sharedMaterials(), filter->mesh, skinId);
  });
}

// Renderers take the materials and filters take the mesh, from two lists that need not match in
// length. Small balls get the skin's size divided by 1.5, so an entry of 3 becomes 2; an id
// without an entry leaves the scale alone.
void Level::SetMinBallSkin(const std::vector<std::shared_ptr<Material>>& materials, const std::shared_ptr<Mesh>& mesh,
                           int indexId) {
  for (auto& ref : minBallMeshRenderers) {
    MeshRenderer* r = ref;
    if (!r) continue;
    if (auto* sphere = r->gameObject()->GetComponent<SphereCollider>()) sphere->SetRadius(0.5f);
    r->SetSharedMaterials(materials);
  }
  GameManager* gm = GameManager::Instance;
  for (auto& ref : minMeshFilters) {
    MeshFilter* f = ref;
    if (!f) continue;
    f->mesh = mesh;
    if (gm && indexId >= 0 && indexId < int(gm->sizeArrays.size()))
      f->transform()->SetLocalScale(gm->sizeArrays[indexId] / 1.5f);
  }
}

std::vector<Ball*> Level::FindAllBalls() {
  Scene* s = Scene::Active();
  return s ? s->FindAll<Ball>() : std::vector<Ball*>();
}

}  // namespace pincut
