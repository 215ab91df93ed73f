// The one-piece levels under Showcase/, played as `pincut --template
// Showcase/<Name>` plays them: each passes by its walkthrough, through its
// piece, and left alone it does not pass. These run the pieces in real
// physics with their shipped templates, where a wrong tag, scale or listing
// shows.
#include <filesystem>
#include <set>

#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/cutting/Rope3D.h"
#include "game/pieces/Car.h"
#include "game/pieces/WoodBox.h"
#include "tests/play/PlayFixture.h"

namespace pincut::play {
namespace {

namespace fs = std::filesystem;

using Check = std::string (*)(const nlohmann::ordered_json& report);

// One row of the table. The name is used three ways: as the template's path under Showcase/, as
// the script's file stem and as the test's name suffix, so it must be unique and hold only
// letters, digits and underscores, as GoogleTest requires.
struct Showcase {
  const char* name;
  // Passed to test mode at the start. Boss also makes the walkthrough test wait for the level-done
  // panel before it runs the check.
  LevelType kind;
  // What the piece must have done once the level passed; empty when it did.
  Check passedThroughThePiece;
};
// GoogleTest picks this up by argument lookup, so a failing parameter shows as its name and not as
// raw bytes.
void PrintTo(const Showcase& s, std::ostream* out) { *out << s.name; }

// Turns a condition into the text the test compares with "": empty when it held, else what should
// have been true plus the whole report, so the failure explains itself.
std::string Expect(bool ok, const std::string& what, const nlohmann::ordered_json& r) {
  return ok ? "" : what + " (report: " + r.dump() + ")";
}

std::string NoCheck(const nlohmann::ordered_json&) { return ""; }
// The report is const here, and operator[] on a const json needs the key to be there already; a
// check on a new key needs Report() or PieceReport() to write it first.
std::string Blasted(const nlohmann::ordered_json& r) { return Expect(r["blasts"] >= 1, "the TNT went off", r); }
// Exactly 1 and not "at least 1": preferences are opened in memory for each test, so no key is
// carried over from another one.
std::string KeyCredited(const nlohmann::ordered_json& r) {
  return Expect(r["NowKeyNumber"] == 1, "the boss pass credited the key", r);
}
// Needs both sides of the pickup: the count from the game's report and the icon flag that
// PieceReport adds.
std::string LuckyBoxTaken(const nlohmann::ordered_json& r) {
  return Expect(r["LuckyBoxNumber"] == 1 && r["luckBoxIcon"] == true, "the box was taken and the HUD lit", r);
}
std::string CircleHooked(const nlohmann::ordered_json& r) {
  return Expect(r["circleRopesShown"] == 1, "the ring hooked the ball on its rope", r);
}

// Each row yields two tests, one with the walkthrough and one without input. A template added
// under assets/Showcase needs a row here and a script, or ShippedShowcases fails.
const Showcase kShowcases[] = {
    {"TNT", LevelType::Small, Blasted},           {"GoldPin", LevelType::Small, Blasted},
    {"Spring", LevelType::Small, NoCheck},        {"Puncher", LevelType::Small, NoCheck},
    {"QAddForceMenu", LevelType::Small, NoCheck}, {"Block", LevelType::Small, NoCheck},
    {"Block_X", LevelType::Small, NoCheck},       {"BlueCube", LevelType::Small, NoCheck},
    {"ChestKey", LevelType::Boss, KeyCredited},   {"LuckyBox", LevelType::Small, LuckyBoxTaken},
    {"KingTarget", LevelType::Small, NoCheck},    {"SpringBox", LevelType::Small, NoCheck},
    {"Roller", LevelType::Small, NoCheck},        {"Balloon", LevelType::Small, NoCheck},
    {"Car", LevelType::Small, NoCheck},           {"WoodBox", LevelType::Small, NoCheck},
    {"MiniBall", LevelType::Small, NoCheck},      {"BlockDy", LevelType::Small, LuckyBoxTaken},
    {"Circle", LevelType::Small, CircleHooked},   {"RopeOnBox", LevelType::Small, NoCheck},
};

// Without assets root or extension, because this exact string is both given to the game as the
// template and expected back in nowLevelPath.
std::string TemplateOf(const Showcase& s) { return std::string("Showcase/") + s.name; }
std::string ScriptOf(const Showcase& s) { return AssetsDir() + "/scripts/Showcase/" + s.name + ".txt"; }

// 900 frames, 15 s of game time: the most a walkthrough may take, and the full time an untouched
// level must hold out.
constexpr int kPassWithinFrames = 60 * 15;

class ShowcasePlayTest : public PlayTest, public ::testing::WithParamInterface<Showcase> {
 protected:
  void Start() { StartGameScene(LevelName{GetParam().kind, 1}, TemplateOf(GetParam())); }
  // Adds to the common report what only these checks read. A missing UI, icon or level gives false
  // or 0 and does not crash, so the check fails with a readable report.
  nlohmann::ordered_json PieceReport() const {
    auto r = Report();
    UIManager* u = ui();
    r["luckBoxIcon"] = u && u->luckBoxICON && u->luckBoxICON->gameObject()->activeInHierarchy();
    int shown = 0;
    if (Level* l = level())
      for (Rope3D* rope : l->GetItems<Rope3D>())
        if (SceneObject* open = rope->circleData.openRope; open && open->activeInHierarchy()) ++shown;
    r["circleRopesShown"] = shown;
    return r;
  }
};

TEST_P(ShowcasePlayTest, TheWalkthroughPassesThroughThePiece) {
  const Showcase& s = GetParam();
  Start();
  // Proves that the template replaced the test level; otherwise the script would be played on
  // Small/1 or Boss/1.
  ASSERT_EQ(lm()->nowLevelPath, TemplateOf(s));
  ScriptParseResult parsed = ScriptedInput::LoadFile(ScriptOf(s));
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ScriptedInput::Attach(*scene, std::move(parsed.script));
  // Held from before the run, because level() follows whichever level is live and a pass moves the
  // game on.
  Ref<Level> played = level();
  ASSERT_TRUE(RunUntil([] { return passes() > 0; }, kPassWithinFrames)) << Describe(played);
  EXPECT_EQ(played->NowPassLevelNum, played->PassLevelNum) << Describe(played);
  if (s.kind == LevelType::Boss) {
    ASSERT_TRUE(RunUntil([] { return levelDone(); }, 10));
  }
  EXPECT_EQ(s.passedThroughThePiece(PieceReport()), "");
}

TEST_P(ShowcasePlayTest, LeftAloneItDoesNotPass) {
  Start();
  Ref<Level> played = level();
  Frames(kPassWithinFrames);
  EXPECT_EQ(passes(), 0) << Describe(played);
  // RopeCount is the number of ropes left, so it equals the number of rope items only while none
  // has been cut.
  EXPECT_EQ(Report()["RopeCount"], int(Ropes(played).size())) << "no rope tore by itself";
}

INSTANTIATE_TEST_SUITE_P(Pieces, ShowcasePlayTest, ::testing::ValuesIn(kShowcases),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks both directions: each file in the folder has a row, and each row has its template and
// script. With the error code, an unreadable folder gives an empty first loop instead of an
// exception; the second loop then reports the absent templates.
TEST(ShippedShowcases, EveryShowcaseIsPlayedAndHasItsWalkthrough) {
  std::set<std::string> played;
  for (const Showcase& s : kShowcases) played.insert(s.name);
  std::error_code ec;
  for (const auto& file : fs::directory_iterator(fs::path(AssetsDir()) / "Showcase", ec)) {
    const std::string name = file.path().stem().string();
    EXPECT_TRUE(played.count(name)) << "Showcase/" << name << " has no play test here";
  }
  for (const Showcase& s : kShowcases) {
    EXPECT_TRUE(fs::exists(AssetsDir() + "/" + TemplateOf(s) + ".json")) << "no template for " << s.name;
    EXPECT_TRUE(fs::exists(ScriptOf(s))) << "no walkthrough for " << s.name;
  }
}

using PieceMotionTest = PlayTest;

// A released car rides: on the showcase's 20 degree slope it covers at least
// 5 units in its first 2 s.
TEST_F(PieceMotionTest, AReleasedCarRollsDownItsSlope) {
  StartGameScene(LevelName{LevelType::Small, 1}, "Showcase/Car");
  Car* car = level()->GetItem<Car>();
  ASSERT_NE(car, nullptr);
  RigidBody* body = car->GetComponent<RigidBody>();
  // Script frames count on the scene's clock, hence frame() + 5: at frame 1 the line starts with
  // 6.
  PlayScript(std::to_string(frame() + 5) + " swipe -9 9 9 9 12");
  // The body turning non-kinematic marks the release, so the 2 s are measured from there and not
  // from the swipe.
  ASSERT_TRUE(RunUntil([&] { return !body->isKinematic(); }, 60 * 5)) << "the ball never released the car";
  const vec3 from = car->transform()->position();
  Frames(120);
  const vec3 to = car->transform()->position();
  EXPECT_GE(glm::length(to - from), 5.0f)
      << "the car went from " << from.x << ", " << from.y << " to " << to.x << ", " << to.y << " in 2 s";
}

// A crushed wood box lets its hinged plank swing: the plank's far end keeps
// its distance from the hinge while it moves round it.
TEST_F(PieceMotionTest, ACrushedWoodBoxSwingsItsPlankAboutTheHinge) {
  StartGameScene(LevelName{LevelType::Small, 1}, "Showcase/WoodBox");
  WoodBox* box = level()->GetItem<WoodBox>();
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->hingineLinkBlocks.size(), 1u);
  RigidBody* plank = box->hingineLinkBlocks[0];
  ASSERT_NE(plank, nullptr);
  // Half the collider's length in the plank's own space. Comparing world distances with 2 * half
  // below relies on an x scale of 1 and a collider centred on the transform.
  const float half = plank->GetComponent<BoxCollider>()->size().x / 2;
  // In the world: the level passes on the way and the scene's origin moves.
  const auto farEnd = [&] { return World(plank->transform()->TransformPoint(vec3(half, 0, 0))); };
  const vec3 hinge = World(plank->transform()->TransformPoint(vec3(-half, 0, 0)));
  const vec3 start = farEnd();
  PlayScript(std::to_string(frame() + 5) + " swipe -9 9 9 9 12");
  ASSERT_TRUE(RunUntil([&] { return !plank->isKinematic(); }, 60 * 5)) << "the ball never crushed the box";
  float worst = 0, lowest = start.y;
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    const float radius = glm::length(farEnd() - hinge);
    // Relative error of the radius: with half = 1 the length is 2, so a radius of 2.08 gives 0.04
    // and passes, 2.12 gives 0.06 and fails.
    worst = std::max(worst, std::abs(radius - 2 * half) / (2 * half));
    lowest = std::min(lowest, farEnd().y);
  }
  EXPECT_LE(worst, 0.05f) << "the far end left its circle about the hinge by " << worst * 100 << "%";
  // Without this a plank that never moved would pass the radius check. For a plank that starts
  // level, a drop of half means a swing past 30 degrees.
  EXPECT_LT(lowest, start.y - half) << "the plank did not swing down: its end went from y " << start.y << " to "
                                    << lowest;
}

// A cut rope's end falls onto the box below it and lies on its top: no
// particle over the box ever gets below the top, and the end comes to rest at
// the rope's half thickness above it.
TEST_F(PieceMotionTest, ACutRopesEndRestsOnTheBoxBelowIt) {
  StartGameScene(LevelName{LevelType::Small, 1}, "Showcase/RopeOnBox");
  Transform* box = level()->transform()->Find("Box");
  ASSERT_NE(box, nullptr);
  const BoxCollider* collider = box->GetComponent<BoxCollider>();
  ASSERT_NE(collider, nullptr);
  const vec3 half = collider->size() / 2.0f;
  const float top = box->TransformPoint(collider->center() + vec3(0, half.y, 0)).y;
  const float left = box->TransformPoint(collider->center() - vec3(half.x, 0, 0)).x;
  const float right = box->TransformPoint(collider->center() + vec3(half.x, 0, 0)).x;
  // The rope whose hook stands over the box.
  Rope* rope = nullptr;
  // Only the box's right edge is compared, and the last rope that matches is kept.
  for (Rope3D* item : Ropes(level()))
    if (Rope* r = item->rope; r && r->ParticleWorldPosition(r->particles().front()).x < right) rope = r;
  ASSERT_NE(rope, nullptr);
  const size_t whole = rope->elements().size();
  ScriptParseResult parsed = ScriptedInput::LoadFile(AssetsDir() + "/scripts/Showcase/RopeOnBox.txt");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ScriptedInput::Attach(*scene, std::move(parsed.script));
  ASSERT_TRUE(RunUntil([&] { return rope->elements().size() < whole; }, 60 * 3)) << "the swipe never cut the rope";
  // Looked up anew on each call: the cut shortens elements(), so back() then names the new loose
  // end.
  const auto end = [&] { return rope->ParticleWorldPosition(rope->elements().back().particle2); };
  // Stays at 1e9 if no particle comes over the box, which passes the depth check; the later check
  // of the end's x catches that case.
  float lowest = 1e9f;
  vec3 deepest(0);
  for (int i = 0; i < 120; ++i) {
    // Sampled every frame, so a particle that dips into the box and is pushed out again still
    // counts.
    Frames(1);
    // The hook's part only: the particles cut off with the ball fall free.
    for (const RopeElement& e : rope->elements()) {
      const vec3 at = rope->ParticleWorldPosition(e.particle2);
      if (at.x > left && at.x < right && at.y < lowest) {
        lowest = at.y;
        deepest = at;
      }
    }
  }
  const vec3 settled = end();
  const float halfThickness = rope->thickness / 2;
  EXPECT_GE(lowest, top - 0.02f) << "a particle over the box went down to y " << lowest << " at x " << deepest.x
                                 << ", below the box's top at y " << top;
  // With the top at y 3 and a thickness of 0.2 the end must settle between 3.05 and 3.15.
  EXPECT_NEAR(settled.y, top + halfThickness, 0.05f)
      << "2 s after the cut the end should lie on the box's top at y " << top << " (at the rope's half thickness "
      << halfThickness << "); it is at x " << settled.x << ", y " << settled.y;
  EXPECT_TRUE(settled.x > left && settled.x < right)
      << "the cut end should lie on the box (x " << left << " to " << right << "), it is at x " << settled.x;
  // Another half second tells an end at rest from one that was only passing through the right
  // spot.
  Frames(30);
  EXPECT_LE(glm::distance(end(), settled), 0.05f)
      << "the end slid on from " << settled.x << ", " << settled.y << " to " << end().x << ", " << end().y;
}

}  // namespace
}  // namespace pincut::play
