#pragma once
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace pincut {

// A text label. Without a font it lays out with fixed metrics (see
// TextLayout), which is enough for rects and alignment in headless runs.
class Text : public Graphic {
 public:
  // Labels do not take presses unless asked: a label over a neighbouring
  // button must not steal its presses (a label on a button still hits the
  // button through its parent).
  Text() { raycastTarget = false; }

  std::string text;
  int32_t fontSize = 40;
  TextAnchor alignment = TextAnchor::UpperLeft;
  std::shared_ptr<Font> font;
  float lineSpacing = 1;
  // Break lines at the rect's width (otherwise lines run past it).
  bool wrap = true;

  void Fields(FieldVisitor& v) override;

  // Glyphs placed in the rect (rect-local units, origin bottom-left), of the
  // text as shown.
  TextLayoutResult Layout() const;
  // The size the text as shown takes on one line per paragraph.
  vec2 preferredSize() const;

  // What the player reads: `text` through the translator, if one is set.
  // The game keeps writing its texts in its own language; the translator
  // gives them in the player's (and returns the text itself when it has none).
  using Translator = std::string (*)(const std::string& text);
  static void SetTranslator(Translator translator);
  std::string shownText() const;

 private:
  TextStyle Style() const;
};

}  // namespace pincut
