// The authored content under assets/: every template loads and instantiates,
// and the game scene, the skins, the effects and the catalogue hold what the
// game's code relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/rope/Rope.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/audio/AudioManager.h"
#include "game/cutting/Rope3D.h"
#include "game/data/UserData.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/pieces/Ball.h"
#include "game/store/Goods.h"
#include "game/store/GoodsData.h"
#include "game/store/StoreUI.h"
#include "game/ui/BoxItem.h"
#include "game/ui/GiftUI.h"
#include "game/ui/LuckBoxUI.h"
#include "game/platform/HostSimScreen.h"
#include "game/ui/ScreenControls.h"
#include "game/ui/Language.h"
#include "game/ui/Tootip.h"
#include "game/ui/UIManager.h"
#include "tests/game/content/ShippedLevels.h"

namespace pincut {
namespace {

namespace fs = std::filesystem;

// Content paths of the object templates (not scenes, materials, sounds, data or sprites).
std::vector<std::string> TemplatePaths() {
  // Compared with the first folder of the path only, so a folder of the same name deeper down
  // would not be left out. The match is case-sensitive.
  const std::set<std::string> notTemplates = {"Materials", "Sounds", "Data", "scenes", "scripts", "Icons"};
  std::vector<std::string> out;
  // Directory iteration comes in no defined order; the sort at the end makes the tests visit
  // templates in the same order on any machine.
  for (const auto& entry : fs::recursive_directory_iterator(AssetRoot())) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const std::string rel = fs::relative(entry.path(), AssetRoot()).generic_string();
    // For a file directly under the root there is no slash, find gives npos and substr returns the
    // whole name: "COIN.json" matches no folder and so stays in the list.
    const std::string top = rel.substr(0, rel.find('/'));
    // The extension of "x.sprite.json" is still ".json", so sprite and font descriptions pass the
    // filter above and have to be recognised by their double ending.
    if (notTemplates.count(top) || rel.find(".sprite.json") != std::string::npos ||
        rel.find(".font.json") != std::string::npos)
      continue;
    // Drops the five characters of ".json", since Resources::Load takes paths without it:
    // "Level/Small/1.json" becomes "Level/Small/1".
    out.push_back(rel.substr(0, rel.size() - 5));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Reads the Error channel alone, so messages on other channels do not fail a template.
std::vector<std::string> ContentErrors(const LogCapture& log) { return log.Texts(LogChannel::Error); }

// Fixture for tests that share process-wide state: the registered types, the preferences, the
// screen size, the active scene and the log switch. A test that builds its own Scene or resizes
// the screen hands scene_ and 540x960 back before it ends.
class ContentTest : public ::testing::Test {
 protected:
  // The types are registered before anything is loaded, because the content names components the
  // loader must be able to create. Preferences live in memory, so no saved progress from the
  // machine or from an earlier test reaches the scene.
  void SetUp() override {
    RegisterGameTypes();
    Preferences::OpenInMemory();
    Screen::SetSize(540, 960);
    scene_.MakeActive();
  }
  void TearDown() override {
    // The switch outlives the test, so it is put back on here and a test that ends with game
    // logging off does not silence the next one.
    Log::SetGameEnabled(true);
    Preferences::Close();
  }

  // The game scene, loaded as the program loads it (nothing ticked yet).
  void LoadGame() {
    // ASSERT macros need a function returning void, which is why callers fetch UIManager::Instance
    // and GameManager::Instance themselves after this call.
    ASSERT_TRUE(Resources::LoadScene("scenes/Game")) << Resources::LastError().ToString();
    // Both instances must be set by the load itself; a test may use them straight after LoadGame,
    // before any Tick.
    ASSERT_TRUE(UIManager::Instance);
    ASSERT_TRUE(GameManager::Instance);
  }

  Scene scene_;
};

TEST_F(ContentTest, EveryTemplateLoadsAndInstantiatesWithoutErrors) {
  const auto paths = TemplatePaths();
  // The floor is 27 ball skins, 45 pin models (15 skins of 3 variants) and 5 effects, 77 in all,
  // with the levels coming on top. It also stops a wrong asset root from passing with an empty
  // list.
  ASSERT_GE(paths.size(), 27u + 45u + 5u) << "skins, effects or levels are missing from " << AssetRoot();
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // One capture per template, opened before the load, so errors from both loading and
    // instantiating are counted against the path in the trace.
    LogCapture log;
    auto t = Resources::Load(path);
    ASSERT_NE(t, nullptr) << Resources::LastError().ToString();
    SceneObject* o = Resources::Instantiate(t);
    ASSERT_NE(o, nullptr) << Resources::LastError().ToString();
    // Comparing with an empty list, rather than testing empty(), makes a failure print the
    // messages themselves.
    EXPECT_EQ(ContentErrors(log), std::vector<std::string>{});
    // Removed at once, so that no template's objects are still in the scene when the next one is
    // instantiated.
    Scene::DestroyImmediate(o);
  }
}

TEST_F(ContentTest, MaterialsAndTheCatalogueLoad) {
  for (const auto& entry : fs::recursive_directory_iterator(AssetRoot() + "/Materials")) {
    if (!entry.is_regular_file()) continue;
    std::string rel = fs::relative(entry.path(), AssetRoot()).generic_string();
    // Every file below Materials is taken to end in ".json"; there is no extension filter here as
    // there is in TemplatePaths.
    rel = rel.substr(0, rel.size() - 5);
    SCOPED_TRACE(rel);
    EXPECT_NE(Material::Load(rel), nullptr);
  }
  auto data = Resources::LoadAsset<GoodsData>("Data/GoodsData");
  ASSERT_NE(data, nullptr) << Resources::LastError().ToString();
  // 27 balls and 15 pins. The skin tests, the store cells and the game manager's tables count on
  // the same 42, so adding goods means changing them together.
  ASSERT_EQ(data->goodsElements.size(), 42u);
  std::set<const Sprite*> icons;
  for (int i = 0; i < 42; ++i) {
    const GoodsElement& e = data->goodsElements[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(e.goodsId, i) << "the id is the row's position";
    // Rows 0 to 26 are balls and rows 27 to 41 are pins. The same split decides which ids the skin
    // tests pass to SetSkin and which to UpdateTargetSkin.
    EXPECT_EQ(e.goodsType, i < 27 ? GoodsType::Ball : GoodsType::Bowling);
    ASSERT_NE(e.ICON, nullptr);
    // Collected by address: two rows that share one Sprite object leave a single entry, and the
    // size check after the loop then falls short of 42.
    icons.insert(e.ICON.get());
  }
  EXPECT_EQ(icons.size(), 42u) << "every goods shows its own picture";
  EXPECT_TRUE(data->goodsElements[0].isDefaultUnlocked) << "the default ball selection must be owned";
  EXPECT_TRUE(data->goodsElements[27].isDefaultUnlocked) << "the default pin selection must be owned";
}

TEST_F(ContentTest, SkinsAreModelsWithoutPhysics) {
  // Holds the material path of each ball model. Reaching 27 entries proves that no two ball skins
  // wear the same material.
  std::set<std::string> ballLooks;
  for (int i = 0; i < 27; ++i) {
    SCOPED_TRACE("Balls/" + std::to_string(i));
    SceneObject* model = Resources::Instantiate(Resources::Load("Balls/" + std::to_string(i)));
    ASSERT_NE(model, nullptr);
    // The mini-ball pass takes the mesh and materials of the model's own root.
    ASSERT_NE(model->GetComponent<MeshFilter>(), nullptr);
    ASSERT_NE(model->GetComponent<MeshRenderer>(), nullptr);
    ASSERT_NE(model->GetComponent<MeshFilter>()->mesh, nullptr);
    // Passing true includes inactive children. The piece that wears the skin already has its own
    // body and colliders, and a skin bringing more would change how the piece collides.
    EXPECT_TRUE(model->GetComponentsInChildren<Collider>(true).empty());
    EXPECT_TRUE(model->GetComponentsInChildren<RigidBody>(true).empty());
    const Material* m = model->GetComponent<MeshRenderer>()->sharedMaterial();
    ASSERT_NE(m, nullptr);
    ballLooks.insert(m->path);
    Scene::DestroyImmediate(model);
  }
  EXPECT_EQ(ballLooks.size(), 27u);
  // Pin skins are numbered from 0 here, with three variants each, so the paths run from
  // "Target/0/0" to "Target/14/2". Unlike a ball model, a pin model needs just a renderer on its
  // root.
  for (int k = 0; k < 15; ++k)
    for (int v = 0; v < 3; ++v) {
      const std::string path = "Target/" + std::to_string(k) + "/" + std::to_string(v);
      SCOPED_TRACE(path);
      SceneObject* model = Resources::Instantiate(Resources::Load(path));
      ASSERT_NE(model, nullptr);
      ASSERT_NE(model->GetComponent<MeshRenderer>(), nullptr);
      EXPECT_TRUE(model->GetComponentsInChildren<Collider>(true).empty());
      EXPECT_TRUE(model->GetComponentsInChildren<RigidBody>(true).empty());
      Scene::DestroyImmediate(model);
    }
}

// The level tree the game's code walks: pins under "TargetParent", balls with
// their model first, ropes on children of their items, every item listed.
TEST_F(ContentTest, LevelsFollowTheLevelTree) {
  // Gathered over all levels and checked after the loop, because a single level with timed throws
  // is enough.
  bool anyThrows = false;
  for (const ShippedLevel& shipped : ShippedLevels()) {
    const std::string path = shipped.path();
    const bool boss = shipped.kind == LevelType::Boss;
    SCOPED_TRACE(path);
    SceneObject* root = Resources::Instantiate(Resources::Load(path));
    ASSERT_NE(root, nullptr);
    Level* level = root->GetComponent<Level>();
    ASSERT_NE(level, nullptr);
    // The flag inside the template must agree with the kind under which the level is shipped; the
    // two are written in different places.
    EXPECT_EQ(level->isBossLevel, boss);
    anyThrows = anyThrows || level->throwData.isThrowBall;
    // Filled from levelItems and consulted further down for the ropes. A null entry stops the test
    // here, before its pointer could get into the set.
    std::set<LevelItem*> listed;
    for (auto& item : level->levelItems) {
      ASSERT_TRUE(item) << "an empty entry in levelItems";
      listed.insert(item.get());
    }

    Transform* pins = root->transform()->Find("TargetParent");
    ASSERT_NE(pins, nullptr);
    ASSERT_GT(pins->childCount(), 0);
    for (int i = 0; i < pins->childCount(); ++i) {
      SceneObject* pin = pins->GetChild(i)->gameObject();
      SCOPED_TRACE(pin->name);
      EXPECT_EQ(pin->tag, "Target");
      // A king pin keeps its own name: the blast knows pins by either.
      const std::string number = " (" + std::to_string(i + 1) + ")";
      EXPECT_TRUE(pin->name == "Target" + number || pin->name == "KingTarget" + number) << pin->name;
      EXPECT_NE(pin->GetComponent<RigidBody>(), nullptr);
      EXPECT_TRUE(pin->GetComponents<Collider>().empty()) << "colliders sit on the pin's children";
      // Model has to be child 0 as well as carry the name: the collider count below skips that
      // index, and the skin test compares GetChild(0) with Find("Model").
      Transform* model = pin->transform()->GetChild(0);
      EXPECT_EQ(model->gameObject()->name, "Model");
      EXPECT_NE(model->gameObject()->GetComponent<MeshRenderer>(), nullptr);
      EXPECT_EQ(model->childCount(), 0) << "a skin change destroys what is below Model";
      EXPECT_TRUE(model->gameObject()->GetComponentsInChildren<Collider>(true).empty());
      int colliders = 0;
      // Starts at 1 to pass over Model, which was just shown to carry no collider. Only colliders
      // on direct children count; one placed deeper would leave the total at 0.
      for (int c = 1; c < pin->transform()->childCount(); ++c)
        colliders += int(pin->transform()->GetChild(c)->gameObject()->GetComponents<Collider>().size());
      EXPECT_GT(colliders, 0);
    }

    for (Ball* ball : root->GetComponentsInChildren<Ball>(true)) {
      SCOPED_TRACE(ball->gameObject()->name);
      EXPECT_EQ(ball->gameObject()->tag, "Ball");
      EXPECT_NE(ball->GetComponent<RigidBody>(), nullptr);
      EXPECT_NE(ball->GetComponent<SphereCollider>(), nullptr);
      // The ball's own object carries the body and the sphere, while its look is child 0, where
      // the skin test also reads the model after SetSkin.
      EXPECT_NE(ball->transform()->GetChild(0)->gameObject()->GetComponent<MeshFilter>(), nullptr);
    }

    // Includes inactive ropes, so a rope that starts switched off still has to obey the rules
    // below.
    auto ropes = root->GetComponentsInChildren<Rope3D>(true);
    EXPECT_FALSE(ropes.empty());
    for (Rope3D* r : ropes) {
      SCOPED_TRACE(r->gameObject()->name);
      EXPECT_TRUE(listed.count(r)) << "every rope is a listed item (its level is set through the list)";
      ASSERT_TRUE(r->rope);
      EXPECT_NE(r->rope->gameObject(), r->gameObject()) << "the rope sits on a child, not on the item";
      // The rope component must belong to this item's own subtree; a reference to another item's
      // rope would pass the previous check but fail here.
      EXPECT_TRUE(r->rope->transform()->IsChildOf(r->transform()));
      EXPECT_NE(r->transform()->Find("HookModel"), nullptr);
      // A rope names the balls it holds; a tether holding a balloon holds none.
      bool holdsBall = false;
      for (const RopeAttachment& a : r->rope->attachments)
        holdsBall = holdsBall || (a.target && a.target->gameObject()->GetComponent<Ball>());
      // Checks both directions: a rope with a ball among its attachments must list at least one
      // ball, and a tether without one must list none. With one ball attached, holdsBall is true
      // and empty() must be false. The number of balls is not compared.
      EXPECT_EQ(r->connctBalls.empty(), !holdsBall);
      for (auto& b : r->connctBalls) EXPECT_TRUE(b);
    }
    if (path == "Level/Small/1") {
      EXPECT_FALSE(level->throwData.isThrowBall) << "the tutorial waits";
    }
    // A reward level's first rope refers to a spare object that starts inactive and has a Rope on
    // its first child, so the spare can be switched on later without being built.
    if (shipped.kind == LevelType::Reward) {
      ASSERT_TRUE(ropes.front()->twoRopeForReward);
      SceneObject* spare = ropes.front()->twoRopeForReward;
      EXPECT_FALSE(spare->activeSelf());
      ASSERT_GT(spare->transform()->childCount(), 0);
      EXPECT_NE(spare->transform()->GetChild(0)->gameObject()->GetComponent<Rope>(), nullptr);
    }
    Scene::DestroyImmediate(root);
  }
  EXPECT_TRUE(anyThrows) << "one level throws balls on a timer";
}

// A skin is placed by the game manager's tables: a ball model must fill the
// ball's collider and a pin model must stand where the pin's own model stands.
TEST_F(ContentTest, SkinModelsFillThePiecesTheyDress) {
  // The skins are placed with tables held by the game manager, so the scene has to be loaded
  // before SetSkin or UpdateTargetSkin is called.
  LoadGame();
  SceneObject* ballObject = Resources::Instantiate(Resources::Load("Pieces/Ball"));
  ASSERT_NE(ballObject, nullptr);
  Ball* ball = ballObject->GetComponent<Ball>();
  SphereCollider* collider = ballObject->GetComponent<SphereCollider>();
  ASSERT_TRUE(ball && collider);
  // The collider's radius in world units. Taking x alone relies on the ball being scaled equally
  // on all axes.
  const float ballRadius = collider->radius() * ballObject->transform()->lossyScale().x;
  EXPECT_NEAR(ballRadius, 1.1f, 1e-4f);
  for (int id = 0; id < 27; ++id) {
    SCOPED_TRACE("ball skin " + std::to_string(id));
    ball->SetSkin(id);
    // Fetched again after each SetSkin rather than kept, since a skin change may leave a different
    // object as child 0.
    Transform* model = ballObject->transform()->GetChild(0);
    MeshFilter* filter = model->gameObject()->GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->mesh);
    // Half the mesh width times the model's world scale is the visible radius: a mesh 2 wide at
    // scale 1.1 gives 1.1, equal to the collider. A smaller result would show a gap at contact, a
    // larger one would sink into what it touches.
    EXPECT_NEAR(filter->mesh->bounds().size().x * 0.5f * model->lossyScale().x, ballRadius, 0.01f);
    EXPECT_LT(glm::length(model->position() - ballObject->transform()->position()), 1e-4f) << "centred on the ball";
  }

  // One pin of one level stands for the rest: only the first pin is measured after each skin
  // change.
  SceneObject* levelObject = Resources::Instantiate(Resources::Load("Level/Small/1"));
  ASSERT_NE(levelObject, nullptr);
  Level* level = levelObject->GetComponent<Level>();
  Transform* pin = levelObject->transform()->Find("TargetParent")->GetChild(0);
  Transform* model = pin->Find("Model");
  ASSERT_EQ(pin->GetChild(0), model);
  // Transforms just the two opposite corners of the mesh box, which gives the world extent as long
  // as the model is not turned against the axes.
  auto worldBounds = [](Transform* t) {
    const Bounds b = t->gameObject()->GetComponent<MeshFilter>()->mesh->bounds();
    return std::pair{t->TransformPoint(b.min), t->TransformPoint(b.max)};
  };
  // Measured before the first skin change and used as the reference for all 15 skins, so errors
  // cannot add up from one skin to the next.
  const auto [pinLow, pinHigh] = worldBounds(model);
  for (int id = 27; id < 42; ++id) {
    SCOPED_TRACE("pin skin " + std::to_string(id));
    level->UpdateTargetSkin(id);
    // At least one rather than exactly one: no frame is ticked in this loop, so replaced models
    // stay below Model and their number grows with each id.
    ASSERT_GE(model->childCount(), 1);
    // The pin's own mesh must stop drawing once a skin hangs below it, or both would be seen in
    // the same place. The object itself stays, as it is the parent of the skin.
    EXPECT_FALSE(model->gameObject()->GetComponent<MeshRenderer>()->enabled());
    // The models replaced go at the end of the frame; the new one is the last child.
    const auto [low, high] = worldBounds(model->GetChild(model->childCount() - 1));
    EXPECT_NEAR(low.y, pinLow.y, 0.01f) << "stands on the pin's base";
    EXPECT_NEAR(high.y, pinHigh.y, 0.01f) << "as tall as the pin";
    EXPECT_NEAR(high.x - low.x, pinHigh.x - pinLow.x, 0.01f);
  }
}

// Effects are destroyed a fixed time after they are spawned: their particles
// must have died by then, or they vanish mid-flight.
TEST_F(ContentTest, EffectsPlayOnceAndEndBeforeTheyAreDestroyed) {
  // Each effect with the seconds it is given before it is destroyed. These times are written here
  // by hand, so a change to an effect's lifetime in the game has to be made here too.
  const std::pair<const char*, float> effects[] = {{"Effect/WinEffest", 1.5f},
                                                   {"Effect/collisionEffect", 2.0f},
                                                   {"Effect/NormalCollisionEffect", 2.0f},
                                                   {"Effect/CutEffect", 2.0f},
                                                   {"Effect/ExplosionEffect", 3.0f}};
  for (const auto& [path, life] : effects) {
    SCOPED_TRACE(path);
    SceneObject* fx = Resources::Instantiate(Resources::Load(path));
    ASSERT_NE(fx, nullptr);
    auto systems = fx->GetComponentsInChildren<ParticleSystem>(true);
    ASSERT_FALSE(systems.empty());
    for (ParticleSystem* ps : systems) {
      // Nobody starts these systems by hand in this test's terms: they must begin on waking, and
      // they must not loop, since a looping system has no last particle to wait for.
      EXPECT_TRUE(ps->playOnAwake);
      EXPECT_FALSE(ps->looping);
      // Finds the latest moment a particle can be born. With a delay of 0.1 and bursts at 0 and
      // 0.3 that is 0.4; with a steady rate it is the delay plus the whole duration.
      float lastEmission = ps->startDelay;
      for (const ParticleBurst& b : ps->bursts) lastEmission = std::max(lastEmission, ps->startDelay + b.time);
      if (ps->rateOverTime > 0) lastEmission = ps->startDelay + ps->duration;
      // The y of startLifetime is used as the longest life a particle can draw. A last birth at
      // 0.4 with lives up to 1.0 ends at 1.4, which fits the 1.5 seconds of the win effect.
      EXPECT_LE(lastEmission + ps->startLifetime.y, life);
      // The timing check would also pass for a system that emits nothing, so this asks for
      // particles: from the first burst if there are bursts, otherwise from the rate.
      EXPECT_GT(ps->bursts.empty() ? ps->rateOverTime : float(ps->bursts.front().count), 0);
    }
    Scene::DestroyImmediate(fx);
  }
}

TEST_F(ContentTest, GameSceneStartsInTheStatesTheScreensExpect) {
  LoadGame();
  // No Tick has run, so what follows is the state right after loading, before any routine or
  // animation could move or hide something.
  UIManager& ui = *UIManager::Instance;

  // Every screen field is set.
  EXPECT_TRUE(ui.Tutorial && ui.resetBtn && ui.optionBtn && ui.levelInfoPoint && ui.levelInfo_RewardPoint &&
              ui.levelText && ui.point_0 && ui.point_1 && ui.optionRoot && ui.audioBtn && ui.shakeBtn &&
              ui.nextLevelBtn && ui.LevelDonePANEL && ui.upCoinIcon && ui.upCoinText && ui.coinGroups &&
              ui.coinStartPos_PassLevel && ui.coinStartPos_Store_Video && ui.storeUI && ui.CoinPanel &&
              ui.resetBtn_Center && ui.NextCOINText && ui.vedioBtn && ui.noThanksBtn && ui.newBallToStoreBtn &&
              ui.PassLevelByLuckBoxUI && ui.keyPanel && ui.OpenByVedioBtn && ui.NothanksBtn && ui.luckBoxICON &&
              ui.skipBtn_InGame && ui.deleteAllBtn && ui.failSkipBtn);
  EXPECT_TRUE(ui.luckBoxUI);
  EXPECT_TRUE(ui.giftUI);
  EXPECT_TRUE(ui.tootip);
  // The sizes are asserted, not expected, because both entries are indexed just below.
  ASSERT_EQ(ui.audio_Sp_ON_off.size(), 2u);
  ASSERT_EQ(ui.shake_Sp_ON_off.size(), 2u);
  EXPECT_TRUE(ui.audio_Sp_ON_off[0] && ui.audio_Sp_ON_off[1] && ui.shake_Sp_ON_off[0] && ui.shake_Sp_ON_off[1]);

  EXPECT_FALSE(ui.LevelDonePANEL->activeSelf());
  EXPECT_FALSE(ui.PassLevelByLuckBoxUI->gameObject()->activeSelf());
  EXPECT_FALSE(ui.keyPanel->gameObject()->activeSelf());
  EXPECT_FALSE(ui.skipBtn_InGame->gameObject()->activeSelf());
  EXPECT_FALSE(ui.storeUI->storeUI->gameObject()->activeSelf());
  EXPECT_FALSE(ui.luckBoxICON->gameObject()->activeSelf());
  EXPECT_FALSE(ui.CoinPanel->activeSelf()) << "the coin counter shows with the level-complete and store screens";
  EXPECT_FALSE(ui.deleteAllPanel->activeSelf());
  EXPECT_TRUE(ui.deleteAllOkBtn && ui.deleteAllCancelBtn);
  EXPECT_TRUE(ui.nextLevelBtn->gameObject()->activeSelf());
  // This button and the settings panel are hidden by a scale of zero, not by being inactive, so
  // activeSelf tells nothing about whether they can be seen.
  EXPECT_EQ(ui.resetBtn_Center->transform()->localScale(), vec3(0));
  EXPECT_EQ(ui.optionRoot->localScale(), vec3(0));
  EXPECT_LT(glm::distance(ui.optionRoot->position(), ui.point_0->position()), 0.01f)
      << "the settings panel starts closed, at point_0";
  // The panel opens by moving from point_0 to point_1; points lying close together would leave it
  // looking closed.
  EXPECT_GT(glm::distance(ui.point_1->position(), ui.point_0->position()), 100.0f);

  // Marker slots: each slot's first child is its lit marker.
  ASSERT_EQ(ui.levelInfoPoint->childCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_NE(ui.levelInfoPoint->GetChild(i)->GetChild(0), nullptr);
  Transform* rewardRoot = ui.levelInfo_RewardPoint->Find("Root");
  ASSERT_NE(rewardRoot, nullptr);
  // Two slots under "Root", against four directly under the ordinary level marker.
  ASSERT_EQ(rewardRoot->childCount(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_NE(rewardRoot->GetChild(i)->GetChild(0), nullptr);
  // Three keys are shown by switching "Get" and "NotGet" in the first three children; further
  // children are allowed after them.
  ASSERT_GE(ui.keyPanel->childCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(ui.keyPanel->GetChild(i)->Find("Get"), nullptr);
    EXPECT_NE(ui.keyPanel->GetChild(i)->Find("NotGet"), nullptr);
  }
  // The coin flight makes its coins under the screen manager: they must land on the canvas.
  EXPECT_NE(ui.gameObject()->GetComponent<Canvas>(), nullptr);
  EXPECT_NE(Resources::Load("COIN"), nullptr);
}

TEST_F(ContentTest, TheLuckyBoxGiftAndToastStartHiddenWithTheirPartsInPlace) {
  LoadGame();
  UIManager& ui = *UIManager::Instance;
  ASSERT_TRUE(ui.luckBoxUI && ui.giftUI && ui.tootip);

  LuckBoxUI& box = *ui.luckBoxUI;
  EXPECT_FALSE(box.gameObject()->activeSelf());
  ASSERT_TRUE(box.CoinICON && box.groups && box.BigGoodsICON && box.coinTxt && box.doneStyle && box.normalStyle &&
              box.VedioGetKeyStyle && box.wachVideoGet3KeyBtn && box.NoThanksBtn && box.keyPanel && box.OkBtn);
  // The number of boxes is left open, but each one present must have the full set of parts checked
  // in the loop.
  ASSERT_GE(box.groups->childCount(), 1);
  for (int i = 0; i < box.groups->childCount(); ++i) {
    SCOPED_TRACE(i);
    Transform* b = box.groups->GetChild(i);
    EXPECT_NE(b->gameObject()->GetComponent<BoxItem>(), nullptr);
    EXPECT_NE(b->gameObject()->GetComponent<Button>(), nullptr);
    // Find takes slash-separated paths of names, so renaming or moving one of these objects in the
    // content breaks the lookup without any compile error.
    for (const char* path : {"Close", "Open", "Open/COIN", "Open/COIN/Text", "Open/Goods", "Open/Goods/Image"})
      EXPECT_NE(b->Find(path), nullptr) << path;
    EXPECT_NE(b->Find("Open/COIN/Text")->gameObject()->GetComponent<Text>(), nullptr);
    EXPECT_NE(b->Find("Open/Goods/Image")->gameObject()->GetComponent<Image>(), nullptr);
  }
  ASSERT_GE(box.keyPanel->childCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_NE(box.keyPanel->GetChild(i)->Find("Get"), nullptr);
  // Leaving must be possible before any box is opened.
  EXPECT_TRUE(box.NoThanksBtn->transform()->IsChildOf(box.transform()) &&
              !box.NoThanksBtn->transform()->IsChildOf(box.doneStyle) &&
              !box.NoThanksBtn->transform()->IsChildOf(box.VedioGetKeyStyle));

  GiftUI& gift = *ui.giftUI;
  EXPECT_FALSE(gift.gameObject()->activeSelf());
  ASSERT_TRUE(gift.root && gift.Open && gift.GoodsICON && gift.OKBTN && gift.coinGroups && gift.OPEN_ICON);
  EXPECT_FALSE(gift.root->activeSelf());
  EXPECT_FALSE(gift.Open->activeSelf());
  // Things below the gift's own object shrink away with the box when it opens, as the hint test
  // shows. The backdrop and the opened prize stand outside it so that they can be seen after that.
  EXPECT_FALSE(gift.root->transform()->IsChildOf(gift.transform()));
  EXPECT_FALSE(gift.Open->transform()->IsChildOf(gift.transform()));
  EXPECT_FALSE(gift.OKBTN->transform()->IsChildOf(gift.Open->transform())) << "OK works before the gift opens";
  EXPECT_NE(gift.Open->transform()->Find("ICON"), nullptr);
  EXPECT_NE(gift.Open->transform()->Find("COIN"), nullptr);
  EXPECT_GE(gift.coinGroups->childCount(), 4);
  Button* closed = gift.gameObject()->GetComponent<Button>();
  ASSERT_NE(closed, nullptr);
  // Exactly one call, so that one tap starts one draw. The method is bound by its name as text, so
  // renaming StartLottery in the code also means changing the content.
  ASSERT_EQ(closed->calls.size(), 1u);
  EXPECT_EQ(closed->calls[0].target.get(), gift.gameObject());
  EXPECT_EQ(closed->calls[0].method, "StartLottery");

  Tootip& toast = *ui.tootip;
  EXPECT_TRUE(toast.gameObject()->activeSelf()) << "its routine needs an active object";
  // Hidden by scale, because deactivating the object would stop its routine from running.
  EXPECT_EQ(toast.transform()->localScale(), vec3(0));
  EXPECT_TRUE(toast.msgTxt);
}

TEST_F(ContentTest, StoreHasACellPerGoodsAndFivePages) {
  LoadGame();
  StoreUI& store = *UIManager::Instance->storeUI;
  ASSERT_TRUE(store.goodsData && store.goodsParent && store.pagePoinrPanel && store.scrollRect && store.bar &&
              store.storeBtn && store.closeBtn && store.coinUnlockBtn && store.videoUnlockBtn &&
              store.coinUnlockNeedCoinText && store.InBox && store.Gift && store.CoinMode);
  // One cell for each catalogue row. The loop below ties them together by position: cell i must
  // carry goodsId i, so reordering cells in the scene gives a cell the wrong goods.
  ASSERT_EQ(store.goodsParent->childCount(), 42);
  // The cells wake when the store first opens.
  store.SetState(StoreState::ShowStore);
  for (int i = 0; i < 42; ++i) {
    SCOPED_TRACE(i);
    Transform* cell = store.goodsParent->GetChild(i);
    Goods* goods = cell->gameObject()->GetComponent<Goods>();
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->goodsId, i);
    EXPECT_NE(cell->gameObject()->GetComponent<Button>(), nullptr);
    for (const char* path : {"UnLocked", "UnLocked/ICON", "Locked", "Locked/ICON", "Highlighting"})
      EXPECT_NE(cell->Find(path), nullptr) << path;
    EXPECT_NE(cell->Find("UnLocked/ICON")->gameObject()->GetComponent<Image>(), nullptr);
    EXPECT_NE(cell->Find("Locked/ICON")->gameObject()->GetComponent<Image>(), nullptr);
  }
  ASSERT_EQ(store.pagePoinrPanel->childCount(), 5);
  for (int k = 0; k < 5; ++k) ASSERT_NE(store.pagePoinrPanel->GetChild(k)->GetChild(0), nullptr);
  // Filled by the time the store has been shown, with one scroll position for each page marker.
  EXPECT_EQ(store.targetPageValues.size(), 5u);
  // Compares the objects themselves: the bar the store holds has to be the very one the scroll
  // view drives, or paging and scrolling would go separate ways.
  EXPECT_EQ(store.scrollRect->horizontalScrollbar.get(), store.bar.get());
  EXPECT_TRUE(store.CoinMode->activeSelf());
  EXPECT_FALSE(store.Gift->activeSelf());
  EXPECT_FALSE(store.InBox->activeSelf());

  // The store's start-up owned the default goods: the HUD label counts them.
  Text* label = store.storeBtn->transform()->Find("Text")->gameObject()->GetComponent<Text>();
  ASSERT_NE(label, nullptr);
  // Three goods are owned from the start, out of 42. Marking another row of the catalogue as
  // unlocked by default changes this text.
  EXPECT_EQ(label->text, "3/42");
}

TEST_F(ContentTest, CameraSoundsAndManagersAreInPlace) {
  LoadGame();
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  // The camera's pose is pinned to its numbers, so moving it in the scene is a deliberate change
  // that has to be repeated here.
  EXPECT_LT(glm::distance(cam->transform()->position(), vec3(0, 11.2f, -33.31f)), 1e-4f);
  EXPECT_LT(glm::distance(cam->transform()->localEulerAngles(), vec3(12.138f, 0, 0)), 1e-3f);
  EXPECT_NE(cam->GetComponent<AudioSource>(), nullptr) << "the background sound that the mute switch mutes";
  for (const char* colour : {"Yellow", "Blue", "Green", "Purple", "Red"})
    EXPECT_NE(cam->transform()->Find(colour), nullptr) << colour;

  AudioManager* audio = AudioManager::Instance;
  ASSERT_NE(audio, nullptr);
  ASSERT_EQ(audio->clips.size(), 6u);
  for (auto& clip : audio->clips) EXPECT_NE(clip, nullptr);
  // At least 24 pooled sources, and the loop visits any extra ones too: a single child left active
  // or without its timer would not be usable by the pool.
  ASSERT_GE(audio->transform()->childCount(), 24);
  for (int i = 0; i < audio->transform()->childCount(); ++i) {
    SceneObject* source = audio->transform()->GetChild(i)->gameObject();
    EXPECT_FALSE(source->activeSelf()) << "an active pooled source counts as busy";
    EXPECT_NE(source->GetComponent<AudioSource>(), nullptr);
    EXPECT_NE(source->GetComponent<ClipTimer>(), nullptr);
  }

  GameManager& gm = *GameManager::Instance;
  // One size and one position for each goods id, so ids 0 to 41 index both tables. A new skin
  // needs an entry in each.
  EXPECT_EQ(gm.sizeArrays.size(), 42u);
  EXPECT_EQ(gm.posArrays.size(), 42u);
  EXPECT_TRUE(gm.levelManager);
  EXPECT_FALSE(gm.testData.isTest) << "the shipped scene plays the real progression";
  EXPECT_GT(gm.durtionShake, 0);
  EXPECT_NE(scene_.Find("SDKManager"), nullptr);
}

// At the phone's size and at a squat window, every control sits on the screen.
TEST_F(ContentTest, ControlsLieOnScreen) {
  // The shapes are 9:16, a taller 6:13 and a squat 3:4, so anchoring faults show up both when
  // height is plentiful and when it is short.
  for (auto [w, h] : {std::pair{540, 960}, std::pair{720, 1560}, std::pair{600, 800}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    // Set before the scene is loaded, and a new scene is loaded for each size, so nothing keeps a
    // layout from the previous one.
    Screen::SetSize(w, h);
    Scene scene;
    scene.MakeActive();
    ASSERT_TRUE(Resources::LoadScene("scenes/Game"));
    // The settings switches are pressed with their panel open.
    UIManager::Instance->optionRoot->SetPosition(UIManager::Instance->point_1->position());
    // Passing true takes in buttons on hidden panels, so a screen does not have to be opened for
    // its buttons to be checked.
    for (Button* b : scene.FindAll<Button>(true)) {
      RectTransform* rt = b->gameObject()->GetComponent<RectTransform>();
      ASSERT_NE(rt, nullptr);
      // Measure at unit scale: the scaled-away buttons pop in at full size.
      std::vector<std::pair<Transform*, vec3>> scaled;
      // Walks from the button up to the root, because a zero scale on any ancestor would collapse
      // the button onto that ancestor's position and the measured centre would be the panel's, not
      // the button's.
      for (Transform* t = rt->transform(); t; t = t->parent())
        if (t->localScale() != vec3(1)) {
          // Saved before it is overwritten. Each entry is a local scale of its own object, so the
          // order in which they are put back does not matter.
          scaled.push_back({t, t->localScale()});
          t->SetLocalScale(vec3(1));
        }
      const vec2 c = rt->screenCenter();
      // Restored before the skip below, so every path through the loop leaves the scene as it was,
      // ready for the next button to be measured.
      for (auto& [t, s] : scaled) t->SetLocalScale(s);
      if (b->transform()->IsChildOf(UIManager::Instance->storeUI->goodsParent)) continue;  // scrolled pages
      // Judges the centre alone, with the edges excluded: at a width of 540 a centre at x 539
      // passes and one at 540 fails. A button may stick out partly.
      EXPECT_TRUE(c.x > 0 && c.x < w && c.y > 0 && c.y < h) << b->gameObject()->name << " at " << c.x << ", " << c.y;
    }
    scene_.MakeActive();
  }
  Screen::SetSize(540, 960);
}

// The HUD is anchored to the top of the screen, whatever its height, and
// none of its controls covers another.
TEST_F(ContentTest, HudSitsAtTheTopWithoutOverlaps) {
  for (auto [w, h] : {std::pair{540, 960}, std::pair{720, 1560}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Screen::SetSize(w, h);
    Scene scene;
    scene.MakeActive();
    ASSERT_TRUE(Resources::LoadScene("scenes/Game"));
    UIManager& ui = *UIManager::Instance;
    // CoinPanel is inactive at this point but is measured all the same, because it shares the top
    // strip once it is shown.
    const std::vector<std::pair<const char*, RectTransform*>> top = {
        {"resetBtn", ui.resetBtn->GetComponent<RectTransform>()},
        {"optionBtn", ui.optionBtn->GetComponent<RectTransform>()},
        {"storeBtn", ui.storeUI->storeBtn->GetComponent<RectTransform>()},
        {"CoinPanel", ui.CoinPanel->GetComponent<RectTransform>()},
        {"levelText", ui.levelText->GetComponent<RectTransform>()},
        {"levelInfoPoint", ui.levelInfoPoint->gameObject()->GetComponent<RectTransform>()}};
    for (size_t i = 0; i < top.size(); ++i) {
      const ScreenRect a = top[i].second->screenRect();
      // Screen y grows upwards, so the lower edge must lie in the top quarter: above 720 for a
      // height of 960, above 1170 for 1560. The single pixel allowed at the other edges absorbs
      // rounding.
      EXPECT_GT(a.min().y, 0.75f * float(h)) << top[i].first;
      EXPECT_LT(a.max().y, float(h) + 1) << top[i].first;
      EXPECT_GT(a.min().x, -1.0f) << top[i].first;
      EXPECT_LT(a.max().x, float(w) + 1) << top[i].first;
      // Starting at i + 1 compares each pair once, 15 pairs for the six controls.
      for (size_t j = i + 1; j < top.size(); ++j) {
        const ScreenRect b = top[j].second->screenRect();
        // Two boxes are apart when one ends before the other begins on at least one axis. Edges
        // that just touch count as apart.
        const bool apart =
            a.max().x <= b.min().x || b.max().x <= a.min().x || a.max().y <= b.min().y || b.max().y <= a.min().y;
        EXPECT_TRUE(apart) << top[i].first << " overlaps " << top[j].first;
      }
    }
    scene_.MakeActive();
  }
  Screen::SetSize(540, 960);
}

// The closed gift tells the player to tap it, and the hint goes with the box.
TEST_F(ContentTest, TheClosedGiftSaysToTapIt) {
  // Cleared before the scene is loaded, so the managers start from a first run and not from stored
  // progress.
  Preferences::DeleteAll();
  Scene scene;
  scene.MakeActive();
  ASSERT_TRUE(Resources::LoadScene("scenes/Game"));
  scene.Tick(1.0f / 60);
  GiftUI& gift = *UIManager::Instance->giftUI;
  gift.Init();
  // 30 frames of 1/60 make half a second, enough for the box to grow to its full size before it is
  // measured.
  for (int i = 0; i < 30; ++i) scene.Tick(1.0f / 60);
  Transform* hint = gift.transform()->Find("Hint");
  ASSERT_TRUE(hint) << "the closed gift has a hint";
  Text* text = hint->gameObject()->GetComponent<Text>();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text, "点击打开");
  EXPECT_TRUE(hint->gameObject()->activeInHierarchy());
  const ScreenRect box = gift.GetComponent<RectTransform>()->screenRect();
  const ScreenRect line = hint->gameObject()->GetComponent<RectTransform>()->screenRect();
  // With y growing upwards, the hint's upper edge must not rise above the box's lower edge, give
  // or take one pixel.
  EXPECT_LE(line.max().y, box.min().y + 1) << "below the box, not over it";
  gift.StartLottery();
  for (int i = 0; i < 30; ++i) scene.Tick(1.0f / 60);
  const ScreenRect after = hint->gameObject()->GetComponent<RectTransform>()->screenRect();
  // Checks for a width below one pixel instead of an inactive object: the hint is a child of the
  // box and vanishes by being scaled down with it.
  EXPECT_LT(after.max().x - after.min().x, 1) << "gone with the box once the gift is open";
  scene_.MakeActive();
}

// The settings' language switch shows the other language at once and keeps
// the choice in the save; the game's own texts stay as written.
TEST_F(ContentTest, TheSettingsSwitchTheLanguageAndTheSaveKeepsIt) {
  Preferences::DeleteAll();
  // The "C" locale names no language, so the default is used whatever machine runs the test. It
  // has to be set before the scene reads the language.
  Languages::SetSystemLocale("C");
  Scene scene;
  scene.MakeActive();
  ASSERT_TRUE(Resources::LoadScene("scenes/Game"));
  scene.Tick(1.0f / 60);
  UIManager& ui = *UIManager::Instance;
  ASSERT_TRUE(ui.languageBtn && ui.languageText && ui.levelText);
  EXPECT_EQ(ui.levelText->shownText(), "关卡1") << "Chinese by default";
  EXPECT_EQ(ui.languageText->shownText(), "中文");
  // Pressing the button runs its real handler, and no Tick follows, so the labels must change
  // within the press itself.
  ui.languageBtn->Press();
  // The save holds 2 for English and 1 for Chinese, as the second press below confirms.
  // Renumbering them would misread existing saves.
  EXPECT_EQ(Preferences::GetInt(Languages::kSaveKey), 2);
  // text keeps the Chinese source and shownText gives the translation, so switching back needs
  // nothing to be restored.
  EXPECT_EQ(ui.levelText->text, "关卡1") << "the game's text is untouched";
  EXPECT_EQ(ui.levelText->shownText(), "Level 1");
  EXPECT_EQ(ui.languageText->shownText(), "EN");
  ui.languageBtn->Press();
  EXPECT_EQ(Preferences::GetInt(Languages::kSaveKey), 1);
  EXPECT_EQ(ui.levelText->shownText(), "关卡1");
  Preferences::DeleteAll();
  // The chosen language is kept outside the scene. Refresh comes after the save is deleted, so it
  // falls back to the default and the next test does not inherit a choice.
  Languages::Refresh();
  scene_.MakeActive();
}

// Every text of every screen, in Chinese and in English, fits the box it is
// laid out in: one line per paragraph where it does not wrap, and no more
// lines than the box holds where it does. The level's title is tried at the
// longest it gets.
TEST_F(ContentTest, EveryTextFitsItsBoxInBothLanguages) {
  Preferences::DeleteAll();
  Scene scene;
  scene.MakeActive();
  ASSERT_TRUE(Resources::LoadScene("scenes/Game"));
  scene.Tick(1.0f / 60);
  UIManager& ui = *UIManager::Instance;
  ASSERT_TRUE(ui.levelText);
  // Includes texts on hidden panels, which lets one loaded scene cover all screens without opening
  // them.
  std::vector<Text*> texts = scene.FindAll<Text>(true);
  ASSERT_GT(texts.size(), 20u);
  // Texts the game writes as it goes, in the box that shows them.
  ASSERT_TRUE(ui.tootip && ui.tootip->msgTxt);
  const std::vector<std::pair<Text*, std::string>> written = {
      {ui.levelText, "关卡999"}, {ui.levelText, "奖励关卡"},         {ui.tootip->msgTxt, "暂无视频"},
      {ui.tootip->msgTxt, "金币不足"}, {ui.tootip->msgTxt, "没过关，再试一次"}};
  // Counts texts whose English differs from their source. Without it, a missing translation table
  // would leave the size checks passing on Chinese alone.
  int translated = 0;
  for (Language language : {Language::Chinese, Language::English}) {
    SCOPED_TRACE(Languages::Code(language));
    Languages::Choose(language);
    // Choose sets the language, and this call then brings the screens' own language-dependent
    // parts in line before anything is measured.
    ui.ShowLanguage();
    for (const auto& [text, chinese] : written) {
      // The label is borrowed for the measurement and given its old text back, since the same
      // label is measured again in the loop over all texts.
      const std::string before = text->text;
      text->text = chinese;
      const std::string where = text->gameObject()->name + " \"" + text->shownText() + "\"";
      EXPECT_LE(text->preferredSize().x, text->rectTransform()->rectSize().x + 0.5f) << where << " is wider than its box";
      text->text = before;
    }
    for (Text* t : texts) {
      const RectTransform* rt = t->rectTransform();
      if (!rt || t->text.empty() || t->gameObject()->name == "Label") continue;  // the host stand-in's own
      EXPECT_TRUE(t->font) << t->gameObject()->name << ": measured with the font it is drawn with";
      const std::string shown = t->shownText();
      if (language == Language::English && shown != t->text) ++translated;
      const vec2 box = rt->rectSize();
      const TextLayoutResult laid = t->Layout();
      const std::string where = t->gameObject()->name + " \"" + shown + "\"";
      // Width is checked only for texts that do not wrap, as wrapped lines break at the box.
      // Height is checked for both, which catches a wrapped text with too many lines. Half a pixel
      // is allowed for rounding.
      if (!t->wrap) EXPECT_LE(t->preferredSize().x, box.x + 0.5f) << where << " is wider than its box";
      EXPECT_LE(laid.size.y, box.y + 0.5f) << where << " is taller than its box";
      // In UTF-8 a Chinese character starts with a byte of 0xE0 or more (关 is E5 85 B3), while
      // ASCII and accented Latin stay below. The loop variable is unsigned because a signed char
      // would make 0xE5 negative and let it pass.
      if (language == Language::English) {
        // English is shown in letters: none of the Chinese is left.
        for (unsigned char c : shown) EXPECT_LT(c, 0xE0) << where << " still reads Chinese";
      }
    }
  }
  EXPECT_GT(translated, 15) << "the texts are in English";
  // Choosing a language writes to the save, so the save is wiped after it and the language read
  // again last.
  Languages::Choose(Language::Chinese);
  Preferences::DeleteAll();
  Languages::Refresh();
  scene_.MakeActive();
}

// Every screen state the player can meet, at the phone's size: no two
// pressable controls overlap, a press at each one's centre reaches it, and
// none lies under the host's banner strip at the bottom (50 dp on a phone).
TEST_F(ContentTest, NoTwoPressableControlsOverlapOnAnyScreen) {
  // One screen state: open brings a freshly loaded scene into it through the game's own methods,
  // and expected lists the controls that must then be offered. Controls beyond the list are
  // allowed but must still keep clear of the others.
  struct Row {
    std::string state;
    std::function<void(UIManager&, GameManager&)> open;
    std::vector<std::string> expected;  // controls this state must offer
  };
  // Puts the game in the position of having just passed a level of this kind with 30 coins earned,
  // without playing it. It has to run before the level-complete screens are opened, since the kind
  // decides which of them appears.
  auto passed = [](GameManager& gm, LevelType kind) {
    gm.nowLevelData.NowLevelType(kind);
    gm.PassLevelRewardCOIN = 30;
  };
  std::vector<Row> rows = {
      {"HUD in play", [](UIManager&, GameManager&) {}, {"optionBtn", "resetBtn", "storeBtn"}},
      {"HUD after failures",
       [](UIManager& ui, GameManager&) {
         ui.SetSkipLevelBtnState(true);
         ui.ShowResetBtn();
       },
       {"skipBtn_InGame", "resetBtn_Center", "failSkipBtn"}},
      {"settings open",
       [](UIManager& ui, GameManager&) { ui.OnClikOptionBtn(); },
       {"audioBtn", "shakeBtn", "languageBtn", "deleteAllBtn", "optionBtn"}},
      {"erase question",
       [](UIManager& ui, GameManager&) {
         ui.OnClikOptionBtn();
         ui.OnClikDeleteAllBtn();
       },
       {"deleteAllOkBtn", "deleteAllCancelBtn"}},
      {"level done, coins",
       [&](UIManager& ui, GameManager& gm) {
         passed(gm, LevelType::Small);
         ui.ShowLevelDone();
       },
       {"nextLevelBtn"}},
      {"reward level, video offer",
       [&](UIManager& ui, GameManager& gm) {
         passed(gm, LevelType::Reward);
         ui.ShowLevelDone();
       },
       {"vedioBtn", "noThanksBtn"}},
      {"key row, keys complete",
       [&](UIManager& ui, GameManager& gm) {
         passed(gm, LevelType::Boss);
         // A full row of three keys, together with isGetKey, sends ShowLevelDone through the key
         // routine; the long settling time in the loop below exists for this row.
         UserData::NowKeyNumber(3);
         ui.isGetKey = true;
         ui.ShowLevelDone();
       },
       {"nextLevelBtn"}},
      {"new ball",
       [&](UIManager& ui, GameManager& gm) {
         passed(gm, LevelType::Boss);
         // A purse of 5000 is enough for the new-ball screen to be offered. It goes into the save,
         // which the loop wipes before the next row.
         UserData::CoinNum(5000);
         ui.ShowLevelDone();
       },
       {"nextLevelBtn", "newBallToStoreBtn"}},
      {"lucky-box offer",
       [&](UIManager& ui, GameManager& gm) {
         passed(gm, LevelType::Boss);
         ui.GetLuckBox();
         ui.ShowLuckBoxDone();
       },
       {"OpenByVedioBtn", "NothanksBtn"}},
      {"lucky-box offer after a new ball",
       [&](UIManager& ui, GameManager& gm) {
         passed(gm, LevelType::Boss);
         UserData::CoinNum(5000);
         ui.ShowLevelDone();
         // Leaves the new-ball screen the way a player does and then passes a second boss level,
         // so anything the first screen left behind would show up as an overlap with the lucky-box
         // offer.
         ui.OnClikNextLevelBtnBtn();
         passed(gm, LevelType::Boss);
         ui.GetLuckBox();
         ui.ShowLuckBoxDone();
       },
       {"OpenByVedioBtn", "NothanksBtn"}},
      {"lucky box screen", [](UIManager& ui, GameManager&) { ui.luckBoxUI->Init(); }, {"NoThanksBtn"}},
      {"lucky box screen, keys used",
       [](UIManager& ui, GameManager&) {
         ui.luckBoxUI->Init();
         // Uses up the three keys by pressing three boxes, after which the screen has to offer the
         // video for more keys.
         for (int i = 0; i < 3; ++i) ui.luckBoxUI->boxItems[size_t(i)]->GetComponent<Button>()->Press();
       },
       {"wachVideoGet3KeyBtn", "NoThanksBtn"}},
      {"gift, closed", [](UIManager& ui, GameManager&) { ui.giftUI->Init(); }, {"giftUI", "OKBTN"}},
      {"gift, opened",
       [](UIManager& ui, GameManager&) {
         ui.giftUI->Init();
         // Once opened, the box itself is no longer expected as a control, which leaves OK as the
         // way out.
         ui.giftUI->StartLottery();
       },
       {"OKBTN"}},
  };
  for (int page = 0; page < 5; ++page) {
    std::vector<std::string> expected = {"closeBtn"};
    // The unlock buttons are required on pages 0 to 2 only; pages 3 and 4 have to offer just the
    // close button.
    if (page <= 2) expected.insert(expected.end(), {"coinUnlockBtn", "videoUnlockBtn"});
    rows.push_back({"store page " + std::to_string(page),
                    [page](UIManager& ui, GameManager&) {
                      ui.storeUI->OnClikStoreBtn();
                      ui.storeUI->SkipToPage(page);
                    },
                    expected});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.state);
    // Each row wipes the save first and then loads its own scene, so coins, keys or a passed level
    // from one row cannot alter the next.
    Preferences::DeleteAll();
    Scene scene;
    scene.MakeActive();
    ASSERT_TRUE(Resources::LoadScene("scenes/Game"));
    // Half a second for the scene to start up and settle before the state is opened, as a player
    // would find it.
    for (int i = 0; i < 30; ++i) scene.Tick(1.0f / 60);
    row.open(*UIManager::Instance, *GameManager::Instance);
    // 200 frames of 1/60 are about 3.3 seconds, leaving some room after the longest routine.
    for (int i = 0; i < 200; ++i) scene.Tick(1.0f / 60);  // the key row's routine takes 2.5 s
    const std::vector<ScreenControl> controls = VisibleControls(scene);
    std::set<std::string> names;
    for (const ScreenControl& c : controls) names.insert(c.name);
    // Tests for presence by name, so renaming a control's object in the scene fails here even if
    // it works.
    for (const std::string& name : row.expected) EXPECT_TRUE(names.count(name)) << name << " is not offered";
    // The banner's height is given for a screen 1080 wide and scales with the width: at the
    // fixture's 540 it is halved.
    const float bannerTop = HostSimScreen::kBannerHeight / 1080.0f * float(Screen::width());
    for (size_t i = 0; i < controls.size(); ++i) {
      const ScreenControl& a = controls[i];
      // Catches what comparing rectangles cannot: a control covered by something that is not
      // itself pressable, such as a panel left open over it.
      EXPECT_TRUE(a.reachable) << a.name << " is covered at its centre";
      EXPECT_GE(a.rect.min().y, bannerTop) << a.name << " reaches under the banner, down to " << a.rect.min().y;
      for (size_t j = i + 1; j < controls.size(); ++j) {
        const ScreenControl& b = controls[j];
        const bool apart = a.rect.max().x <= b.rect.min().x || b.rect.max().x <= a.rect.min().x ||
                           a.rect.max().y <= b.rect.min().y || b.rect.max().y <= a.rect.min().y;
        EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
      }
    }
    scene_.MakeActive();
  }
}

}  // namespace
}  // namespace pincut
