/*
 * Parses floating-point text with std::from_chars, or with a hand-written scanner on libc++ below
 * 17. The scanner finds where the number ends, then strtof or strtod converts just that piece.
 * Results follow the from_chars form: a pointer past the text used and an error code.
 */
#include "engine/core/FloatChars.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

namespace pincut {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// True, with `p` past it, when [p, last) starts with `word` in any case.
bool Word(const char*& p, const char* last, const char* word) {
  // Works on a copy of p, so a failed match leaves the caller's position alone.
  const char* q = p;
  for (; *word; ++word, ++q)
    if (q == last || Lower(*q) != *word) return false;
  p = q;
  return true;
}

template <class T>
std::from_chars_result Fallback(const char* first, const char* last, T& value) {
  const char* p = first;
  // Only a minus is taken as a sign; "+1" finds no digits and is invalid.
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  if (Word(p, last, "inf")) {
    // The result may be ignored: "infinity" is used up whole, while "infin" stops after "inf".
    Word(p, last, "inity");
    value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return {p, std::errc()};
  }
  if (Word(p, last, "nan")) {
    // "nan(chars)": the parenthesis belongs to it only when it closes.
    if (const char* q = p; q != last && *q == '(') {
      for (++q; q != last && (IsDigit(*q) || (Lower(*q) >= 'a' && Lower(*q) <= 'z') || *q == '_');) ++q;
      if (q != last && *q == ')') p = q + 1;
    }
    value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
    return {p, std::errc()};
  }
  int digits = 0;
  for (; p != last && IsDigit(*p); ++p) ++digits;
  if (p != last && *p == '.')
    for (++p; p != last && IsDigit(*p); ++p) ++digits;
  // Digits on both sides of the point count together, so ".5" and "5." pass but "." and "-" don't.
  if (digits == 0) return {first, std::errc::invalid_argument};
  // An exponent counts only with digits after it ("1e" reads as 1).
  if (p != last && Lower(*p) == 'e') {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && IsDigit(*q)) {
      while (q != last && IsDigit(*q)) ++q;
      p = q;
    }
  }
  // strtof reads the same grammar from here on; the copy ends it where we did.
  const std::string text(first, p);
  // strtof sets errno on a range error but doesn't clear it on success, so an old ERANGE would be
  // mistaken for a new one.
  errno = 0;
  const T parsed =
      std::is_same_v<T, float> ? T(std::strtof(text.c_str(), nullptr)) : T(std::strtod(text.c_str(), nullptr));
  // The value stays untouched, yet the pointer is past the number: "1e999" is consumed whole.
  if (errno == ERANGE) return {p, std::errc::result_out_of_range};
  value = parsed;
  return {p, std::errc()};
}

}  // namespace

std::from_chars_result FloatFromCharsFallback(const char* first, const char* last, float& value) {
  return Fallback(first, last, value);
}

std::from_chars_result FloatFromCharsFallback(const char* first, const char* last, double& value) {
  return Fallback(first, last, value);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
  return FloatFromCharsFallback(first, last, value);
#else
  return std::from_chars(first, last, value);
#endif
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
  return FloatFromCharsFallback(first, last, value);
#else
  return std::from_chars(first, last, value);
#endif
}

}  // namespace pincut
