/*
 * Prints what a level does and where its controls sit, checking nothing itself. One test plays the
 * walkthrough of the level named by KIND and NUM and prints its progress; the other prints the
 * screen point of the listed controls.
 */
#include "tests/play/PlayFixture.h"
namespace pincut::play {
TEST_F(PlayTest, Explore) {
  // Without KIND the test is skipped; a KIND other than Boss or Reward means Small.
  const char* kind = getenv("KIND"); if (!kind) GTEST_SKIP();
  LevelName n{std::string(kind) == "Boss" ? LevelType::Boss : std::string(kind) == "Reward" ? LevelType::Reward : LevelType::Small, atoi(getenv("NUM"))};
  StartGameScene(n);
  PlayWalkthrough(n);
  // Ends at the first pass, or after 900 frames without one.
  for (int f = 0; f < 900 && passes() == 0; ++f) {
    Frames(1);
    if (frame() % 30 == 0) printf("f %ld rc %d reward %d once %d %s\n", (long)frame(), level()->RopeCount, gm()->nowLevelData.RewardCount(), (int)lm()->isRewardPassOnece, Describe(level()).c_str());
  }
  printf("end f %ld passes %d rewardcount %d %s\n", (long)frame(), passes(), gm()->nowLevelData.RewardCount(), Describe(level()).c_str());
}
}
namespace pincut::play {
TEST_F(PlayTest, ListControls) {
  StartGameScene();
  for (const char* n : {"resetBtn","optionBtn","audioBtn","shakeBtn","nextLevelBtn","resetBtn_Center","storeBtn","skipBtn_InGame","deleteAllBtn","failSkipBtn"}) {
    auto p = FindPressTarget(n);
    if (p) printf("%s %f %f\n", n, p->x, p->y); else printf("%s none\n", n);
  }
  printf("rope screen %f %f\n", Camera::main()->WorldToScreenPoint(vec3(-5.5,15,0)).x, Camera::main()->WorldToScreenPoint(vec3(-5.5,15,0)).y);
}
}
