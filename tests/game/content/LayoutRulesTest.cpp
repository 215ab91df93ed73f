// The layout rules a piece template cannot keep by itself, checked on every
// level template that ships (the levels and the one-piece showcases). Each
// rule was found by a level that broke silently without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/rope/Rope.h"
#include "game/GameTypes.h"
#include "game/cutting/Rope3D.h"
#include "game/flow/Level.h"
#include "game/pieces/Block.h"
#include "game/pieces/BlueCube.h"
#include "game/pieces/Bowling.h"
#include "game/pieces/Car.h"
#include "game/pieces/ChestKey.h"
#include "game/pieces/LevelItem.h"
#include "game/pieces/Spring.h"
#include "game/pieces/TNT.h"
#include "game/pieces/WoodBox.h"

#include "tests/game/content/ShippedLevels.h"

namespace pincut {
namespace {

namespace fs = std::filesystem;

// Every level template: Level/<Kind>/<n> and Showcase/<Name>.
std::vector<std::string> LevelTemplates() {
  std::vector<std::string> out;
  for (const char* top : {"Level", "Showcase"}) {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(AssetRoot() + "/" + top, ec)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      const std::string rel = fs::relative(entry.path(), AssetRoot()).generic_string();
      out.push_back(rel.substr(0, rel.size() - 5));
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string NameOf(Component* c) { return c->gameObject()->name; }

class LayoutRulesTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    Preferences::OpenInMemory();
    Screen::SetSize(540, 960);
    scene_.MakeActive();
    root_ = Resources::Instantiate(Resources::Load(GetParam()));
    ASSERT_NE(root_, nullptr) << Resources::LastError().ToString();
    level_ = root_->GetComponent<Level>();
    ASSERT_NE(level_, nullptr) << "a level template has its Level at the root";
  }
  void TearDown() override { Preferences::Close(); }

  Scene scene_;
  SceneObject* root_ = nullptr;
  Level* level_ = nullptr;
};

// An unlisted item never gets its level or its reset: a block stayed frozen
// for good, a TNT blew without its level's chain.
TEST_P(LayoutRulesTest, EveryPieceIsAListedItem) {
  std::set<LevelItem*> listed;
  for (auto& item : level_->levelItems) {
    ASSERT_TRUE(item) << "an empty entry in levelItems";
    listed.insert(item.get());
  }
  for (LevelItem* item : root_->GetComponentsInChildren<LevelItem>(true)) {
    const bool mustBeListed = dynamic_cast<Block*>(item) || dynamic_cast<Car*>(item) || dynamic_cast<WoodBox*>(item) ||
                              dynamic_cast<TNT*>(item) || dynamic_cast<ChestKey*>(item) || dynamic_cast<Rope3D*>(item);
    if (mustBeListed) {
      EXPECT_TRUE(listed.count(item)) << NameOf(item) << " is not in levelItems";
    }
  }
}

// A blue cube is freed through the body the ball hit and, by a blast, through
// the parent of the collider found: tagging only the child left it hanging.
TEST_P(LayoutRulesTest, BlueCubesAreTaggedOnTheBodyAndTheColliders) {
  for (BlueCube* cube : root_->GetComponentsInChildren<BlueCube>(true)) {
    EXPECT_EQ(cube->gameObject()->tag, "BlueCube") << NameOf(cube);
    EXPECT_NE(cube->GetComponent<RigidBody>(), nullptr) << NameOf(cube);
    const auto colliders = cube->gameObject()->GetComponentsInChildren<Collider>(true);
    EXPECT_FALSE(colliders.empty()) << NameOf(cube);
    for (Collider* c : colliders) {
      EXPECT_EQ(c->gameObject()->tag, "BlueCube") << NameOf(cube) << "/" << NameOf(c);
      EXPECT_NE(c->gameObject(), cube->gameObject()) << NameOf(cube) << ": a blast looks for the collider's parent";
    }
  }
}

// A pin is a "Target" to a block: a pin standing on one set it free when the
// pin woke at 0.3 s, and the level passed itself.
TEST_P(LayoutRulesTest, NoPinStandsOnABlock) {
  Transform* pins = root_->transform()->Find("TargetParent");
  ASSERT_NE(pins, nullptr);
  for (int i = 0; i < pins->childCount(); ++i) {
    Transform* pin = pins->GetChild(i);
    Transform* model = pin->Find("Model");
    ASSERT_NE(model, nullptr) << pin->gameObject()->name;
    // The model stands on the pin's base.
    const vec3 below = model->position() - vec3(0, 0.15f, 0);
    for (Collider* c : Physics::OverlapSphere(below, 0.25f)) {
      Transform* t = c->transform();
      while (t && !t->gameObject()->GetComponent<Block>()) t = t->parent();
      EXPECT_EQ(t, nullptr) << pin->gameObject()->name << " stands on the block " << (t ? t->gameObject()->name : "");
    }
  }
}

// The spring's push and the TNT's fuse tween their object to unit scale: a
// spring authored at 3 x 0.6 x 1.5 became a 1 x 1 x 1 cube after one push.
TEST_P(LayoutRulesTest, SpringsAndTntStandAtUnitScale) {
  std::vector<LevelItem*> scaled;
  for (Spring* s : root_->GetComponentsInChildren<Spring>(true)) scaled.push_back(s);
  for (TNT* t : root_->GetComponentsInChildren<TNT>(true)) scaled.push_back(t);
  for (LevelItem* item : scaled) {
    const vec3 s = item->transform()->localScale();
    EXPECT_NEAR(s.x, 1, 1e-4f) << NameOf(item);
    EXPECT_NEAR(s.y, 1, 1e-4f) << NameOf(item);
    EXPECT_NEAR(s.z, 1, 1e-4f) << NameOf(item);
  }
}

// A swipe is converted to the world at the depth of the rope item: with the
// item at the hook, a swipe 1.4 units below a long rope's end still cut it.
TEST_P(LayoutRulesTest, RopeItemsStandAtTheirRopesMiddle) {
  for (Rope3D* item : root_->GetComponentsInChildren<Rope3D>(true)) {
    ASSERT_TRUE(item->rope) << NameOf(item);
    Rope* rope = item->rope;
    const vec3 origin = rope->transform()->position();
    const vec3 a = origin + rope->start;
    const vec3 b = origin + rope->end;
    const float middle = (a.y + b.y) / 2;
    const float length = glm::length(b - a);
    EXPECT_NEAR(item->transform()->position().y, middle, std::max(0.5f, 0.1f * length))
        << NameOf(item) << ": the rope runs from y " << a.y << " to " << b.y;
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LayoutRulesTest, ::testing::ValuesIn(LevelTemplates()), [](const auto& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

}  // namespace
}  // namespace pincut
