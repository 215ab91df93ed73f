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

  // Glyphs placed in the rect (rect-local units, origin bottom-left).
  TextLayoutResult Layout() const;
  // The size the text takes on one line per paragraph.
  vec2 preferredSize() const;

 private:
  TextStyle Style() const;
};

}  // namespace pincut
