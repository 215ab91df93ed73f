// The shipped levels as the game's camera frames them: the play fills the
// screen between the HUD and the stage's front face, and no two boxes of a
// level paint the same face (coplanar faces flicker as the depth test picks
// one or the other pixel by pixel).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/pieces/Ball.h"
#include "game/pieces/Bowling.h"
#include "game/store/StoreUI.h"
#include "game/ui/UIManager.h"
#include "tests/game/content/ShippedLevels.h"

namespace pincut {
namespace {

std::vector<std::string> LevelPaths() {
  std::vector<std::string> out;
  for (const ShippedLevel& l : ShippedLevels()) out.push_back(l.path());
  return out;
}

// The stage's own parts: everything else in a level is play.
bool IsStage(const SceneObject* o) { return o->name.rfind("Floor", 0) == 0; }

// The world box around a drawn mesh.
Bounds WorldBounds(const MeshFilter& filter) {
  const Bounds local = filter.mesh->bounds();
  const mat4& m = filter.transform()->localToWorldMatrix();
  Bounds out{vec3(1e30f), vec3(-1e30f)};
  for (int i = 0; i < 8; ++i) {
    const vec3 corner((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                      (i & 4) ? local.max.z : local.min.z);
    const vec3 w = vec3(m * vec4(corner, 1));
    out.min = glm::min(out.min, w);
    out.max = glm::max(out.max, w);
  }
  return out;
}

std::array<vec3, 8> Corners(const Bounds& b) {
  std::array<vec3, 8> out;
  for (int i = 0; i < 8; ++i)
    out[size_t(i)] = vec3((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z);
  return out;
}

// True when the object's world axes lie along the world's (a box turned in
// quarter turns only), so that its world box is the box itself.
bool AxisAligned(const Transform* t) {
  const mat4& m = t->localToWorldMatrix();
  for (int c = 0; c < 3; ++c) {
    const vec3 axis = glm::normalize(vec3(m[c]));
    if (std::max({std::abs(axis.x), std::abs(axis.y), std::abs(axis.z)}) < 0.9999f) return false;
  }
  return true;
}

class LevelLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    Preferences::OpenInMemory();
  }
  void TearDown() override {
    Screen::SetSize(540, 960);
    Log::SetGameEnabled(true);
    Preferences::Close();
  }
};

TEST_F(LevelLookTest, PlayFillsTheScreenBetweenTheHudAndTheStage) {
  for (auto [w, h] : {std::pair{540, 960}, std::pair{720, 1560}}) {
    Screen::SetSize(w, h);
    Scene scene;
    scene.MakeActive();
    ASSERT_TRUE(Resources::LoadScene("scenes/Game")) << Resources::LastError().ToString();
    UIManager& ui = *UIManager::Instance;
    float hudBottom = float(h);
    for (RectTransform* rt :
         {ui.resetBtn->GetComponent<RectTransform>(), ui.optionBtn->GetComponent<RectTransform>(),
          ui.storeUI->storeBtn->GetComponent<RectTransform>(), ui.CoinPanel->GetComponent<RectTransform>(),
          ui.levelText->GetComponent<RectTransform>(), ui.levelInfoPoint->gameObject()->GetComponent<RectTransform>()})
      hudBottom = std::min(hudBottom, rt->screenRect().min().y);
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);

    for (const std::string& path : LevelPaths()) {
      SCOPED_TRACE(std::string(path) + " at " + std::to_string(w) + "x" + std::to_string(h));
      SceneObject* root = Resources::Instantiate(Resources::Load(path));
      ASSERT_NE(root, nullptr) << Resources::LastError().ToString();
      float playTop = -1e30f;
      float playBottom = 1e30f;
      const MeshFilter* floor = nullptr;
      for (MeshFilter* f : root->GetComponentsInChildren<MeshFilter>(true)) {
        if (!f->mesh) continue;
        if (IsStage(f->gameObject())) {
          if (f->gameObject()->name == "Floor") floor = f;
          continue;
        }
        for (const vec3& c : Corners(WorldBounds(*f))) {
          const vec3 s = cam->WorldToScreenPoint(c);
          EXPECT_TRUE(s.x > 0 && s.x < float(w)) << f->gameObject()->name << " leaves the screen at x " << s.x;
          EXPECT_LT(s.y, hudBottom) << f->gameObject()->name << " reaches into the HUD";
          playTop = std::max(playTop, s.y);
          playBottom = std::min(playBottom, s.y);
        }
      }
      // The play reaches up close to the HUD rather than leaving the upper screen empty.
      EXPECT_GT(playTop, hudBottom - 0.15f * float(h)) << "play ends " << hudBottom - playTop << " px below the HUD";

      // The stage closes the play off low on the screen, its front face wholly in view.
      ASSERT_NE(floor, nullptr) << "no Floor";
      const Bounds stage = WorldBounds(*floor);
      const vec3 middle = (stage.min + stage.max) * 0.5f;
      const float topEdge = cam->WorldToScreenPoint(vec3(middle.x, stage.max.y, stage.min.z)).y;
      const float bottomEdge = cam->WorldToScreenPoint(vec3(middle.x, stage.min.y, stage.min.z)).y;
      EXPECT_LT(topEdge, 0.25f * float(h)) << "bare stage below the play";
      EXPECT_GT(bottomEdge, 0.0f) << "the stage's front face runs off the screen";
      EXPECT_LT(playBottom, topEdge + 0.15f * float(h)) << "the play floats above the stage";
      Scene::DestroyImmediate(root);
    }
  }
}

// The screen box of what a level draws of its pins, balls and hooks: what a
// screen piece over the play must leave in view.
struct DrawnPiece {
  std::string name;
  vec2 min, max;
};
std::vector<DrawnPiece> PinsBallsAndHooks(SceneObject* root, const Camera& cam) {
  std::vector<DrawnPiece> out;
  for (MeshFilter* f : root->GetComponentsInChildren<MeshFilter>()) {
    if (!f->mesh) continue;
    const Transform* piece = nullptr;
    for (const Transform* t = f->transform(); t && !piece; t = t->parent())
      if (t->gameObject()->GetComponent<Bowling>() || t->gameObject()->GetComponent<Ball>() ||
          t->gameObject()->name == "HookModel")
        piece = t;
    if (!piece) continue;
    DrawnPiece d{piece->gameObject()->name, vec2(1e30f), vec2(-1e30f)};
    for (const vec3& c : Corners(WorldBounds(*f))) {
      const vec2 s(cam.WorldToScreenPoint(c));
      d.min = glm::min(d.min, s);
      d.max = glm::max(d.max, s);
    }
    out.push_back(d);
  }
  return out;
}

// The centre restart button (with the offer beside it) pops in over a level
// that went wrong, and the first level's hint shows over the rope to cut:
// neither may hide the pins, balls or hooks the player is looking at.
TEST_F(LevelLookTest, TheRestartButtonAndTheFirstHintLeaveThePiecesInView) {
  for (auto [w, h] : {std::pair{540, 960}, std::pair{720, 1560}}) {
    Screen::SetSize(w, h);
    Scene scene;
    scene.MakeActive();
    ASSERT_TRUE(Resources::LoadScene("scenes/Game")) << Resources::LastError().ToString();
    UIManager& ui = *UIManager::Instance;
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // Measured at full size: the button is scaled away until it pops in.
    ui.resetBtn_Center->transform()->SetLocalScale(vec3(1));
    std::vector<std::pair<std::string, RectTransform*>> covers = {
        {"resetBtn_Center", ui.resetBtn_Center->GetComponent<RectTransform>()},
        {"failSkipBtn", ui.failSkipBtn->GetComponent<RectTransform>()}};
    std::vector<std::pair<std::string, RectTransform*>> hint;
    for (const char* part : {"HintBg", "Hint", "Hand"}) {
      Transform* t = ui.Tutorial->transform()->Find(part);
      ASSERT_NE(t, nullptr) << part;
      hint.push_back({std::string("Tutorial/") + part, t->gameObject()->GetComponent<RectTransform>()});
    }
    for (const std::string& path : LevelPaths()) {
      SCOPED_TRACE(path + " at " + std::to_string(w) + "x" + std::to_string(h));
      SceneObject* root = Resources::Instantiate(Resources::Load(path));
      ASSERT_NE(root, nullptr) << Resources::LastError().ToString();
      auto screens = covers;
      if (path == "Level/Small/1") screens.insert(screens.end(), hint.begin(), hint.end());
      const std::vector<DrawnPiece> pieces = PinsBallsAndHooks(root, *cam);
      EXPECT_FALSE(pieces.empty());
      for (auto& [name, rt] : screens) {
        const ScreenRect r = rt->screenRect();
        for (const DrawnPiece& p : pieces) {
          const bool apart =
              r.max().x <= p.min.x || p.max.x <= r.min().x || r.max().y <= p.min.y || p.max.y <= r.min().y;
          EXPECT_TRUE(apart) << name << " covers " << p.name << " (" << p.min.x << ", " << p.min.y << " to " << p.max.x
                             << ", " << p.max.y << ")";
        }
      }
      Scene::DestroyImmediate(root);
    }
  }
}

TEST_F(LevelLookTest, NoTwoBoxesOfALevelShareAFaceTheCameraSees) {
  Screen::SetSize(540, 960);
  Scene scene;
  scene.MakeActive();
  ASSERT_TRUE(Resources::LoadScene("scenes/Game")) << Resources::LastError().ToString();
  const vec3 eye = Camera::main()->transform()->position();

  for (const std::string& path : LevelPaths()) {
    SCOPED_TRACE(path);
    SceneObject* root = Resources::Instantiate(Resources::Load(path));
    ASSERT_NE(root, nullptr) << Resources::LastError().ToString();
    struct Box {
      std::string name;
      Bounds b;
    };
    std::vector<Box> boxes;
    for (MeshFilter* f : root->GetComponentsInChildren<MeshFilter>(true))
      if (f->mesh && f->mesh->name == "Box" && f->GetComponent<MeshRenderer>() && AxisAligned(f->transform()))
        boxes.push_back({f->gameObject()->name, WorldBounds(*f)});
    ASSERT_GE(boxes.size(), 2u) << "the stage is built of boxes";

    constexpr float kSame = 1e-3f;
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j)
        for (int axis = 0; axis < 3; ++axis)
          for (int side = 0; side < 2; ++side) {
            const Bounds& a = boxes[i].b;
            const Bounds& b = boxes[j].b;
            const float at = side ? a.max[axis] : a.min[axis];
            if (std::abs(at - (side ? b.max[axis] : b.min[axis])) > kSame) continue;
            // Faces turned away from the camera are never drawn.
            const float outward = side ? 1.0f : -1.0f;
            if ((eye[axis] - at) * outward <= 0) continue;
            bool overlap = true;
            for (int o = 0; o < 3; ++o)
              if (o != axis) overlap = overlap && std::min(a.max[o], b.max[o]) - std::max(a.min[o], b.min[o]) > kSame;
            EXPECT_FALSE(overlap) << boxes[i].name << " and " << boxes[j].name << " share their " << (side ? "+" : "-")
                                  << "xyz"[axis] << " face at " << at;
          }
    Scene::DestroyImmediate(root);
  }
}

}  // namespace
}  // namespace pincut
