/*
 * Splits text into paragraphs, wraps each into character ranges, then places a quad for each
 * character that is not a space. Lines are collected before any glyph is placed, because the
 * vertical start depends on the height of them all. Wrapping, line widths and the pen all measure
 * with Advance, so they agree with each other. The y axis points up, so later lines have lower
 * baselines.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace pincut {
namespace {
constexpr float kNarrowEm = 0.5f;
constexpr float kLineEm = 1.2f;
constexpr float kAscentEm = 0.9f;
constexpr float kDescentEm = 0.25f;

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

struct Line {
  size_t start, end;  // [start, end) of the paragraph
};

float Width(const std::u32string& p, size_t start, size_t end, const TextStyle& s) {
  // Trailing spaces hang past the edge: they neither wrap nor shift alignment.
  while (end > start && IsSpace(p[end - 1])) --end;
  float w = 0;
  for (size_t i = start; i < end; ++i) w += TextLayout::Advance(s.font, p[i], s.fontSize);
  return w;
}

// Appends ranges that cover the paragraph without gaps. An empty paragraph still yields one empty
// line, so blank lines take up height.
void Wrap(const std::u32string& p, const TextStyle& s, float maxWidth, std::vector<Line>& out) {
  size_t lineStart = 0;
  size_t lastBreak = std::u32string::npos;
  float width = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const char32_t c = p[i];
    const float advance = TextLayout::Advance(s.font, c, s.fontSize);
    // The first character of a line is accepted however narrow the rect is, so each line makes
    // progress. The small tolerance keeps text that exactly fits from breaking through rounding.
    if (s.wrap && i > lineStart && !IsSpace(c) && width + advance > maxWidth + 1e-3f) {
      size_t next = i;
      if (Utf8::IsWide(c)) lastBreak = i;  // a wide character may always start a line
      // With no break on this line, next stays at i and the word is cut there.
      if (lastBreak != std::u32string::npos && lastBreak > lineStart) next = lastBreak;
      out.push_back({lineStart, next});
      lineStart = next;
      lastBreak = std::u32string::npos;
      width = 0;
      // Characters after the break move down and are measured again. At size 40 without a font and
      // width 100, "ab cdef" overflows at "e" (120); the break after the space gives "ab " and the
      // new line starts with "cd", 40 wide.
      for (size_t k = lineStart; k < i; ++k) width += TextLayout::Advance(s.font, p[k], s.fontSize);
    }
    width += advance;
    if (IsSpace(c) || Utf8::IsWide(c)) lastBreak = i + 1;
  }
  out.push_back({lineStart, p.size()});
}

float Ascent(const TextStyle& s) {
  if (s.font) return s.font->ascent * (s.fontSize / s.font->size);
  return kAscentEm * s.fontSize;
}
}  // namespace

float TextLayout::Advance(const Font* font, char32_t c, float fontSize) {
  if (font) {
    const float scale = fontSize / font->size;
    // Font metrics are for font->size, hence the scale. A missing character takes the room of '?',
    // or the fixed metrics if that is missing too.
    if (const Glyph* g = font->Find(c)) return g->advance * scale;
    if (const Glyph* q = font->Find('?')) return q->advance * scale;
  }
  if (c == '\t') return 4 * kNarrowEm * fontSize;
  return (Utf8::IsWide(c) ? 1.0f : kNarrowEm) * fontSize;
}

float TextLayout::LineHeight(const Font* font, float fontSize, float lineSpacing) {
  const float base = font ? font->lineHeight * (fontSize / font->size) : kLineEm * fontSize;
  return base * lineSpacing;
}

TextLayoutResult TextLayout::Layout(std::string_view utf8, const TextStyle& style, vec2 rectSize) {
  TextLayoutResult result;
  TextStyle s = style;
  // Written as a negation so that NaN is turned away as well; the result then has no lines.
  if (!(s.fontSize > 0)) return result;
  // Otherwise a rect without width would put nearly every character on its own line.
  if (rectSize.x <= 0) s.wrap = false;

  const std::u32string all = Utf8::Decode(utf8);
  // Starting with one paragraph makes empty text one line high, and "a\n" two. Dropping '\r' makes
  // CRLF a single break.
  std::vector<std::u32string> paragraphs(1);
  for (char32_t c : all) {
    if (c == '\n')
      paragraphs.emplace_back();
    else if (c != '\r')
      paragraphs.back().push_back(c);
  }

  struct Placed {
    // Points into paragraphs, which must not change once lines are collected.
    const std::u32string* paragraph;
    Line line;
    float width;
  };
  std::vector<Placed> lines;
  for (const auto& p : paragraphs) {
    std::vector<Line> wrapped;
    Wrap(p, s, rectSize.x, wrapped);
    for (const Line& l : wrapped) lines.push_back({&p, l, Width(p, l.start, l.end, s)});
  }

  const float lineHeight = LineHeight(s.font, s.fontSize, s.lineSpacing);
  const float height = lineHeight * float(lines.size());
  float widest = 0;
  for (const auto& l : lines) widest = std::max(widest, l.width);
  result.lineCount = int(lines.size());
  result.size = vec2(widest, height);

  // Relies on TextAnchor's order, three columns to a row: MiddleRight is 5, so column 2 and row 1.
  const int column = int(s.alignment) % 3;
  const int row = int(s.alignment) / 3;
  // Top edge of the text block. For a rect 100 high and a block of 48 it is 100, 74 or 48.
  const float top = row == 0 ? rectSize.y : row == 1 ? (rectSize.y + height) * 0.5f : height;
  const float ascent = Ascent(s);
  const float scale = s.font ? s.fontSize / s.font->size : 1.0f;

  for (size_t k = 0; k < lines.size(); ++k) {
    const auto& l = lines[k];
    float pen = column == 0 ? 0 : column == 1 ? (rectSize.x - l.width) * 0.5f : rectSize.x - l.width;
    const float baseline = top - float(k) * lineHeight - ascent;
    for (size_t i = l.line.start; i < l.line.end; ++i) {
      const char32_t c = (*l.paragraph)[i];
      const float advance = Advance(s.font, c, s.fontSize);
      if (!IsSpace(c)) {
        GlyphQuad q;
        q.code = c;
        // Unlike Advance, this does not fall back to '?': the quad keeps a null glyph.
        q.glyph = s.font ? s.font->Find(c) : nullptr;
        if (q.glyph) {
          q.min.x = pen + q.glyph->offset.x * scale;
          // The glyph's offset leads to its top-left corner, so the quad extends down from there.
          q.max.y = baseline + q.glyph->offset.y * scale;
          q.max.x = q.min.x + q.glyph->rect.z * scale;
          q.min.y = q.max.y - q.glyph->rect.w * scale;
        } else {
          q.min = vec2(pen, baseline - kDescentEm * s.fontSize);
          q.max = vec2(pen + advance, baseline + (1 - kDescentEm) * s.fontSize);
        }
        result.glyphs.push_back(q);
      }
      pen += advance;
    }
  }
  return result;
}

}  // namespace pincut
