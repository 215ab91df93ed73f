#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/FloatChars.h"

using namespace pincut;

namespace {

// The browser build reads every float of the content and the scripts through the
// fallback: it must stop, fail and succeed exactly where the standard's does.
struct FloatCase {
  const char* text;
};

class FloatFallback : public ::testing::TestWithParam<FloatCase> {};

template <class T>
void ExpectFallbackAgrees(const std::string& text, const char* type) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  T expected = 12345, actual = 12345;
  const auto want = std::from_chars(first, last, expected);
  const auto got = FloatFromCharsFallback(first, last, actual);
  EXPECT_EQ(got.ec, want.ec) << type << " \"" << text << '"';
  EXPECT_EQ(got.ptr - first, want.ptr - first) << type << " \"" << text << '"';
  if (std::isnan(expected))
    EXPECT_TRUE(std::isnan(actual)) << type << " \"" << text << '"';
  else
    EXPECT_EQ(actual, expected) << type << " \"" << text << '"';
}

// Scripts read their world points as doubles (a slot far out on the x axis
// needs more than a float's digits), everything else as floats.
TEST_P(FloatFallback, AgreesWithTheStandardReader) {
  ExpectFallbackAgrees<float>(GetParam().text, "float");
  ExpectFallbackAgrees<double>(GetParam().text, "double");
}

INSTANTIATE_TEST_SUITE_P(Texts, FloatFallback,
                         ::testing::Values(
                             // plain numbers, fractions, exponents
                             FloatCase{"0"}, FloatCase{"-0"}, FloatCase{"1.5"}, FloatCase{"-9"}, FloatCase{".25"},
                             FloatCase{"4."}, FloatCase{"1e3"}, FloatCase{"2.5E-2"}, FloatCase{"7e+1"},
                             FloatCase{"0.1"}, FloatCase{"123456789"}, FloatCase{"3.4028234e38"}, FloatCase{"10758.4"},
                             FloatCase{"4999958.4"}, FloatCase{"1.7976931348623157e308"},
                             // where reading stops
                             FloatCase{"1e"}, FloatCase{"1e+"}, FloatCase{"2.5x"}, FloatCase{"1,5"}, FloatCase{"0x10"},
                             FloatCase{"1 2"}, FloatCase{"--1"}, FloatCase{"1.2.3"},
                             // refused outright
                             FloatCase{""}, FloatCase{"+1"}, FloatCase{" 1"}, FloatCase{"-"}, FloatCase{"."},
                             FloatCase{"e5"}, FloatCase{"x"}, FloatCase{"-.e1"},
                             // words
                             FloatCase{"inf"}, FloatCase{"-Infinity"}, FloatCase{"infin"}, FloatCase{"nan"},
                             FloatCase{"NaN(abc_1)"}, FloatCase{"nan(x"},
                             // out of range
                             FloatCase{"1e39"}, FloatCase{"-1e400"}, FloatCase{"1e-400"}));

TEST(FloatChars, ReadsOnlyTheGivenRangeNotUpToATerminator) {
  const std::string text = "1.25e2";
  float value = 0;
  // The range ends before the exponent: "1.25".
  const auto r = FloatFromCharsFallback(text.data(), text.data() + 4, value);
  EXPECT_EQ(r.ec, std::errc());
  EXPECT_EQ(r.ptr, text.data() + 4);
  EXPECT_EQ(value, 1.25f);
}

}  // namespace
