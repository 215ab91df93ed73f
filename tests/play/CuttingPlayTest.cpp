// Swipes through the shipped game: a cut that frees the ball and passes the
// first level, inputs that must change nothing, and the two tries of a reward
// level. The swipes are made from where the ropes are, so they keep working
// when a level's layout changes.
#include <algorithm>
#include <limits>

#include "game/flow/Qt.h"
#include "tests/play/PlayFixture.h"

namespace pincut::play {
namespace {

struct Segment {
  vec2 from, to;
};

bool Crosses(const Segment& swipe, const std::vector<std::pair<vec2, vec2>>& rope) {
  for (auto& [c, d] : rope) {
    vec2 at(0);
    if (Qt::IsIntersect2D(swipe.from, swipe.to, c, d, at)) return true;
  }
  return false;
}

std::vector<std::pair<vec2, vec2>> SegmentsOf(Rope* rope) {
  std::vector<std::pair<vec2, vec2>> out;
  std::vector<vec3> points;
  rope->ElementWorldPositions(points);
  for (size_t i = 0; i + 1 < points.size(); i += 2) out.push_back({vec2(points[i]), vec2(points[i + 1])});
  return out;
}

// The ropes a swipe can cut: the active rope of every rope item.
std::vector<Rope*> LiveRopes(Level* l) {
  std::vector<Rope*> out;
  for (Rope3D* item : Ropes(l))
    if (Rope* r = item->rope; r && r->gameObject()->activeInHierarchy()) out.push_back(r);
  return out;
}

// A level swipe in world units, as a script line pressing at `frame`.
std::string SwipeLine(int64_t frame, const Segment& s, int frames = 4) {
  return std::to_string(frame) + " swipe " + std::to_string(s.from.x) + " " + std::to_string(s.from.y) + " " +
         std::to_string(s.to.x) + " " + std::to_string(s.to.y) + " " + std::to_string(frames);
}

// A horizontal swipe high across every live rope, where all of them hang
// (near their hooks, so a swinging rope is crossed too), or beside them all.
Segment AcrossRopes(Level* l, bool beside = false) {
  float top = std::numeric_limits<float>::max(), bottom = std::numeric_limits<float>::lowest();
  float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
  for (Rope* r : LiveRopes(l)) {
    float ropeTop = std::numeric_limits<float>::lowest(), ropeBottom = std::numeric_limits<float>::max();
    for (auto& [c, d] : SegmentsOf(r))
      for (vec2 p : {c, d}) {
        ropeTop = std::max(ropeTop, p.y);
        ropeBottom = std::min(ropeBottom, p.y);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
      }
    top = std::min(top, ropeTop);
    bottom = std::max(bottom, ropeBottom);
  }
  const float y = top - 0.3f * (top - bottom);
  if (beside) return {vec2(right + 2, y), vec2(right + 7, y)};
  return {vec2(left - 3, y), vec2(right + 3, y)};
}

vec3 ScreenOf(vec3 world) { return Camera::main()->WorldToScreenPoint(world); }
// A screen point as a rope item converts the pointer: at the depth of the item.
vec2 WorldOf(vec2 screen, const Rope3D* item) {
  const float depth = ScreenOf(item->transform()->position()).z;
  return vec2(Camera::main()->ScreenToWorldPoint(vec3(screen, depth)));
}

std::string Pixels(vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

struct Snapshot {
  Ref<Level> level;
  int ropeCount = 0;
  std::vector<size_t> elements;
  std::vector<vec3> balls;
};

Snapshot Take(Level* l) {
  Snapshot s;
  s.level = l;
  s.ropeCount = l->RopeCount;
  for (Rope3D* item : Ropes(l)) s.elements.push_back(item->rope ? item->rope->elements().size() : 0);
  for (Ball* b : BallsOf(l)) s.balls.push_back(b->transform()->position());
  return s;
}

class CuttingPlayTest : public PlayTest {};

TEST_F(CuttingPlayTest, ASwipeAcrossTheFirstLevelsRopesPassesItAndSlidesOn) {
  StartGameScene();  // a fresh store: the tutorial level
  ASSERT_EQ(lm()->nowLevelPath, "Level/Small/1");
  Frames(30);
  Ref<Level> first = level();
  const Snapshot before = Take(first);
  ASSERT_GT(before.ropeCount, 0);
  ASSERT_EQ(before.ropeCount, int(Ropes(first).size()));
  ASSERT_FALSE(before.balls.empty());
  const Segment swipe = AcrossRopes(first);
  for (Rope* r : LiveRopes(first)) ASSERT_TRUE(Crosses(swipe, SegmentsOf(r))) << "the swipe must cross every rope";

  PlayScript(SwipeLine(frame() + 1, swipe));
  // Released after 4 frames, torn 0.2 s later.
  ASSERT_TRUE(RunUntil([&] { return first->RopeCount == 0; }, 30)) << Describe(first);
  const Snapshot torn = Take(first);
  for (size_t i = 0; i < torn.elements.size(); ++i) EXPECT_LT(torn.elements[i], before.elements[i]) << "trimmed";

  Frames(60);
  const std::vector<Ball*> balls = BallsOf(first);
  for (size_t i = 0; i < balls.size(); ++i) {
    const vec3 at = balls[i]->transform()->position();
    EXPECT_LT(at.y, before.balls[i].y) << "ball " << i << " falls";
    EXPECT_GT(glm::distance(at, before.balls[i]), 1) << "ball " << i << " is free";
  }

  ASSERT_TRUE(RunUntil([] { return passes() == 1; }, 60 * 10)) << Describe(first);
  EXPECT_EQ(first->NowPassLevelNum, first->PassLevelNum) << "passed by its pins: " << Describe(first);
  for (Bowling* pin : Pins(first)) EXPECT_TRUE(pin->knocked()) << pin->gameObject()->name;
  EXPECT_FALSE(levelDone());

  ASSERT_TRUE(RunUntil([&] { return !first; }, 120)) << "the old level goes when the camera arrives";
  EXPECT_EQ(CameraPosition(), CameraAt(50));
  EXPECT_EQ(LevelCount(), 1);
  const auto r = Report();
  EXPECT_EQ(r["TotalCount"], 2);
  EXPECT_EQ(r["level"], "Level/Small/2");
  EXPECT_EQ(r["levelX"], 50);
  EXPECT_EQ(r["passes"], 1);
  EXPECT_EQ(r["RopeCount"], int(Ropes(level()).size())) << "the next level's ropes are whole";
  // Cutting the last rope started the reset-button timer; the pass stopped it.
  Frames(60 * 4);
  EXPECT_FALSE(Report()["resetBtnShown"].get<bool>());
}

// A flick is over inside a frame or two (5 ms with a mouse, often so with a
// finger): down, move and up in the frame the script names, or spread over
// the next ones. Each cuts the rope it crosses.
TEST_F(CuttingPlayTest, AFlickAcrossTheFirstLevelsRopeCutsItHoweverQuick) {
  const struct {
    const char* name;
    int move, up;  // frames after the press
  } cases[] = {{"down, move and up in one frame", 0, 0},
               {"down and move in one frame, up in the next", 0, 1},
               {"one frame each", 1, 2}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    StartGameScene();
    Frames(30);
    Level* l = level();
    ASSERT_EQ(lm()->nowLevelPath, "Level/Small/1");
    const Segment across = AcrossRopes(l);
    const std::string from = Pixels(ScreenOf(vec3(across.from, 0))), to = Pixels(ScreenOf(vec3(across.to, 0)));
    const int64_t f = frame() + 1;
    PlayScript(std::to_string(f) + " down " + from + "\n" + std::to_string(f + c.move) + " move " + to + "\n" +
               std::to_string(f + c.up) + " up " + to);
    EXPECT_TRUE(RunUntil([&] { return l->RopeCount == 0; }, 40)) << Describe(l);
    TearDown();
  }
}

// Next on a level-complete screen is pressed while the game is paused and
// released after the next level is made: that level's ropes never saw the
// press and must stay whole, the level unpassed.
TEST_F(CuttingPlayTest, NextOnTheBossScreenLeavesTheNewLevelsRopeWhole) {
  LevelStruct record;  // three small levels played: the boss is next
  record.NowLevelType(LevelType::Boss);
  record.TotalCount(4);
  record.BossId(1);
  StartGameScene();
  ASSERT_EQ(lm()->nowLevelPath, "Level/Boss/1");
  // The two cuts that pass it: the ball over the hole first, then the slide's.
  PlayScript("60 swipe 145.95 9.85 148.75 9.85 10\n160 swipe 143 8.43 145.8 8.43 10");
  ASSERT_TRUE(RunUntil([] { return levelDone(); }, 60 * 8)) << Describe(level());
  Frames(120);  // the coins have landed
  PressLater("nextLevelBtn", 1);
  ASSERT_TRUE(RunUntil([] { return !levelDone(); }, 10));
  Frames(2);
  Level* next = level();
  ASSERT_TRUE(next);
  const int ropes = int(Ropes(next).size());
  ASSERT_GT(ropes, 0);
  for (int i = 0; i < 600; i += 30) {
    Frames(30);
    ASSERT_EQ(level(), next);
    EXPECT_EQ(next->RopeCount, ropes) << "frame " << frame() << ": " << Describe(next);
  }
  EXPECT_FALSE(next->isPassed) << Describe(next);
  EXPECT_EQ(passes(), 1);
}

// Out of ropes without a pass: the centre restart button 3 s after the cut;
// pressed, the level starts afresh; out of ropes again, the skip button comes too.
TEST_F(CuttingPlayTest, CuttingEveryRopeWithoutAPassOffersARestartThenASkip) {
  StartGameScene(LevelName{LevelType::Small, 1});
  auto holdPinsAndCut = [&]() -> int64_t {
    Frames(40);
    for (Bowling* pin : Pins(level())) pin->GetComponent<RigidBody>()->SetKinematic(true);
    Level* l = level();
    PlayScript(SwipeLine(frame() + 1, AcrossRopes(l)));
    EXPECT_TRUE(RunUntil([&] { return l->RopeCount == 0; }, 40));
    return frame();
  };
  auto shown = [&](const char* field) { return Report()[field].get<bool>(); };

  const int64_t cut = holdPinsAndCut();
  Ref<Level> first = level();
  Frames(int(cut + 170 - frame()));
  EXPECT_FALSE(shown("resetBtnShown")) << "not before 3 s";
  Frames(20);
  EXPECT_TRUE(shown("resetBtnShown"));
  EXPECT_FALSE(shown("skipBtnShown")) << "the first loss offers no skip";
  EXPECT_EQ(passes(), 0);

  PressLater("resetBtn_Center", 1);
  Frames(12);
  ASSERT_FALSE(first) << "the restart replaces the level";
  ASSERT_NE(level(), nullptr);
  EXPECT_EQ(lm()->nowLevelPath, "Level/Small/1");
  EXPECT_EQ(level()->transform()->position(), vec3(0));
  EXPECT_EQ(level()->RopeCount, int(Ropes(level()).size()));
  EXPECT_FALSE(shown("resetBtnShown"));
  EXPECT_EQ(LevelCount(), 1);
  EXPECT_EQ(Report()["TotalCount"], 1);

  const int64_t again = holdPinsAndCut();
  Frames(int(again + 190 - frame()));
  EXPECT_TRUE(shown("resetBtnShown"));
  EXPECT_TRUE(shown("skipBtnShown")) << "the second loss in a row offers the skip";
  EXPECT_EQ(passes(), 0);
}

// Inputs on the first level that must leave it exactly as it was.
enum class Miss { SwipeBesideTheRopes, TapOnTheRope, PressBeganOverAControl };

struct MissCase {
  const char* name;
  Miss kind;
};
void PrintTo(const MissCase& c, std::ostream* out) { *out << c.name; }

class MissTest : public CuttingPlayTest, public ::testing::WithParamInterface<MissCase> {};

const MissCase kMisses[] = {
    {"SwipeBesideTheRopes", Miss::SwipeBesideTheRopes},
    {"TapOnTheRope", Miss::TapOnTheRope},
    {"PressBeganOverAControl", Miss::PressBeganOverAControl},
};

TEST_P(MissTest, ChangesNothing) {
  StartGameScene();
  Frames(30);
  Level* l = level();
  const Snapshot before = Take(l);
  ASSERT_GT(before.ropeCount, 0);
  const Segment across = AcrossRopes(l);
  const vec2 onRope((across.from + across.to) * 0.5f);
  Rope* rope = Ropes(l).front()->rope;
  // The point of the first rope at the swipe's height.
  vec2 ropePoint = onRope;
  for (auto& [c, d] : SegmentsOf(rope))
    if (vec2 at(0); Qt::IsIntersect2D(across.from, across.to, c, d, at)) ropePoint = at;

  const int64_t f = frame() + 1;
  switch (GetParam().kind) {
    case Miss::SwipeBesideTheRopes: {
      const Segment beside = AcrossRopes(l, true);
      for (Rope* r : LiveRopes(l)) ASSERT_FALSE(Crosses(beside, SegmentsOf(r)));
      PlayScript(SwipeLine(f, beside));
      break;
    }
    case Miss::TapOnTheRope: {
      const vec2 at(ScreenOf(vec3(ropePoint, 0)));
      PlayScript(std::to_string(f) + " down " + Pixels(at) + "\n" + std::to_string(f + 2) + " up " + Pixels(at));
      break;
    }
    case Miss::PressBeganOverAControl: {
      // From the HUD's settings button, dragged through the rope to the far side.
      ASSERT_TRUE(ui()->optionBtn && ui()->optionBtn->gameObject()->activeInHierarchy());
      const std::optional<vec2> button = FindPressTarget("optionBtn");
      ASSERT_TRUE(button);
      const vec2 through(ScreenOf(vec3(ropePoint, 0)));
      const vec2 end = through + (through - *button);
      const Rope3D* item = Ropes(l).front();
      ASSERT_TRUE(Crosses({WorldOf(*button, item), WorldOf(end, item)}, SegmentsOf(rope)))
          << "the drag must cross the rope";
      PlayScript(std::to_string(f) + " down " + Pixels(*button) + "\n" + std::to_string(f + 2) + " move " +
                 Pixels(through) + "\n" + std::to_string(f + 4) + " up " + Pixels(end));
      break;
    }
  }
  Frames(60 * 3);
  ASSERT_TRUE(before.level) << "the level was not restarted";
  EXPECT_EQ(level(), before.level.get());
  const Snapshot after = Take(l);
  EXPECT_EQ(after.ropeCount, before.ropeCount);
  EXPECT_EQ(after.elements, before.elements) << "no rope torn";
  for (size_t i = 0; i < after.balls.size(); ++i)
    EXPECT_LT(glm::distance(after.balls[i], before.balls[i]), 0.3f) << "the ball still hangs";
  EXPECT_EQ(passes(), 0);
  EXPECT_FALSE(l->isPassed);
  EXPECT_EQ(l->NowPassLevelNum, 0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, MissTest, ::testing::ValuesIn(kMisses),
                         [](const auto& info) { return std::string(info.param.name); });

// The lit slots of the reward level's progress under the HUD: both while the
// first try runs, one in the second, none while the level passes after it.
std::vector<bool> RewardMarkers() {
  std::vector<bool> out;
  Transform* root = ui()->levelInfo_RewardPoint ? ui()->levelInfo_RewardPoint->Find("Root") : nullptr;
  for (int i = 0; root && i < root->childCount(); ++i)
    if (Transform* lit = root->GetChild(i)->GetChild(0)) out.push_back(lit->gameObject()->activeSelf());
  return out;
}

struct RewardTriesCase {
  const char* name;
  bool isPinsHeld;  // pins that no ball can move: the level passes by the second try's rule
};
void PrintTo(const RewardTriesCase& c, std::ostream* out) { *out << c.name; }

class RewardTriesTest : public CuttingPlayTest, public ::testing::WithParamInterface<RewardTriesCase> {};

const RewardTriesCase kRewardTries[] = {{"PinsHeld", true}, {"PinsFree", false}};

TEST_P(RewardTriesTest, TheBallsComeBackForASecondTryThenTheLevelPasses) {
  StartGameScene(LevelName{LevelType::Reward, 1});
  Ref<Level> l = level();
  const Snapshot start = Take(l);  // the balls as the level placed them
  Frames(40);
  ASSERT_GT(start.ropeCount, 0);
  if (GetParam().isPinsHeld)
    for (Bowling* pin : Pins(l)) pin->GetComponent<RigidBody>()->SetKinematic(true);
  EXPECT_EQ(RewardMarkers(), std::vector<bool>({true, true}));
  std::vector<Rope3D*> items = Ropes(l);
  ASSERT_FALSE(items.empty());
  Rope3D* item = items.front();
  Ref<Rope> firstRope = item->rope;
  ASSERT_TRUE(item->twoRopeForReward);
  EXPECT_FALSE(item->twoRopeForReward->activeSelf());

  // First try.
  PlayScript(SwipeLine(frame() + 1, AcrossRopes(l)));
  ASSERT_TRUE(RunUntil([&] { return l->RopeCount < start.ropeCount; }, 40));
  ASSERT_TRUE(RunUntil([] { return passes() == 1 || gm()->nowLevelData.RewardCount() == 1; }, 60 * 8)) << Describe(l);
  if (passes() == 1) {
    ASSERT_FALSE(GetParam().isPinsHeld);
    GTEST_SKIP() << "the first try knocked every pin: " << Describe(l);
  }
  // The second try: the balls back where they started, the replacement rope up.
  EXPECT_TRUE(lm()->isRewardPassOnece);
  const std::vector<Ball*> balls = BallsOf(l);
  for (size_t i = 0; i < balls.size(); ++i)
    EXPECT_LT(glm::distance(balls[i]->transform()->position(), start.balls[i]), 0.05f) << "ball " << i << " is back";
  EXPECT_TRUE(item->twoRopeForReward->activeSelf());
  EXPECT_NE(item->rope.get(), firstRope.get());
  EXPECT_FALSE(firstRope->gameObject()->activeSelf());
  EXPECT_EQ(RewardMarkers(), std::vector<bool>({true, false}));
  EXPECT_EQ(passes(), 0);

  Frames(20);  // the balls hang on the new rope
  PlayScript(SwipeLine(frame() + 1, AcrossRopes(l)));
  const int ropesBefore = l->RopeCount;
  ASSERT_TRUE(RunUntil([&] { return l->RopeCount < ropesBefore; }, 40)) << "the replacement rope is cut";
  ASSERT_TRUE(RunUntil([] { return passes() == 1; }, 60 * 8)) << Describe(l);
  const int knocked = l->NowPassLevelNum;
  if (GetParam().isPinsHeld) {
    EXPECT_EQ(knocked, 0);
  }
  if (knocked < l->PassLevelNum) {
    // Passed by the second try's rule: the count is 2 while the pass starts, then 0.
    EXPECT_EQ(RewardMarkers(), std::vector<bool>({false, false})) << "shown with the count at 2";
    EXPECT_EQ(gm()->nowLevelData.RewardCount(), 0);
    EXPECT_FALSE(lm()->isRewardPassOnece);
  } else {
    // Passed by its pins during the second try.
    EXPECT_EQ(gm()->nowLevelData.RewardCount(), 1);
  }

  // The video offer; refused, then Next pays 2 coins per pin down.
  ASSERT_TRUE(RunUntil([] { return levelDone(); }, 10));
  EXPECT_EQ(Report()["passUI"], "WachVideo");
  PressLater("noThanksBtn", 5);
  Frames(100);
  PressLater("nextLevelBtn", 1);
  ASSERT_TRUE(RunUntil([] { return !levelDone(); }, 10));
  Frames(1);
  EXPECT_EQ(UserData::CoinNum(), 2 * knocked);
  EXPECT_EQ(gm()->nowLevelData.RewardCount(), 0) << "a new level starts its first try";
  EXPECT_FALSE(lm()->isRewardPassOnece);
  EXPECT_EQ(RewardMarkers(), std::vector<bool>({true, true}));
  EXPECT_EQ(LevelCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Pins, RewardTriesTest, ::testing::ValuesIn(kRewardTries),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pincut::play
