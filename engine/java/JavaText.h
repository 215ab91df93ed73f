#pragma once
#include <string>
#include <string_view>

namespace pincut {

// Java strings are UTF-16; ours are UTF-8. JNI's own "UTF" functions speak
// modified UTF-8, which mangles characters outside the BMP and NUL, so texts
// cross the boundary as UTF-16. Malformed input (bad bytes, lone surrogates)
// becomes U+FFFD rather than an error: a host's text never breaks the game.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace pincut
