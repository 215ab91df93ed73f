/*
 * Writes RGB images to PNG files and reads them back with stb_image, so that size, channel count
 * and pixel bytes are checked by an independent decoder. A second test checks that WriteRgbPng
 * returns false for a missing directory, a zero width and a null pixel pointer.
 */
#include "engine/platform/PngFile.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <vector>

namespace pincut {
namespace {

// Every byte comes back, at sizes whose rows are not a multiple of four bytes
// and for noise that deflate cannot squeeze as well as flat colour.
TEST(PngFile, WritesEveryPixelAsItWasGiven) {
  struct Case {
    int width, height;
    bool noise;
  };
  const Case cases[] = {{1, 1, false}, {3, 7, true}, {541, 13, true}, {540, 960, false}};
  std::mt19937 random(17);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    std::vector<uint8_t> rgb(size_t(c.width) * c.height * 3);
    // The flat cases step by 40 every 1000 pixels, wrapping at 256: pixels 0 to 999 are 0, pixels
    // 1000 to 1999 are 40.
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = c.noise ? uint8_t(random()) : uint8_t(i / 3 / 1000 * 40);
    const std::string file =
        (std::filesystem::temp_directory_path() / ("pincut-png-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(WriteRgbPng(file, c.width, c.height, rgb.data()));
    int w = 0, h = 0, n = 0;
    unsigned char* back = stbi_load(file.c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(back);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    // stbi_load reports the channels stored in the file, not the 3 requested, so an alpha channel
    // written by mistake would show here.
    EXPECT_EQ(n, 3);
    EXPECT_EQ(std::vector<uint8_t>(back, back + rgb.size()), rgb);
    stbi_image_free(back);
    std::filesystem::remove(file);
  }
}

TEST(PngFile, RefusesNoPixelsAndAnUnwritablePlace) {
  const uint8_t pixel[3] = {1, 2, 3};
  EXPECT_FALSE(WriteRgbPng("/nonexistent-dir/x.png", 1, 1, pixel));
  EXPECT_FALSE(WriteRgbPng("/tmp/pincut-never.png", 0, 1, pixel));
  EXPECT_FALSE(WriteRgbPng("/tmp/pincut-never.png", 1, 1, nullptr));
  EXPECT_FALSE(std::filesystem::exists("/tmp/pincut-never.png"));
}

}  // namespace
}  // namespace pincut
