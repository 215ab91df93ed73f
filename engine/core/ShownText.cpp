/*
 * Rewrites text in one pass over its bytes, escaping some and copying the rest.
 */
#include "engine/core/ShownText.h"

namespace pincut {

std::string ShownText(std::string_view text) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes would otherwise be negative and pass for control bytes.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      out += "\\\\";
    } else if (byte < 0x20 || byte == 0x7f) {
      out += "\\x";
      // High nibble first: byte 0x1b gives "1", then "b".
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;  // UTF-8 continuation and lead bytes are printable text
    }
  }
  return out;
}

}  // namespace pincut
