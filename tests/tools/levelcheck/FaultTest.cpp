// The faults the checker must catch, each in a small level of its own: the
// plain one-rope level of fixtures/base.json with one slip added. A level
// folder of these beside a copy of the shipped content (the content reader
// follows no link out of its root) is what the checker plays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "tools/levelcheck/Decorative.h"
#include "tools/levelcheck/Events.h"
#include "tools/levelcheck/Fork.h"
#include "tools/levelcheck/Naive.h"
#include "tools/levelcheck/Placement.h"
#include "tools/levelcheck/Search.h"

namespace fs = std::filesystem;

namespace pincut::levelcheck {
namespace {

// The base level: a ball on one rope at x -5.5 over a slide into three pins.
constexpr float kBallX = -5.5f, kBallY = -3.5231f;
constexpr float kFloorTop = -7.0f;

enum Fixture { kBase = 1, kPlaysItself, kBlastsItself, kUpsideDownCar, kCarInFloor, kCarOnFloor, kDecorative, kMisses };

nlohmann::json Base() {
  std::ifstream in(std::string(PINCUT_SOURCE_DIR) + "/tests/tools/levelcheck/fixtures/base.json");
  return nlohmann::json::parse(in);
}

void Add(nlohmann::json& level, const std::string& piece, const std::string& name, float x, float y,
         float angle = 0, const std::string& item = "") {
  nlohmann::json node = {{"template", "Pieces/" + piece}, {"name", name}, {"position", {x, y, 0}}};
  if (angle != 0) node["euler"] = {0, 0, angle};
  level["children"].push_back(node);
  if (!item.empty()) level["components"][0]["levelItems"].push_back("@" + name + "#" + item);
}

nlohmann::json Make(Fixture f) {
  nlohmann::json l = Base();
  switch (f) {
    case kBase:
      break;
    case kPlaysItself:  // the hanging ball starts inside a lucky box
      Add(l, "LuckyBox", "LuckyBox", kBallX, kBallY, 0, "LuckyBox");
      break;
    case kBlastsItself:  // and here inside a TNT
      Add(l, "TNT", "TNT (1)", kBallX + 0.6f, kBallY, 0, "TNT");
      break;
    case kUpsideDownCar:  // the car turned as a slope is, about -158 degrees, on the floor
      Add(l, "Car", "Car", -11, kFloorTop + 1.3f, -158, "Car");
      break;
    case kCarInFloor:
      Add(l, "Car", "Car", -11, kFloorTop, 0, "Car");
      break;
    case kCarOnFloor:  // wheels of radius 0.45 under a body 0.8 high
      Add(l, "Car", "Car", -11, kFloorTop + 0.86f, 0, "Car");
      break;
    case kDecorative:  // a TNT on the floor far from anything that moves
      Add(l, "TNT", "TNT (1)", -12, kFloorTop + 0.7f, 0, "TNT");
      break;
    case kMisses:  // the pins stand where the ball never goes
      for (auto& child : l["children"])
        if (child["name"] == "TargetParent")
          for (auto& pin : child["children"]) pin["position"][0] = pin["position"][0].get<float>() - 16;
      break;
  }
  return l;
}

// One swipe across the rope, a second in.
Plan CutTheRope() {
  Plan p;
  p.steps.push_back({60, AsPlayed({vec2(-8.3f, 4), vec2(-2.7f, 4)}), {}});
  return p;
}

class FaultTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = fs::temp_directory_path() / ("levelcheck-faults-" + std::to_string(getpid()));
    fs::create_directories(root_ / "Level" / "Small");
    for (const auto& entry : fs::directory_iterator(fs::path(PINCUT_SOURCE_DIR) / "assets"))
      if (entry.path().filename() != "Level" && entry.path().filename() != "scripts")
        fs::copy(entry.path(), root_ / entry.path().filename(), fs::copy_options::recursive);
    for (Fixture f : {kBase, kPlaysItself, kBlastsItself, kUpsideDownCar, kCarInFloor, kCarOnFloor, kDecorative,
                      kMisses})
      std::ofstream(root_ / "Level" / "Small" / (std::to_string(int(f)) + ".json")) << Make(f).dump();
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void SetUp() override { Resources::SetRoot(root_.string()); }
  void TearDown() override { Resources::SetRoot(std::string(PINCUT_SOURCE_DIR) + "/assets"); }

  static LevelId Level(Fixture f) { return {LevelType::Small, int(f)}; }
  static fs::path root_;
};

fs::path FaultTest::root_;

std::vector<std::string> PlacementOf(const LevelId& level) {
  const nlohmann::json got = nlohmann::json::parse(InCopy([&](int out) {
                                                     auto sim = LevelSim::Start(level);
                                                     if (sim->level()) WriteAll(out, nlohmann::json(PlacementErrors(*sim)).dump());
                                                   }),
                                                   nullptr, false);
  return got.is_array() ? got.get<std::vector<std::string>>() : std::vector<std::string>{"(did not load)"};
}

TEST_F(FaultTest, WhatHappensWithNoInputIsTold) {
  struct Case {
    Fixture level;
    std::vector<std::string> kinds;  // what happens, in the order it does
  };
  const Case cases[] = {{kBase, {}}, {kPlaysItself, {"luckybox"}}, {kDecorative, {}}};
  for (const Case& c : cases) {
    std::vector<std::string> kinds;
    for (const Happening& h : IdleHappenings(Level(c.level), 1 + 5 * kFramesPerSecond)) {
      kinds.push_back(h.what);
      EXPECT_LE(h.frame, 5) << "a ball that starts inside a lucky box takes it at once";
    }
    EXPECT_EQ(kinds, c.kinds) << "fixture " << int(c.level);
  }
  // A ball resting in a TNT sets it off, and the blast throws the pins.
  std::set<std::string> blasted;
  for (const Happening& h : IdleHappenings(Level(kBlastsItself), 1 + 5 * kFramesPerSecond)) blasted.insert(h.what);
  EXPECT_TRUE(blasted.count("blast"));
}

TEST(IdleAllowance, AnIdeaNamesWhatMayHappenAlone) {
  EXPECT_EQ(IdleAllowance("A puncher's beat knocks the row [idle: pin, Blast]"),
            (std::set<std::string>{"pin", "blast"}));
  EXPECT_TRUE(IdleAllowance("A puncher's beat knocks the row").empty());
  EXPECT_EQ(SideGoals("The box is a side goal [side: LuckyBox]"), std::vector<std::string>{"LuckyBox"});
}

TEST_F(FaultTest, PiecesPlacedWrongAreErrors) {
  struct Case {
    Fixture level;
    std::vector<std::string> said;  // what each error begins with
  };
  const Case cases[] = {
      {kBase, {}},
      {kCarOnFloor, {}},
      {kUpsideDownCar, {"Car (Car) is upside down", "Car stands on nothing"}},
      {kCarInFloor, {"Car is inside Floor"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> errors = PlacementOf(Level(c.level));
    ASSERT_EQ(errors.size(), c.said.size()) << "fixture " << int(c.level) << ": " << nlohmann::json(errors).dump();
    for (size_t i = 0; i < errors.size(); ++i) EXPECT_EQ(errors[i].rfind(c.said[i], 0), 0u) << errors[i];
  }
}

TEST(Overlap, IsTheDepthOfOneSolidInsideAnother) {
  WorldShape a, b;
  a.kind = b.kind = ColliderShape::Kind::Box;
  a.halfExtents = b.halfExtents = vec3(1);
  b.position = vec3(1.5f, 0, 0);
  EXPECT_NEAR(Overlap(a, b), 0.5f, 0.05f);
  b.position = vec3(2.2f, 0, 0);
  EXPECT_EQ(Overlap(a, b), 0.0f);
  b.kind = ColliderShape::Kind::Sphere;
  b.radius = 0.5f;
  b.position = vec3(0, 1.2f, 0);
  EXPECT_NEAR(Overlap(a, b), 0.3f, 0.05f);
}

TEST_F(FaultTest, ThePlanThatPassesLateOrNeverMeetsTheRestart) {
  const PlanWatch passes = WatchPlan(Level(kBase), CutTheRope());
  ASSERT_TRUE(passes.passed);
  EXPECT_EQ(passes.resetFrame, -1);
  EXPECT_EQ(passes.lastRelease, 60 + kSwipeFrames);
  EXPECT_GT(passes.passFrame, passes.lastRelease);
  // Cut and missed: the restart pops in 3 s after the last rope tore (0.2 s after the release).
  const PlanWatch misses = WatchPlan(Level(kMisses), CutTheRope());
  EXPECT_FALSE(misses.passed);
  EXPECT_GE(misses.resetFrame, misses.lastRelease + 3 * kFramesPerSecond);
  EXPECT_LE(misses.resetFrame, misses.lastRelease + 3 * kFramesPerSecond + 30);
}

TEST_F(FaultTest, NaivePlaysPassTheLevelThatIsNoPuzzleOnly) {
  const NaivePlays easy = PlayNaive(Level(kBase));
  EXPECT_TRUE(easy.line.passed);
  EXPECT_TRUE(easy.topDown.passed);
  ASSERT_EQ(easy.line.steps.size(), 1u);
  EXPECT_EQ(easy.line.steps[0].frame, kNaivePress);
  EXPECT_EQ(easy.line.steps[0].ropes, RopeSet{0});
  const NaivePlays none = PlayNaive(Level(kMisses));
  EXPECT_FALSE(none.line.passed);
  EXPECT_FALSE(none.topDown.passed);
}

TEST(LongLine, CrossesTheMostRopesAtTheMiddleOfTheirBand) {
  auto rope = [](float x, float top, float bottom) {
    RopeShape r;
    r.isLive = true;
    r.elements.push_back({vec2(x, top), vec2(x, bottom)});
    return r;
  };
  // Two long ropes and a short one hanging high: the line goes where all three are.
  const std::vector<RopeShape> ropes = {rope(-4, 8, 0), rope(0, 8, 5), rope(4, 8, -2)};
  const std::optional<Segment> line = LongLine(ropes);
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(Crossed(*line, ropes).size(), 3u);
  EXPECT_NEAR(line->from.y, 6.5f, 0.1f);
  EXPECT_EQ(line->from.y, line->to.y);
  EXPECT_LT(line->from.x, -4);
  EXPECT_GT(line->to.x, 4);
  EXPECT_FALSE(LongLine({}).has_value());
}

TEST_F(FaultTest, APieceThePlanNeverUsesIsDecorative) {
  EXPECT_EQ(DecorativePieces(Level(kDecorative), CutTheRope(), {}), std::vector<std::string>{"TNT (1)"});
  EXPECT_TRUE(DecorativePieces(Level(kDecorative), CutTheRope(), {"TNT"}).empty()) << "named as a side goal";
  // The lucky box the ball takes is used, whatever else.
  EXPECT_TRUE(DecorativePieces(Level(kPlaysItself), CutTheRope(), {}).empty());
}

}  // namespace
}  // namespace pincut::levelcheck
