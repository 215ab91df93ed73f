#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

using namespace pincut;
using pincut::test::UiTestScene;

namespace {
// The debug panel's controls: a kind selector above a number field.
struct DebugPanel {
  Dropdown* dropdown;
  Text* caption;
  InputField* field;
  Text* fieldText;
};

DebugPanel MakePanel(UiTestScene& ui) {
  DebugPanel p;
  Image* box = ui.ImageAt("Dropdown", vec2(540, 1200), vec2(400, 100));
  p.caption = ui.Rect("Label", box->transform(), vec2(200, 50), vec2(400, 100))->gameObject()->AddComponent<Text>();
  p.dropdown = box->gameObject()->AddComponent<Dropdown>();
  p.dropdown->captionText = p.caption;
  p.dropdown->AddOptions({"Small", "Boss", "Reward"});

  Image* fieldBox = ui.ImageAt("InputField", vec2(540, 600), vec2(400, 100));
  p.fieldText =
      ui.Rect("Text", fieldBox->transform(), vec2(200, 50), vec2(400, 100))->gameObject()->AddComponent<Text>();
  p.field = fieldBox->gameObject()->AddComponent<InputField>();
  p.field->textComponent = p.fieldText;
  return p;
}
}  // namespace

TEST(Dropdown, ChoosingAnOptionFromTheOpenList) {
  UiTestScene ui;
  DebugPanel p = MakePanel(ui);
  std::vector<int> heard;
  p.dropdown->onValueChanged.AddListener([&](int v) { heard.push_back(v); });
  EXPECT_EQ(p.caption->text, "Small");

  ui.Click(vec2(540, 1200));
  ASSERT_TRUE(p.dropdown->isExpanded());
  // Items hang below the control, one control-height each: item 1 is the second row.
  ui.Click(vec2(540, 1150 - 100 - 50));
  EXPECT_EQ(p.dropdown->value(), 1);
  EXPECT_EQ(heard, std::vector<int>{1});
  EXPECT_EQ(p.caption->text, "Boss");
  EXPECT_FALSE(p.dropdown->isExpanded());

  // Choosing the same option again is no change.
  ui.Click(vec2(540, 1200));
  ui.Click(vec2(540, 1150 - 100 - 50));
  EXPECT_EQ(heard, std::vector<int>{1});

  // A press elsewhere closes the list and chooses nothing; it does not press what is there.
  ui.Click(vec2(540, 1200));
  ui.Click(vec2(540, 600));
  EXPECT_FALSE(p.dropdown->isExpanded());
  EXPECT_EQ(p.dropdown->value(), 1);

  p.dropdown->SetValue(7);  // out of range: the last option
  EXPECT_EQ(p.dropdown->value(), 2);
  EXPECT_EQ(heard, (std::vector<int>{1, 2}));

  // The scene may go away with the list open.
  ui.Click(vec2(540, 1200));
  EXPECT_TRUE(p.dropdown->isExpanded());
}

TEST(InputField, TypingGoesToTheFocusedFieldUntilTheEditEnds) {
  UiTestScene ui;
  DebugPanel p = MakePanel(ui);
  std::vector<std::string> ended;
  p.field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });

  ui.events->TypeText("9");  // nothing focused: nowhere to go
  EXPECT_EQ(p.field->text, "");

  ui.Click(vec2(540, 600));
  ASSERT_TRUE(p.field->isFocused());
  ui.events->TypeText("1");
  ui.events->TypeText("2\n\t3");  // control characters are dropped
  EXPECT_EQ(p.field->text, "123");
  ui.events->PressKey(UiKey::Backspace);
  EXPECT_EQ(p.field->text, "12");
  EXPECT_EQ(p.fieldText->text, "12");
  ui.events->PressKey(UiKey::Submit);
  EXPECT_FALSE(p.field->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"12"});

  // A press elsewhere also ends the edit.
  ui.Click(vec2(540, 600));
  ui.events->TypeText("5");
  ui.Click(vec2(100, 100));
  EXPECT_FALSE(p.field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"12", "125"}));

  // So does hiding the field.
  ui.Click(vec2(540, 600));
  p.field->gameObject()->SetActive(false);
  EXPECT_EQ(ended.size(), 3u);
  ui.events->TypeText("7");
  EXPECT_EQ(p.field->text, "125");
}

TEST(InputField, EditsWholeCodePointsAndKeepsToTheLimit) {
  UiTestScene ui;
  DebugPanel p = MakePanel(ui);
  p.field->characterLimit = 3;
  p.field->ActivateInputField();
  ui.events->TypeText("金币不足");
  EXPECT_EQ(p.field->text, "金币不");
  ui.events->PressKey(UiKey::Backspace);
  EXPECT_EQ(p.field->text, "金币");
  p.field->SetText("abcdef");
  EXPECT_EQ(p.field->text, "abc");
}

TEST(TextLayout, MeasuresWithFixedMetricsWithoutAFont) {
  TextStyle style;
  style.fontSize = 40;
  // Narrow characters take half an em, wide ones a full em.
  EXPECT_FLOAT_EQ(TextLayout::Layout("1234", style, vec2(0)).size.x, 80);
  EXPECT_FLOAT_EQ(TextLayout::Layout("金币不足", style, vec2(0)).size.x, 160);
  EXPECT_EQ(TextLayout::Layout("a\nb\n", style, vec2(0)).lineCount, 3);

  struct Row {
    const char* text;
    float width;
    int lines;
  } wraps[] = {
      {"aaaa bbbb", 200, 1},         // fits: 9 x 20 = 180
      {"aaaa bbbb", 120, 2},         // breaks at the space
      {"aaaaaaaaaa", 100, 2},        // a word longer than the line breaks inside it
      {"金币不足金币不足", 170, 2},  // between any two wide characters
      {"ab   ", 40, 1},              // trailing spaces hang past the edge
  };
  for (const Row& r : wraps) {
    const TextLayoutResult result = TextLayout::Layout(r.text, style, vec2(r.width, 500));
    EXPECT_EQ(result.lineCount, r.lines) << r.text;
    EXPECT_LE(result.size.x, r.width) << r.text;
  }
}

TEST(TextLayout, AlignsInsideTheRect) {
  TextStyle style;
  style.fontSize = 40;
  const vec2 rect(400, 200);
  struct Row {
    TextAnchor anchor;
    float left;  // of the first glyph
    float top;   // of the line box
  } rows[] = {
      {TextAnchor::UpperLeft, 0, 200},
      {TextAnchor::MiddleCenter, 180, 100 + 24},  // two 20-wide glyphs, one 48-high line
      {TextAnchor::LowerRight, 360, 48},
  };
  for (const Row& r : rows) {
    style.alignment = r.anchor;
    const TextLayoutResult result = TextLayout::Layout("12", style, rect);
    ASSERT_EQ(result.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(result.glyphs[0].min.x, r.left) << int(r.anchor);
    // Glyph boxes reach from the descent to an em above it, inside the line box.
    EXPECT_LE(result.glyphs[0].max.y, r.top + 1e-3f) << int(r.anchor);
    EXPECT_GE(result.glyphs[0].min.y, r.top - 48 - 1e-3f) << int(r.anchor);
  }
}

TEST(Utf8, MalformedBytesReadAsReplacementCharacters) {
  struct Row {
    std::string bytes;
    std::u32string decoded;
  } rows[] = {
      {"a\xC3\xA9", U"a\u00E9"},
      {"\xE9\x87\x91", U"\u91D1"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xC3", U"\uFFFD"},                      // cut short at the end
      {"\xE9\x87z", U"\uFFFD\uFFFDz"},          // cut short in the middle
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xFF", U"\uFFFD"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Utf8::Decode(r.bytes), r.decoded);
    EXPECT_EQ(Utf8::Length(r.bytes), r.decoded.size());
  }
  std::string text = "a\xE9\x87\x91";
  Utf8::PopBack(text);
  EXPECT_EQ(text, "a");
  std::string broken = "ab\xE9\x87";
  Utf8::PopBack(broken);  // one malformed byte at a time
  EXPECT_EQ(broken, "ab\xE9");
}
