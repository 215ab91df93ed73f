// A new player's whole road: from a fresh store with a fixed seed, each level
// the game loads is passed by its own walkthrough, and every screen on the
// way (level complete, the reward offer, the lucky-box offer and its video,
// the gift, the lucky box screen) is pressed through as a player would, until
// TotalCount 146. The game must load each level's own template, credit the
// keys of the boss levels that hold them, open the lucky box screen at three
// keys, and by the end have played every template of the three kinds.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/java/JavaBackend.h"
#include "game/pieces/ChestKey.h"
#include "game/platform/HostSim.h"
#include "game/ui/BoxItem.h"
#include "game/ui/GiftUI.h"
#include "game/ui/LuckBoxUI.h"
#include "tests/play/PlayFixture.h"

namespace pincut::play {
namespace {

namespace fs = std::filesystem;

constexpr int kLastTotalCount = 146;
constexpr int kShippedLevels = 100 + 27 + 10;
constexpr int kPassWithinFrames = 60 * 20;
// Long enough for any screen's tweens, its coin flight and a 2 s video.
constexpr int kScreenFrames = 60 * 30;
constexpr int kPressEvery = 45;

int ShippedCount() {
  int n = 0;
  std::error_code ec;
  for (const char* kind : {"Small", "Boss", "Reward"})
    for (const auto& f : fs::directory_iterator(fs::path(AssetsDir()) / "Level" / kind, ec))
      n += f.path().extension() == ".json";
  return n;
}

std::optional<LevelName> NameOf(const std::string& path) {
  for (LevelType kind : {LevelType::Small, LevelType::Boss, LevelType::Reward}) {
    const std::string prefix = std::string("Level/") + LevelTypeName(kind) + "/";
    if (path.rfind(prefix, 0) == 0) return LevelName{kind, std::stoi(path.substr(prefix.size()))};
  }
  return std::nullopt;
}

// Screens are shown and hidden by their active flag.
bool Up(const SceneObject* o) { return o && o->activeInHierarchy(); }
bool Up(const Component* c) { return c && c->gameObject()->activeInHierarchy(); }
bool Pressable(const Ref<Button>& b) { return Up(b.get()); }

class PlayThroughTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // The host's stand-in answers the videos (the lucky-box offer's gift is
    // behind one): a phone as the game sees it.
    host = HostSim::Install();
  }
  void TearDown() override {
    PlayTest::TearDown();
    JavaRuntime::Install(nullptr);
    host.reset();
    Application::platform = RuntimePlatform::Desktop;
  }

  // The level's walkthrough, as the level sees it in test mode (loaded in
  // frame 1 at x = 0), moved to where (world x) and when this level was loaded.
  void PlayWalkthroughOf(const LevelName& name, int64_t loadedAt, double levelX) {
    ScriptParseResult parsed = ScriptedInput::LoadFile(WalkthroughFile(name));
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    for (ScriptEvent& e : parsed.script.events) {
      e.frame += loadedAt;
      if (e.action == ScriptAction::Swipe) {
        e.from.x += levelX;
        e.to.x += levelX;
      }
    }
    ScriptedInput::Attach(*scene, std::move(parsed.script));
  }

  // The host's interstitial ad covers the middle of the screen until it is
  // closed; a player closes it at once (a swipe begun on it is no cut).
  bool CloseInterstitial() {
    SceneObject* close = scene->Find("HostSim/Interstitial/Close");
    Button* b = close ? close->GetComponent<Button>() : nullptr;
    if (!b) return false;
    ++interstitials;
    b->Press();
    return true;
  }

  // One press on whatever screen is up, as a player going on makes it.
  void PressThroughScreen() {
    if (CloseInterstitial()) return;
    // A rewarded video covers everything until the host answers: a player
    // cannot press what lies under it (a direct press could, and would leave
    // the video's reward to open on a later level).
    if (Scene* s = Scene::Active(); s && Up(s->Find("HostSim/RewardedVideo"))) return;
    UIManager* u = ui();
    if (GiftUI* gift = u->giftUI; Up(gift)) {
      // Closed, the gift opens when pressed; open, OK goes on.
      sawGift = true;
      if (Up(gift->Open.get()) && Pressable(gift->OKBTN))
        gift->OKBTN->Press();
      else if (Button* open = gift->GetComponent<Button>())
        open->Press();
      return;
    }
    if (LuckBoxUI* box = u->luckBoxUI; Up(box)) {
      sawLuckBoxScreen = true;
      for (auto& item : box->boxItems)
        if (item && !item->isOpen && box->remainKeyNum > 0) {
          if (Button* b = item->GetComponent<Button>()) {
            b->Press();
            return;
          }
        }
      if (Pressable(box->OkBtn))
        box->OkBtn->Press();
      else if (Pressable(box->NoThanksBtn))
        box->NoThanksBtn->Press();
      return;
    }
    if (Up(u->PassLevelByLuckBoxUI.get())) {
      sawOffer = true;
      // The video brings the gift; the host's overlay plays it for 2 s.
      if (!videoAsked && Pressable(u->OpenByVedioBtn)) {
        videoAsked = true;
        u->OpenByVedioBtn->Press();
      } else if (Pressable(u->NothanksBtn)) {
        u->NothanksBtn->Press();
      }
      return;
    }
    if (levelDone()) {
      if (Report()["passUI"] == "WachVideo" && Pressable(u->noThanksBtn))
        u->noThanksBtn->Press();
      else if (Pressable(u->nextLevelBtn))
        u->nextLevelBtn->Press();
    }
  }

  std::shared_ptr<HostSim> host;
  bool sawGift = false, sawLuckBoxScreen = false, sawOffer = false, videoAsked = false;
  int interstitials = 0;
};

TEST_F(PlayThroughTest, AFreshPlayerPassesEveryLevelToTotalCount146) {
  const bool isWhole = ShippedCount() >= kShippedLevels;
  StartGameScene();
  host->screen().Attach(*scene);
  std::map<std::string, int> played;
  std::vector<std::string> restarted;
  int keyLevels = 0, luckBoxScreens = 0;
  int64_t loadedAt = 1;
  while (Report()["TotalCount"].get<int>() < kLastTotalCount) {
    const int total = Report()["TotalCount"].get<int>();
    Ref<Level> now = level();
    ASSERT_TRUE(now) << "TotalCount " << total;
    const std::string path = lm()->nowLevelPath;
    if (!Errors().empty()) {
      const std::vector<std::string> errors = Errors();
      const auto missing = std::find_if(errors.begin(), errors.end(),
                                        [](const std::string& e) { return e.find("is missing") != std::string::npos; });
      if (!isWhole && missing != errors.end()) {
        ForgetErrors();
        GTEST_SKIP() << "the content is not whole yet (" << ShippedCount() << " of " << kShippedLevels
                     << " templates): " << *missing << " at TotalCount " << total << "; " << played.size()
                     << " levels played before";
      }
      FAIL() << "TotalCount " << total << ": " << errors.front();
    }
    const std::optional<LevelName> name = NameOf(path);
    ASSERT_TRUE(name) << path;
    ++played[path];
    const bool holdsKey = !now->GetItems<ChestKey>().empty();
    const int keysBefore = UserData::NowKeyNumber();

    // A walkthrough is one line of play through a pile of pins that answers a
    // step's rounding with another fall: a level loaded after another starts on
    // other physics steps than its walkthrough was made on, and now and then
    // misses. A player restarts it; so does this road, once.
    const int passesBefore = passes();
    bool passed = false;
    for (int attempt = 0; attempt < 2 && !passed; ++attempt) {
      if (attempt > 0) {
        restarted.push_back(path + " at TotalCount " + std::to_string(total) + " (" + Describe(now) + ")");
        ASSERT_TRUE(Pressable(ui()->resetBtn)) << path;
        ui()->resetBtn->Press();
        now = level();
        ASSERT_TRUE(now) << path;
        loadedAt = frame() + 1;
      }
      PlayWalkthroughOf(*name, loadedAt - 1, Report()["levelX"].get<double>());
      passed = RunUntil(
          [&] {
            CloseInterstitial();
            return passes() > passesBefore;
          },
          kPassWithinFrames);
    }
    ASSERT_TRUE(passed) << path << " at TotalCount " << total << ", restarted once: " << Describe(now);
    if (now->isBossLevel && holdsKey) {
      ++keyLevels;
      EXPECT_GT(lm()->nowLevelGetKeyTemp + (UserData::NowKeyNumber() - keysBefore), 0)
          << path << " holds a key and its walkthrough takes it";
    }

    // On to the next level: by itself after a small level, through the
    // screens after a boss or a reward level.
    bool wasLuckBoxScreen = false;
    int waited = 0;
    while (level() == now.get() || !level()) {
      ASSERT_LT(waited++, kScreenFrames) << "stuck after " << path << " at TotalCount " << total;
      if (waited % kPressEvery == 0) PressThroughScreen();
      wasLuckBoxScreen = wasLuckBoxScreen || Up(ui()->luckBoxUI.get());
      Frames(1);
    }
    loadedAt = frame();
    luckBoxScreens += wasLuckBoxScreen;
    videoAsked = false;
    ASSERT_EQ(Report()["TotalCount"], total + 1) << "after " << path;
  }

  // Which walkthroughs needed the restart: fragile lines for the level checker to look at.
  for (const std::string& r : restarted) std::printf("[ restarted ] %s\n", r.c_str());
  EXPECT_GE(keyLevels, 3) << "keys are placed in boss levels";
  EXPECT_GE(luckBoxScreens, 1) << "three keys open the lucky box screen";
  EXPECT_TRUE(sawLuckBoxScreen);
  EXPECT_TRUE(sawOffer) << "a lucky box level offers its box";
  EXPECT_TRUE(sawGift) << "the offer's video opens the gift";
  for (LevelType kind : {LevelType::Small, LevelType::Boss, LevelType::Reward}) {
    const int count = kind == LevelType::Small ? 100 : kind == LevelType::Boss ? 27 : 10;
    for (int n = 1; n <= count; ++n) {
      const std::string path = "Level/" + LevelName{kind, n}.path();
      EXPECT_TRUE(played.count(path)) << path << " was never played";
    }
  }
}

}  // namespace
}  // namespace pincut::play
