/*
 * Drives the vibrator through its tuning panel and compares, as exact strings, the calls that
 * reach the host double. Each test wires a component to the fixture's field and button, acts on
 * it, then reads HostCalls(), which also empties the record. The plugin handle is static and
 * outlives a single component, so the tests depend on the double's availability being restored
 * between them.
 */
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/audio/VelaVibrator.h"
#include "tests/game/platform/HostFixture.h"

using namespace pincut;
using pincut::testing::HostTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// The vibrator with its tuning panel, made as a scene would hold them.
class VibratorTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    field = scene->CreateObject("ShakeInput")->AddComponent<InputField>();
    ok = scene->CreateObject("OK")->AddComponent<Button>();
  }
  // Puts the plugin back even when a test fails midway; otherwise later tests would stop at their
  // plugin assertion.
  void TearDown() override {
    JavaClass("com.game.util.VelaAndroidVibrator").CallStatic("unavailable", 0);
    HostTest::TearDown();
  }

  InputField* field = nullptr;
  Button* ok = nullptr;
};

// The scene object keeps the component alive after the local shared pointer goes, so the returned
// raw pointer must not outlive it.
VelaVibrator* Wire(SceneObject* o, Button* ok, InputField* field) {
  // Fields are set before the component wakes, as the content loader does.
  auto v = std::make_shared<VelaVibrator>();
  v->okBtn = ok;
  v->shakeInputField = field;
  o->AddComponent(v);
  return v.get();
}

TEST_F(VibratorTest, TheDurationStartsAtTenAndTheOkButtonAppliesTheTypedNumber) {
  VelaVibrator* v = Wire(scene->CreateObject("VelaVibrator"), ok, field);
  EXPECT_EQ(VelaVibrator::Instance.get(), v);
  ASSERT_TRUE(VelaVibrator::plugin);
  // Drops calls recorded while wiring, so the next comparison sees only the vibration.
  HostCalls();
  v->VibrateForGivenDuration();
  EXPECT_THAT(HostCalls(), ElementsAre("VibrateForGivenDuration(10)"));
  field->SetText("25");
  ok->Press();
  v->VibrateForGivenDuration();
  EXPECT_THAT(HostCalls(), ElementsAre("VibrateForGivenDuration(25)"));
}

TEST_F(VibratorTest, OnlyAWholeNumberChangesTheDuration) {
  VelaVibrator* v = Wire(scene->CreateObject("VelaVibrator"), ok, field);
  // The rows share one component and their order matters: "+7" sets 7, and each rejected text
  // after it, including 99999999999, which overflows int32_t, must leave that 7 standing.
  const std::pair<const char*, int32_t> cases[] = {
      {"25", 25},
      {" 30 ", 30},
      {"-4", -4},
      {"+7", 7},
      {"abc", 7},
      {"", 7},
      {"1.5", 7},
      {"12a", 7},
      {"+-3", 7},
      {"99999999999", 7},
      {"2147483647", 2147483647},
  };
  for (auto [typed, expected] : cases) {
    field->SetText(typed);
    v->OnClikOKBTN();
    EXPECT_EQ(v->shakeValue, expected) << '"' << typed << '"';
  }
}

TEST_F(VibratorTest, PatternsAndStopReachThePlugin) {
  VelaVibrator* v = Wire(scene->CreateObject("VelaVibrator"), ok, field);
  HostCalls();
  v->VibrateCustom();
  // 1 << 40 is 1099511627776, too big for 32 bits, so a narrowed element would show; -2 must pass
  // through unchanged.
  v->CustomVibrate({1, -2, int64_t(1) << 40});
  v->StopVibrate();
  EXPECT_THAT(HostCalls(),
              ElementsAre("CustomVibrate([0,5,10,5])", "CustomVibrate([1,-2,1099511627776])", "StopVibrate()"));
}

TEST_F(VibratorTest, WithoutThePluginEveryVibrationIsANoOp) {
  // This first component loads the plugin, giving the second one a stale handle to clear.
  Wire(scene->CreateObject("VelaVibrator"), ok, field);
  ASSERT_TRUE(VelaVibrator::plugin);
  JavaClass("com.game.util.VelaAndroidVibrator").CallStatic("unavailable", 1);
  // Capture starts before the second wiring because the errors are logged during it.
  LogCapture log;
  VelaVibrator* v = Wire(scene->CreateObject("VelaVibrator"), ok, field);
  EXPECT_FALSE(VelaVibrator::plugin) << "an earlier plugin kept";
  EXPECT_TRUE(log.Contains(LogChannel::Error, "vibration plugin unavailable: ")) << "a phone build without its plugin is broken";
  EXPECT_TRUE(log.Contains(LogChannel::Error, "vibrator plugin unavailable"));
  HostCalls();
  EXPECT_NO_THROW({
    v->VibrateCustom();
    v->CustomVibrate({1});
    v->VibrateForGivenDuration();
    v->StopVibrate();
  });
  EXPECT_THAT(HostCalls(), IsEmpty());
}

}  // namespace
