// A level plays alike at whatever slot of the world's x axis the record puts
// it: a player past the first level (TotalCount 2, in the hundreds, or in the
// millions after years of play or a hand-edited save) meets the level its
// walkthrough passes at the first slot, where the level checker plays it too.
// The faults this catches: Level/Boss/12 knocked 4 of 4 pins at slot 2 and 3
// of 4 at slot 216, where a float's step is a millimetre; Level/Small/52
// passed at slot 1 and knocked 3 of 5 pins at every later slot.
#include "engine/physics/SimulationHash.h"
#include "game/flow/LevelSlot.h"
#include "tests/play/PlayFixture.h"

namespace pincut::play {
namespace {

// Long enough for either walkthrough to pass and a small level's camera slide
// to end; the same frame count at every slot, so the states compare.
constexpr int kFrames = 60 * 12;

struct Outcome {
  int knocked = 0;
  int pins = 0;
  int passes = 0;
  std::string level;
  uint64_t simulation = 0;  // every body and rope particle, in the scene's coordinates
  double levelX = 0;
  double cameraX = 0;
};

class FarSlotPlayTest : public PlayTest {
 protected:
  // Starts the game on a store whose record stands at `total` on `name`, and
  // plays the level's walkthrough moved to that slot's world x, as a player's
  // swipes there land.
  Outcome PlayAtSlot(const LevelName& name, int total) {
    scene.reset();
    Preferences::OpenInMemory();
    Random::InitState(11);
    scene = std::make_unique<Scene>();
    LevelStruct record;
    record.NowLevelType(name.kind);
    record.SmallId(name.kind == LevelType::Small ? name.number : 1);
    record.BossId(name.kind == LevelType::Boss ? name.number : 1);
    record.TotalCount(total);
    StartGameScene();
    EXPECT_EQ(lm()->nowLevelPath, "Level/" + name.path());

    ScriptParseResult parsed = ScriptedInput::LoadFile(WalkthroughFile(name));
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    const double slotX = LevelSlot::WorldX(total);
    for (ScriptEvent& e : parsed.script.events)
      if (e.action == ScriptAction::Swipe) {
        e.from.x += slotX;
        e.to.x += slotX;
      }
    ScriptedInput::Attach(*scene, std::move(parsed.script));
    Ref<Level> played = level();
    Frames(kFrames);

    Outcome out;
    if (played) {
      out.knocked = played->NowPassLevelNum;
      out.pins = played->PassLevelNum;
    }
    out.passes = passes();
    out.level = lm()->nowLevelPath;
    out.simulation = SimulationHash(*scene);
    const auto r = Report();
    out.levelX = r["levelX"];
    out.cameraX = r["camera"][0];
    return out;
  }
};

TEST_F(FarSlotPlayTest, AWalkthroughPlaysAlikeAtEverySlot) {
  // A boss level ends on its screen (the record waits); a small one slides
  // on to the next slot, moving the scene's origin while the passed level is
  // still on show.
  for (const LevelName& name : {LevelName{LevelType::Boss, 12}, LevelName{LevelType::Small, 52}}) {
    const Outcome near = PlayAtSlot(name, 1);
    ASSERT_EQ(near.knocked, near.pins) << name.path() << " no longer passes by its walkthrough";
    ASSERT_EQ(near.passes, 1) << name.path();
    const int moveOn = name.kind == LevelType::Boss ? 0 : 1;
    for (int total : {2, 216, 100'000, 40'000'000}) {
      SCOPED_TRACE(name.path() + " at TotalCount " + std::to_string(total));
      const Outcome far = PlayAtSlot(name, total);
      EXPECT_EQ(far.knocked, near.knocked);
      EXPECT_EQ(far.pins, near.pins);
      EXPECT_EQ(far.passes, near.passes);
      EXPECT_EQ(far.level, near.level);
      EXPECT_EQ(far.simulation, near.simulation) << "every body and rope particle as at slot 1, relative to the slot";
      // The report still speaks the world's coordinates.
      EXPECT_EQ(far.levelX, LevelSlot::WorldX(total + moveOn));
      // The camera may be shaking: at the same offset from its slot.
      EXPECT_NEAR(far.cameraX - LevelSlot::WorldX(total + moveOn), near.cameraX - LevelSlot::WorldX(1 + moveOn), 1e-6);
    }
  }
}

}  // namespace
}  // namespace pincut::play
