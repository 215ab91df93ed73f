#include <functional>

#include "tests/game/ui/ScreensFixture.h"

namespace pincut::gametest {
namespace {

// The screens as a phone runs them: every ad the game asks its host for is a
// call on the host double. Kind 1 and kind 2 interstitials are two separate
// ad placements on the host's side, so the kind is part of what is checked.
class AdRequestTest : public ScreensTest {
 protected:
  // The calls that ask for or close an ad, in order; the rest (vibration,
  // analytics) are other tests' business.
  std::vector<std::string> AdCalls() {
    std::vector<std::string> out;
    for (const std::string& c : host->Take()) {
      const std::string method = c.substr(0, c.find('('));
      if (method.size() >= 2 && method.compare(method.size() - 2, 2, "Ad") == 0) out.push_back(c);
    }
    return out;
  }
};

const std::string kInter1 = "showInterstitialAd(1)";
const std::string kInter2 = "showInterstitialAd(2)";

TEST_F(AdRequestTest, EachScreenAsksForItsAdsAndNoOthers) {
  struct Row {
    const char* what;
    LevelType kind;
    double settle;  // seconds of play after the start, before `before`
    // Brings the game to the state the row starts from; its ad calls are not counted.
    std::function<void()> before;
    // What the player (or the game) does; the ad calls it makes, and those of
    // the next 0.5 s, are compared with `calls`.
    std::function<void()> act;
    std::vector<std::string> calls;
  };
  auto passWith = [this](bool luckBox, bool key, int coins) {
    return [this, luckBox, key, coins] {
      UserData::CoinNum(coins);
      ui->isGetLuckBox = luckBox;
      ui->isGetKey = key;
      gm->PassLevelRewardCOIN = 30;
    };
  };
  auto nothing = [] {};
  const double kPastBanner = 2.5;
  const Row kRows[] = {
      // The banner is asked for once, 2 s after the start, at the bottom; the
      // facade and the bridge each close an older one first.
      {"the first 1.9 s", LevelType::Small, 0, nothing, [this] { RunFor(1.4); }, {}},
      {"2 s after the start",
       LevelType::Small,
       0,
       nothing,
       [this] { RunFor(1.6); },
       {"closeBannerAd()", "closeBannerAd()", "showBannerAd(\"BOTTOM\")"}},
      {"later on", LevelType::Small, kPastBanner, nothing, [this] { RunFor(10); }, {}},
      {"opening the settings", LevelType::Small, kPastBanner, nothing, [this] { ui->optionBtn->Press(); }, {kInter2}},
      {"closing the settings",
       LevelType::Small,
       kPastBanner,
       [this] {
         ui->optionBtn->Press();
         RunFor(0.4);
       },
       [this] { ui->optionBtn->Press(); },
       {kInter2}},
      {"the HUD restart with input off",
       LevelType::Small,
       kPastBanner,
       [this] { gm->isMayInput = false; },
       [this] { ui->resetBtn->Press(); },
       {kInter2}},
      {"the HUD restart with input on",
       LevelType::Small,
       kPastBanner,
       nothing,
       [this] { ui->resetBtn->Press(); },
       {kInter2}},
      {"the level-complete screen, plain",
       LevelType::Boss,
       kPastBanner,
       passWith(false, false, 0),
       [this] { ui->ShowLevelDone(); },
       {kInter1}},
      {"the level-complete screen, lucky-box offer",
       LevelType::Boss,
       kPastBanner,
       passWith(true, false, 0),
       [this] { ui->ShowLevelDone(); },
       {kInter1}},
      {"the level-complete screen, key row",
       LevelType::Boss,
       kPastBanner,
       passWith(false, true, 0),
       [this] { ui->ShowLevelDone(); },
       {kInter1}},
      {"the level-complete screen, reward video",
       LevelType::Reward,
       kPastBanner,
       passWith(false, false, 0),
       [this] { ui->ShowLevelDone(); },
       {kInter1}},
      {"the level-complete screen, new ball",
       LevelType::Boss,
       kPastBanner,
       passWith(false, false, 5000),
       [this] { ui->ShowLevelDone(); },
       {kInter1}},
      {"the lucky-box offer straight after the pass",
       LevelType::Boss,
       kPastBanner,
       [this, passWith] {
         passWith(false, false, 0)();
         ui->GetLuckBox();
       },
       [this] { ui->ShowLuckBoxDone(); },
       {}},
      {"the skip button coming up 3 s into a level",
       LevelType::Small,
       kPastBanner,
       [this] { lm->ShowSkipBtn(); },
       [this] { RunFor(3); },
       {kInter1}},
      {"the skip button shown",
       LevelType::Small,
       kPastBanner,
       nothing,
       [this] { ui->SetSkipLevelBtnState(true); },
       {kInter1}},
      {"the skip button hidden",
       LevelType::Small,
       kPastBanner,
       [this] { ui->SetSkipLevelBtnState(true); },
       [this] { ui->SetSkipLevelBtnState(false); },
       {}},
      {"the store's button", LevelType::Small, kPastBanner, nothing, [this] { store->storeBtn->Press(); }, {kInter1}},
      {"closing the store",
       LevelType::Small,
       kPastBanner,
       [this] { store->storeBtn->Press(); },
       [this] { store->closeBtn->Press(); },
       {}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    SetUp();
    StartGame(row.kind, 4);
    RunFor(row.settle);
    row.before();
    host->Take();
    row.act();
    RunFor(0.5);
    EXPECT_EQ(AdCalls(), row.calls);
    TearDown();
  }
}

}  // namespace
}  // namespace pincut::gametest
