// What a host message can reach in the running game: the bridge's own handlers
// and nothing else, however the message is addressed.
#include <gmock/gmock.h>

#include "game/ui/GiftUI.h"
#include "tests/play/PlayFixture.h"

namespace pincut::play {
namespace {

class HostMessagePlayTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // A host to ask: without one a video fails before any message could answer it.
    OnPhone();
    GameStart start;
    start.debug = true;  // the panel's unlock-all is wired to its buttons
    ASSERT_TRUE(StartGame(*scene, start));
    Frames(1);
    ASSERT_NE(SDKManager::Instance.get(), nullptr);
  }
  static int Owned() {
    int n = 0;
    for (int id = 0; id <= 41; ++id) n += UserData::isUnLockedGoods(id);
    return n;
  }
};

TEST_F(HostMessagePlayTest, OnlyTheBridgesDeclaredHandlersTakeHostMessages) {
  GiftUI* gift = scene->FindFirst<GiftUI>(true);
  ASSERT_NE(gift, nullptr);
  gift->Init();  // the gift screen open, as when its lottery could start
  struct Row {
    const char* why;
    const char* object;
    const char* method;
    bool handled;
  };
  const Row rows[] = {
      {"video watched", "SDKManager", "OnShowVideoSuccessed", true},
      {"video failed", "SDKManager", "OnShowVideoFailed", true},
      {"host callback", "SDKManager", "callback", true},
      {"a bridge method that is no handler", "SDKManager", "InitSDK", false},
      {"a method the debug panel's buttons call", "DebugPanel", "TestLockAll", false},
      {"a method the gift screen's buttons call", gift->gameObject()->name.c_str(), "StartLottery", false},
      {"a missing object", "NoSuchObject", "OnShowVideoSuccessed", false},
  };
  const int ownedBefore = Owned();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    int successes = 0, failures = 0;
    SDKManager::Instance->ON_VIDEO_SUCCESSED = [&](const std::string&) { ++successes; };
    SDKManager::Instance->ON_VIDEO_FAILED = [&](const std::string&) { ++failures; };
    LogCapture log;
    HostMessages::Post(row.object, row.method, "1");
    Frames(1);
    const bool ran = successes + failures > 0 || log.Contains(LogChannel::Game, "result string = 1");
    EXPECT_EQ(ran, row.handled);
    const auto errors = log.Texts(LogChannel::Error);
    if (row.handled) {
      EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_THAT(errors[0], ::testing::HasSubstr(row.method));
      EXPECT_THAT(errors[0], ::testing::HasSubstr(row.object));
    }
  }
  EXPECT_EQ(Owned(), ownedBefore) << "the unlock-all ran";
  EXPECT_EQ(gift->transform()->localScale(), vec3(1)) << "the gift's lottery started";

  // An inactive object is no address either, even the bridge's own.
  SDKManager::Instance->gameObject()->SetActive(false);
  LogCapture log;
  HostMessages::Post("SDKManager", "callback", "1");
  Frames(1);
  EXPECT_FALSE(log.Contains(LogChannel::Game, "result string"));
  EXPECT_EQ(log.Texts(LogChannel::Error).size(), 1u);
  SDKManager::Instance->gameObject()->SetActive(true);
  ForgetErrors();
}

TEST_F(HostMessagePlayTest, AFloodOfCallbacksNeverCostsAWatchedVideo) {
  int successes = 0;
  SDKManager::Instance->ShowVideo(
      "1", [&] { ++successes; }, nullptr);
  for (int i = 0; i < 5000; ++i) HostMessages::Post("SDKManager", "callback", std::to_string(i));
  HostMessages::Post("SDKManager", "OnShowVideoSuccessed", "1");
  for (int i = 0; i < 5000; ++i) HostMessages::Post("SDKManager", "callback", std::to_string(i));
  LogCapture log;
  Frames(2);
  EXPECT_EQ(successes, 1);
  const auto errors = log.Texts(LogChannel::Error);
  ASSERT_EQ(errors.size(), 1u);
  // 10,001 posted, 4,096 kept waiting: the oldest callbacks went.
  EXPECT_THAT(errors[0], ::testing::HasSubstr("5905 dropped"));
  EXPECT_TRUE(log.Contains(LogChannel::Game, "result string = 4999.....")) << "the newest callbacks stay";
  ForgetErrors();
}

TEST_F(HostMessagePlayTest, ALongCallbackIsCutInTheLog) {
  LogCapture log;
  HostMessages::Post("SDKManager", "callback", std::string(300, 'x'));
  Frames(1);
  EXPECT_TRUE(log.Contains(LogChannel::Game, "result string = " + std::string(80, 'x') + "........"));
  EXPECT_FALSE(log.Contains(LogChannel::Game, std::string(81, 'x')));
}

}  // namespace
}  // namespace pincut::play
