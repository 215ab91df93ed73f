/*
 * Pins down the text format of input scripts without playing any of them. ScriptedInput::Parse is
 * given a text and a file name and returns a ScriptParseResult: on success the script holds the
 * events, on failure it holds none and error and errorLine say where the text broke. One long text
 * covers the accepted forms field by field, a table covers the refused ones, and LoadFile is tried
 * on paths that cannot be read.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/ScriptedInput.h"

using namespace pincut;

TEST(ScriptParser, ReadsEveryKindOfLine) {
  const char* text =
      "# a tap, a cut and a press\n"
      "1 down 100 200\n"
      "1 move 120.5 -30      # below the screen is fine\n"
      "2 up 99999 1e4\n"
      "\t\n"
      "3 touch 0 began 10 10\n"
      "4 touch 1 moved 11 12\n"
      "5 touch 2 stationary 1 1\n"
      "6 touch 3 ended 1 1\n"
      "7 touch 3 canceled 1 1\n"
      "8 key escape\n"
      "9 swipe -5 3 5 3.5 12\n"
      "10 press Canvas/LevelDone/Next Btn (1)   \n"
      "2 down 0 0\n";  // out of order: sorted in after the other lines of frame 2
  const ScriptParseResult r = ScriptedInput::Parse(text, "play.txt");
  ASSERT_TRUE(r.ok()) << r.error;
  const auto& e = r.script.events;
  // Fourteen lines less one comment and one tab-only line leave 12 events. The ASSERT ends the
  // test here if that fails, before the indexing below can run past the end.
  ASSERT_EQ(e.size(), 12u);
  EXPECT_EQ(r.script.fileName, "play.txt");

  EXPECT_EQ(e[0].action, ScriptAction::Down);
  EXPECT_EQ(e[0].from, glm::dvec2(100, 200));
  EXPECT_EQ(e[0].line, 2);
  EXPECT_EQ(e[1].action, ScriptAction::Move);
  EXPECT_EQ(e[1].from, glm::dvec2(120.5f, -30));
  EXPECT_EQ(e[2].action, ScriptAction::Up);
  EXPECT_EQ(e[2].from, glm::dvec2(99999, 1e4f));
  EXPECT_EQ(e[3].action, ScriptAction::Down);  // the late "2 down"
  EXPECT_EQ(e[3].frame, 2);
  EXPECT_EQ(e[3].line, 14);

  const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended,
                               TouchPhase::Canceled};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(e[size_t(4 + i)].action, ScriptAction::Touch);
    EXPECT_EQ(e[size_t(4 + i)].phase, phases[i]);
  }
  EXPECT_EQ(e[5].fingerId, 1);
  EXPECT_EQ(e[5].from, glm::dvec2(11, 12));

  EXPECT_EQ(e[9].action, ScriptAction::Key);
  EXPECT_EQ(e[9].key, KeyCode::Escape);
  EXPECT_EQ(e[10].action, ScriptAction::Swipe);
  EXPECT_EQ(e[10].from, glm::dvec2(-5, 3));
  EXPECT_EQ(e[10].to, glm::dvec2(5, 3.5f));
  EXPECT_EQ(e[10].frames, 12);
  // A world point far out on the x axis keeps the digits a float would lose.
  const ScriptParseResult far = ScriptedInput::Parse("1 swipe 4999958.4 0 4999955.6 0 4\n", "far.txt");
  ASSERT_TRUE(far.ok()) << far.error;
  // Near five million, neighbouring floats are 0.5 apart, so 4999958.4 would become 4999958.5 and
  // miss by 0.1, far more than the 1e-6 allowed.
  EXPECT_NEAR(far.script.events[0].from.x - 4999950, 8.4, 1e-6);
  EXPECT_EQ(e[11].action, ScriptAction::Press);
  // The name runs to the end of the line with its inner spaces kept, while the blanks after it are
  // cut off.
  EXPECT_EQ(e[11].name, "Canvas/LevelDone/Next Btn (1)");
  EXPECT_EQ(e[11].frame, 10);
}

// Each row is parsed alone and must fail as a whole: even rows whose first line is good end with
// no events. 1e39 fits a double but is beyond float's range of about 3.4e38, and is refused as not
// finite.
TEST(ScriptParser, AMalformedLineIsAnErrorNamingFileAndLineAndNothingIsKept) {
  struct Row {
    const char* text;
    int line;
    const char* mentions;
  } rows[] = {
      {"1 jump 3 4", 1, "unknown event \"jump\""},
      {"0 down 1 2", 1, "\"0\" is not a frame number"},
      {"-3 down 1 2", 1, "is not a frame number"},
      {"x down 1 2", 1, "is not a frame number"},
      {"1.5 down 1 2", 1, "is not a frame number"},
      {"1", 1, "expected an event"},
      {"1 down 1", 1, "expected \"FRAME down X Y\""},
      {"1 up 1 2 3", 1, "expected \"FRAME up X Y\""},
      {"1 move a 2", 1, "\"a\" is not a number"},
      {"1 down 1,5 2", 1, "\"1,5\" is not a number"},
      {"1 down nan 2", 1, "not a finite number"},
      {"1 down 2 inf", 1, "not a finite number"},
      {"1 swipe 1e39 0 1 1 4", 1, "not a finite number"},
      {"1 touch -1 began 0 0", 1, "is not a finger id"},
      {"1 touch 0 pressed 0 0", 1, "\"pressed\" is not a touch phase"},
      {"1 touch 0 began 0", 1, "expected \"FRAME touch"},
      {"1 key enter", 1, "\"enter\" is not a key"},
      {"1 key", 1, "expected \"FRAME key escape\""},
      {"1 swipe 0 0 1 1 0", 1, "is not a swipe length"},
      {"1 swipe 0 0 1 1 2.5", 1, "is not a swipe length"},
      {"1 swipe 0 0 1 1", 1, "expected \"FRAME swipe X1 Y1 X2 Y2 FRAMES\""},
      // A key's release and a swipe's steps come frames later: such a frame would wrap.
      {"9223372036854775807 key escape", 1, "too late a frame"},
      {"9223372036854775807 swipe 0 0 1 1 5", 1, "too late a frame"},
      {"1000000000000001 down 1 2", 1, "too late a frame"},
      {"9223372036854775808 down 1 2", 1, "is not a frame number"},
      {"1 press", 1, "expected \"FRAME press NAME\""},
      {"1 press    # the name is missing", 1, "expected \"FRAME press NAME\""},
      {"1 down 1 2\n\n# fine so far\n2 up 1 x", 4, "\"x\" is not a number"},
      {"1 down 1 2\r\n2 up 1 2\r\n3 frob", 3, "unknown event \"frob\""},
      {"\xEF\xBB\xBF"
       "1 down 1 2\n2 down",
       2, "expected \"FRAME down X Y\""},  // a byte order mark is not a line
  };
  for (const Row& r : rows) {
    const ScriptParseResult result = ScriptedInput::Parse(r.text, "cut.txt");
    EXPECT_FALSE(result.ok()) << r.text;
    EXPECT_EQ(result.errorLine, r.line) << r.text;
    const std::string prefix = "cut.txt:" + std::to_string(r.line) + ": ";
    // With a start position of 0, rfind can match only at the very beginning, so this tests that
    // the message starts with file and line.
    EXPECT_EQ(result.error.rfind(prefix, 0), 0u) << result.error;
    EXPECT_NE(result.error.find(r.mentions), std::string::npos) << result.error;
    EXPECT_TRUE(result.script.events.empty()) << r.text;
  }
}

TEST(ScriptParser, AnUnreadableFileIsAnError) {
  const std::string dir = testing::TempDir();
  // Directories are tried beside a missing path because on some systems opening one succeeds and
  // only reading it fails.
  for (const std::string& path : {std::string("/nonexistent/dir/script.txt"), dir, std::string("/")}) {
    const ScriptParseResult r = ScriptedInput::LoadFile(path);
    EXPECT_FALSE(r.ok()) << path;
    EXPECT_NE(r.error.find(path + ": cannot read"), std::string::npos) << r.error;
  }
}
