/*
 * Converts between UTF-8 and code points. DecodeOne does all the decoding: Decode, Length and
 * PopBack step by the byte count it reports, so they agree on where characters begin, even in
 * malformed text. Append does the encoding, and Encode calls it per code point.
 */
#include "engine/ui/Utf8.h"

namespace pincut {
namespace {
constexpr char32_t kReplacement = 0xFFFD;

// One code point starting at text[i]; `length` is how many bytes it took (one
// for a malformed byte, which then reads as U+FFFD).
char32_t DecodeOne(std::string_view text, size_t i, size_t& length) {
  const unsigned char b0 = static_cast<unsigned char>(text[i]);
  // Stays 1 on each failing return, so callers always move on and look at the following bytes by
  // themselves: a lone E4 B8 gives two U+FFFD.
  length = 1;
  if (b0 < 0x80) return b0;
  size_t extra;
  char32_t cp;
  // The smallest value that needs this many bytes. C0 80 would decode to 0, below 0x80, and is
  // refused as overlong.
  char32_t minimum;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, minimum = 0x10000;
  } else {
    return kReplacement;
  }
  // Checked before the loop, which reads up to text[i + extra].
  if (i + extra >= text.size()) return kReplacement;
  for (size_t k = 1; k <= extra; ++k) {
    const unsigned char b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return kReplacement;
    // Each following byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  length = extra + 1;
  return cp;
}
}  // namespace

std::u32string Utf8::Decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t length = 0;
  for (size_t i = 0; i < text.size(); i += length) out.push_back(DecodeOne(text, i, length));
  return out;
}

void Utf8::Append(std::string& out, char32_t c) {
  // Surrogates and values past the Unicode range are written as U+FFFD, so Append does not produce
  // sequences that DecodeOne refuses.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    out.push_back(char(c));
  } else if (c < 0x800) {
    // U+00E9 becomes C3 A9: the top bits 3 go into the lead byte and the low six bits, 0x29, into
    // the next.
    out.push_back(char(0xC0 | (c >> 6)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(char(0xE0 | (c >> 12)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (c >> 18)));
    out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  }
}

std::string Utf8::Encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) Append(out, c);
  return out;
}

size_t Utf8::Length(std::string_view text) {
  size_t count = 0;
  size_t length = 0;
  for (size_t i = 0; i < text.size(); i += length, ++count) DecodeOne(text, i, length);
  return count;
}

// Walks from the front so that the cut falls where Decode sees the last character start. Empty
// text stays empty, and a malformed last byte goes alone.
void Utf8::PopBack(std::string& text) {
  size_t last = 0;
  size_t length = 0;
  for (size_t i = 0; i < text.size(); i += length) {
    last = i;
    DecodeOne(text, i, length);
  }
  text.resize(last);
}

bool Utf8::IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace pincut
