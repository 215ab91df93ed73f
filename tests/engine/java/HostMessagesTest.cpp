/*
 * Exercises the queue that carries host messages, each an object name, a method and an argument,
 * to a scene's components. Post only stores a message; HostMessageSystem hands it over during
 * Scene::Tick by calling OnHostMessage on the components of the named object, and a return of true
 * means the message was taken. The queue belongs to the process and not to a scene, so the fixture
 * empties it around each test. Tests that expect error lines create their LogCapture before the
 * tick that should write them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"
#include "engine/java/HostMessages.h"

using namespace pincut;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Records what it takes, with a prefix that tells the two methods apart. Returning false for other
// methods matters: a message that no component takes has to end as an error line.
struct Receiver : Component {
  std::vector<std::string> got;
  bool OnHostMessage(std::string_view method, const std::string& argument) override {
    if (method == "OnShowVideoSuccessed") {
      got.push_back("success " + argument);
      return true;
    }
    if (method == "callback") {
      got.push_back("callback " + argument);
      return true;
    }
    return false;
  }
};

struct Echo : Component {
  std::vector<std::string> got;
  bool OnHostMessage(std::string_view method, const std::string& argument) override {
    if (method != "again") return false;
    got.push_back(argument);
    // Posts from inside a delivery, and only for "first", so the chain ends after one further
    // message.
    if (argument == "first") HostMessages::Post("Bridge", "again", "second");
    return true;
  }
};

// Answers through the buttons' entry only, as a screen whose buttons content wires.
struct Wired : Component {
  // Rises only through OnMessage, so a host message that leaked into the buttons' entry would show
  // here.
  int calls = 0;
  bool OnMessage(std::string_view method, const std::string&) override {
    if (method != "callback") return false;
    ++calls;
    return true;
  }
};

// Throws for "callback" in place of answering, to show that one component's failure stays its own.
struct Thrower : Component {
  bool OnHostMessage(std::string_view method, const std::string&) override {
    if (method == "callback") throw std::runtime_error("handler broke");
    return false;
  }
};

class HostMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostMessages::Clear();
    // The system has to be in the scene before the first tick, since it is what empties the queue.
    scene.System<HostMessageSystem>();
    bridge = scene.CreateObject("Bridge");
    receiver = bridge->AddComponent<Receiver>();
  }
  // A test may end with messages still queued, as the flood test with kept messages does, and they
  // must not reach a later scene.
  void TearDown() override { HostMessages::Clear(); }

  Scene scene;
  SceneObject* bridge = nullptr;
  Receiver* receiver = nullptr;
};

// Receiver declines "again" and Echo declines the other two, yet no error is logged: one component
// taking a message is enough.
TEST_F(HostMessagesTest, DeliveredBetweenFramesToTheComponentsThatDeclareThem) {
  auto* other = bridge->AddComponent<Echo>();
  HostMessages::Post("Bridge", "OnShowVideoSuccessed", "1");
  HostMessages::Post("Bridge", "callback", "done");
  HostMessages::Post("Bridge", "again", "x");
  EXPECT_THAT(receiver->got, IsEmpty()) << "delivered before the frame";
  LogCapture log;
  scene.Tick(1.0f / 60);
  EXPECT_THAT(receiver->got, ElementsAre("success 1", "callback done"));
  EXPECT_THAT(other->got, ElementsAre("x"));
  EXPECT_THAT(log.Texts(LogChannel::Error), IsEmpty());
  EXPECT_EQ(HostMessages::Pending(), 0u);
}

TEST_F(HostMessagesTest, UndeliverableMessagesAreDroppedWithOneErrorLine) {
  SceneObject* parked = scene.CreateObject("Parked");
  parked->AddComponent<Receiver>();
  parked->SetActive(false);
  SceneObject* parent = scene.CreateObject("Parent");
  SceneObject* child = scene.CreateObject("Child", parent->transform());
  child->AddComponent<Receiver>();
  // The child itself stays active; only its parent is switched off. Delivery must therefore look
  // at the whole chain of parents.
  parent->SetActive(false);
  struct Case {
    const char* why;
    const char* object;
    const char* method;
  };
  const Case cases[] = {
      {"method nobody declares", "Bridge", "OnShowVideoFailed"},
      {"no such object", "Nobody", "callback"},
      {"inactive object", "Parked", "callback"},
      {"object under an inactive parent", "Child", "callback"},
      {"empty object name", "", "callback"},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the count of one error line from including earlier cases.
    LogCapture log;
    HostMessages::Post(c.object, c.method, "1");
    scene.Tick(1.0f / 60);
    const auto errors = log.Texts(LogChannel::Error);
    ASSERT_EQ(errors.size(), 1u) << c.why;
    EXPECT_THAT(errors[0], HasSubstr(c.method)) << c.why;
  }
  EXPECT_THAT(receiver->got, IsEmpty());
  EXPECT_THAT(child->GetComponent<Receiver>()->got, IsEmpty());
}

// Eight threads post 400 messages each, 3200 in all, and are joined before the single tick. The
// exact size check also relies on kMaxPending being at least that large, as plain callbacks over
// the cap are dropped.
TEST_F(HostMessagesTest, PostsFromManyThreadsArriveWholeAndInEachThreadsOrder) {
  constexpr int kThreads = 8, kEach = 400;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int n = 0; n < kEach; ++n)
        HostMessages::Post("Bridge", "callback", std::to_string(t) + ":" + std::to_string(n));
    });
  for (auto& t : threads) t.join();
  scene.Tick(1.0f / 60);
  ASSERT_EQ(receiver->got.size(), size_t(kThreads * kEach));
  std::vector<int> next(kThreads, 0);
  for (const std::string& line : receiver->got) {
    const auto colon = line.find(':');
    // "callback " is 9 characters long, so "callback 3:17" has its colon at 10 and yields thread 3
    // and number 17.
    const int thread = std::stoi(line.substr(9, colon - 9));
    // Threads may interleave freely, but within one thread the numbers must run 0, 1, 2 and so on;
    // a lost, doubled or swapped message breaks the run.
    EXPECT_EQ(std::stoi(line.substr(colon + 1)), next[size_t(thread)]++) << line;
  }
}

// Were a message posted by a handler delivered in the same frame, a handler that keeps posting to
// itself could hold that frame forever.
TEST_F(HostMessagesTest, AMessagePostedByAHandlerWaitsForTheNextFrame) {
  auto* echo = bridge->AddComponent<Echo>();
  HostMessages::Post("Bridge", "again", "first");
  scene.Tick(1.0f / 60);
  EXPECT_THAT(echo->got, ElementsAre("first"));
  scene.Tick(1.0f / 60);
  EXPECT_THAT(echo->got, ElementsAre("first", "second"));
}

TEST_F(HostMessagesTest, AFloodBeyondTheCapIsCountedNotKept) {
  for (size_t i = 0; i < HostMessages::kMaxPending + 10; ++i) HostMessages::Post("Bridge", "callback", "x");
  EXPECT_EQ(HostMessages::Pending(), HostMessages::kMaxPending);
  LogCapture log;
  scene.Tick(1.0f / 60);
  EXPECT_EQ(receiver->got.size(), HostMessages::kMaxPending);
  const auto errors = log.Texts(LogChannel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("10 dropped"));
}

TEST_F(HostMessagesTest, TheButtonsEntryIsNoHostEntry) {
  SceneObject* screen = scene.CreateObject("Screen");
  auto* wired = screen->AddComponent<Wired>();
  LogCapture log;
  HostMessages::Post("Screen", "callback", "x");
  scene.Tick(1.0f / 60);
  EXPECT_EQ(wired->calls, 0);
  const auto errors = log.Texts(LogChannel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("callback"));
  EXPECT_THAT(errors[0], HasSubstr("\"Screen\""));
}

// The queue receives kMaxPending + 100 callbacks and 2 kept messages, 102 over the cap. Callbacks
// 0 to 101 make way, so "callback 102" follows "early", although "early" is the oldest message of
// all.
TEST_F(HostMessagesTest, AFloodDropsTheOldestMessagesThatAreNotKept) {
  HostMessages::Keep("OnShowVideoSuccessed");
  HostMessages::Post("Bridge", "OnShowVideoSuccessed", "early");
  for (size_t i = 0; i < HostMessages::kMaxPending + 100; ++i)
    HostMessages::Post("Bridge", "callback", std::to_string(i));
  HostMessages::Post("Bridge", "OnShowVideoSuccessed", "late");
  LogCapture log;
  scene.Tick(1.0f / 60);
  ASSERT_EQ(receiver->got.size(), HostMessages::kMaxPending);
  EXPECT_EQ(receiver->got.front(), "success early");
  EXPECT_EQ(receiver->got[1], "callback 102") << "the oldest callbacks go first";
  EXPECT_EQ(receiver->got.back(), "success late");
  EXPECT_THAT(log.Texts(LogChannel::Error), ElementsAre(HasSubstr("102 dropped")));

  // Even kept messages stop at the hard limit.
  for (size_t i = 0; i < HostMessages::kMaxPendingKept + 5; ++i)
    HostMessages::Post("Bridge", "OnShowVideoSuccessed", "x");
  // The tick above emptied the queue, so this count comes from the kept messages alone; the 5
  // posts past the limit do not raise it.
  EXPECT_EQ(HostMessages::Pending(), HostMessages::kMaxPendingKept);
}

// The thrower is added between two receivers. Both must still get the message, so the exception
// has to be caught for each component and not around the whole delivery.
TEST_F(HostMessagesTest, AThrowingHandlerIsReportedAndTheOthersStillRun) {
  bridge->AddComponent<Thrower>();
  auto* second = bridge->AddComponent<Receiver>();
  LogCapture log;
  HostMessages::Post("Bridge", "callback", "ok");
  scene.Tick(1.0f / 60);
  EXPECT_THAT(receiver->got, ElementsAre("callback ok"));
  EXPECT_THAT(second->got, ElementsAre("callback ok"));
  const auto errors = log.Texts(LogChannel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("handler broke"));
}

}  // namespace
