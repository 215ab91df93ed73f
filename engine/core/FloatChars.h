#pragma once
#include <charconv>

namespace pincut {

// std::from_chars for a float: the standard's own where the C++ library has it;
// the browser build's library (libc++ before 17) has only the integer ones, and
// takes the fallback below. Both refuse what from_chars refuses (a leading '+'
// or space, hex digits) and neither reads the locale.
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);

// The fallback, built everywhere so that it is tested against the standard's.
std::from_chars_result FloatFromCharsFallback(const char* first, const char* last, float& value);
std::from_chars_result FloatFromCharsFallback(const char* first, const char* last, double& value);

}  // namespace pincut
