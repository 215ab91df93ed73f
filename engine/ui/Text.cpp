/*
 * Turns a label's string and settings into placed glyphs or a size: each request takes the
 * translated text, packs the settings into a TextStyle and runs TextLayout afresh, so nothing is
 * cached here.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"

namespace pincut {
namespace {
// Shared by all labels; null shows their text unchanged.
Text::Translator g_translator = nullptr;
}  // namespace

void Text::SetTranslator(Translator translator) { g_translator = translator; }

std::string Text::shownText() const { return g_translator ? g_translator(text) : text; }

void Text::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  Field(v, "text", text);
  Field(v, "fontSize", fontSize);
  Field(v, "alignment", alignment);
  Field(v, "font", font);
  Field(v, "lineSpacing", lineSpacing);
  Field(v, "wrap", wrap);
}

TextStyle Text::Style() const {
  TextStyle s;
  // Borrowed: the style must not outlive the label's hold on the font.
  s.font = font.get();
  s.fontSize = float(fontSize);
  s.lineSpacing = lineSpacing;
  s.alignment = alignment;
  s.wrap = wrap;
  return s;
}

TextLayoutResult Text::Layout() const {
  const RectTransform* rt = rectTransform();
  return TextLayout::Layout(shownText(), Style(), rt ? rt->rectSize() : vec2(0));
}

vec2 Text::preferredSize() const {
  TextStyle s = Style();
  // The rect passed below has zero width, so wrapping would break lines against that.
  s.wrap = false;
  return TextLayout::Layout(shownText(), s, vec2(0)).size;
}

}  // namespace pincut
