/*
 * Checks the baked font and sprites against what the game needs from them, and the alpha
 * premultiplication on single pixels. For the font, the game's sources and content are scanned for
 * quoted non-ASCII characters, and each one found must have a glyph. Sprites are loaded by name
 * and their rects and slicing borders compared with the size of their texture. The caches are
 * cleared first in both atlas tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/ContentPath.h"
#include "engine/platform/TextureCache.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Utf8.h"

using namespace pincut;

namespace {

std::u32string Decode(const std::string& s) { return Utf8::Decode(s); }

// Goes through the tree line by line with a small quote scanner, not a parser. The quote state
// starts afresh on each line, so text still open at a line's end adds nothing.
void CollectQuoted(const std::filesystem::path& root, std::set<char32_t>& out) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".json")) continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      bool inside = false;
      std::string current;
      for (size_t i = 0; i < line.size(); ++i) {
        if (inside && line[i] == '\\') {
          // Skips the escaped character as well, so that an escaped quote does not end the string.
          ++i;
        } else if (line[i] == '"') {
          // Decoding waits for the closing quote because the scan goes byte by byte, and a UTF-8
          // character is complete only once its bytes are together.
          if (inside)
            for (char32_t c : Decode(current))
              if (c >= 0x80) out.insert(c);
          inside = !inside;
          // Emptied at both opening and closing quotes, so each string is decoded by itself.
          current.clear();
        } else if (inside) {
          current += line[i];
        }
      }
    }
  }
}

// Every non-ASCII character inside double quotes in the game's sources and
// content: the texts the player can be shown.
std::set<char32_t> QuotedTextsOfTheGame() {
  std::set<char32_t> out;
  for (const char* dir : {"game", "assets"}) {
    const std::filesystem::path root = std::filesystem::path(PINCUT_SOURCE_DIR) / dir;
    // A folder that does not exist is passed over; the directory iterator would throw on it.
    if (std::filesystem::is_directory(root)) CollectQuoted(root, out);
  }
  return out;
}

TEST(BakedAtlas, TheTextFontHasEveryGlyphTheGameShows) {
  Font::ClearCache();
  auto font = Font::Load("Fonts/Text");
  ASSERT_TRUE(font) << "baked into " << ContentPath::BakedRoot();
  // Space to tilde, the printable ASCII range. The scan leaves these out, as it keeps only
  // characters from 0x80 up.
  for (char32_t c = 32; c < 127; ++c) EXPECT_TRUE(font->Find(c)) << "ASCII " << int(c);
  std::set<char32_t> needed = QuotedTextsOfTheGame();
  // These are needed whether or not the scan comes across them.
  for (const char* text : {"关卡", "奖励关卡", "金币不足", "关闭banner", "展示banner"})
    for (char32_t c : Decode(text)) needed.insert(c);
  for (char32_t c : needed) EXPECT_TRUE(font->Find(c)) << "U+" << std::hex << uint32_t(c);
  // Every glyph with a picture lies inside the atlas.
  for (const auto& [code, g] : font->glyphs) {
    // x and y are the rect's corner, z and w its width and height, so each sum is the far edge.
    EXPECT_LE(g.rect.x + g.rect.z, font->textureSize.x);
    EXPECT_LE(g.rect.y + g.rect.w, font->textureSize.y);
  }
}

TEST(BakedAtlas, TheScreenPicturesLoadAndSliceWithinThemselves) {
  Sprite::ClearCache();
  for (const char* name : {"Sprites/Coin",
                           "Sprites/Button/Green",
                           "Sprites/Button/RoundBlue",
                           "Sprites/Panel/Window",
                           "Sprites/Icon/Settings",
                           "Sprites/Icon/Restart",
                           "Sprites/Switch/SoundOn",
                           "Sprites/Switch/SoundOff",
                           "Sprites/Switch/VibrateOn",
                           "Sprites/Switch/VibrateOff",
                           "Sprites/Icon/Key",
                           "Sprites/Icon/LuckyBox",
                           "Sprites/Icon/Store",
                           "Sprites/Icon/Play",
                           "Sprites/Icon/Close",
                           "Sprites/Icon/Dot",
                           "Sprites/Icon/Lock",
                           "Sprites/Frame/Highlight",
                           "Sprites/Marker/Lit",
                           "Sprites/Marker/Unlit",
                           "Sprites/Icon/Hand"}) {
    auto s = Sprite::Load(name);
    ASSERT_TRUE(s) << name;
    EXPECT_GT(s->rect.z, 0) << name;
    EXPECT_LE(s->rect.x + s->rect.z, s->textureSize.x) << name;
    EXPECT_LE(s->rect.y + s->rect.w, s->textureSize.y) << name;
    // The borders on the two sides must leave something between them: in a picture 100 wide,
    // borders of 40 and 40 leave 20 to stretch.
    EXPECT_LT(s->border.x + s->border.z, s->rect.z) << name << ": the middle of a sliced picture stretches";
    EXPECT_LT(s->border.y + s->border.w, s->rect.w) << name;
  }
}

// Each colour becomes colour * alpha / 255, rounded, and alpha stays. In the last case 100 * 128 /
// 255 = 50.2 gives 50 and 50 * 128 / 255 = 25.1 gives 25.
TEST(TextureCache, PremultipliesByAlpha) {
  struct Case {
    unsigned char in[4];
    unsigned char out[4];
  } cases[] = {
      {{255, 255, 255, 255}, {255, 255, 255, 255}},
      {{255, 128, 0, 0}, {0, 0, 0, 0}},  // a transparent pixel adds nothing when filtered
      {{255, 100, 50, 128}, {128, 50, 25, 128}},
  };
  for (auto& c : cases) {
    // Worked on as a copy, since the call changes the pixels in place; its second argument counts
    // pixels, not bytes.
    unsigned char px[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
    TextureCache::Premultiply(px, 1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(px[k], c.out[k]);
  }
}

}  // namespace
