/*
 * Tests how sprites, fonts and text metrics come out of JSON and PNG files on disk, and what is
 * logged when a file is rejected. The fixture gives each test a fresh content folder and points
 * ContentPath at it; a test writes its files there and then loads them by a path without
 * extension. The content root and the sprite and font caches are static state that outlives a
 * test, so the fixture resets them before and after. Loads that must fail are checked through the
 * captured error log as well as the null result.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "UiTestScene.h"
#include "engine/core/ContentPath.h"
#include "engine/core/FieldNames.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

using namespace pincut;
namespace fs = std::filesystem;

namespace {

// A content folder of its own, with an atlas whose PNG header says 256 x 128.
class UiAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart. Tests within one process
    // share the name, hence the removal before the folder is built.
    root_ = fs::temp_directory_path() / ("pincut-ui-assets-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "UI");
    ContentPath::SetRoot(root_.string());
    // Tests reuse paths with different contents: "UI/Coin" is 64 x 32 in one and 8 x 8 in another,
    // so a cached sprite would answer for the wrong file.
    Sprite::ClearCache();
    Font::ClearCache();
    WritePng("UI/Atlas.png", 256, 128);
  }
  // Runs even when an ASSERT ended the test early, so the folder and the changed root do not
  // outlive it.
  void TearDown() override {
    ContentPath::SetRoot("");
    Sprite::ClearCache();
    Font::ClearCache();
    fs::remove_all(root_);
  }
  // The path includes the extension and its folder must exist already; SetUp makes only "UI". The
  // temporary stream closes at the end of the statement, so the file is complete on return.
  void Write(const std::string& path, const std::string& text) {
    std::ofstream(root_ / path, std::ios::binary) << text;
  }
  // Writes just the signature and the start of the header chunk, with no checksum or pixels:
  // enough for code that reads the size, not for decoding the image.
  void WritePng(const std::string& path, uint32_t w, uint32_t h) {
    std::string bytes = "\x89PNG\r\n\x1A\n";
    // The explicit length is needed because a string built from the bare literal would end at its
    // first zero byte.
    bytes += std::string("\0\0\0\x0D", 4) + "IHDR";
    // PNG stores sizes with the high byte first: 256 becomes 0, 0, 1, 0.
    for (uint32_t v : {w, h})
      for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(char((v >> shift) & 0xFF));
    bytes += std::string("\x08\x06\0\0\0", 5);
    Write(path, bytes);
  }
  fs::path root_;
};

}  // namespace

TEST_F(UiAssets, SpritesAreRectanglesOfAnAtlasOrWholeImages) {
  Write("UI/Coin.sprite.json", R"({"texture": "UI/Atlas", "rect": [10, 20, 64, 32], "border": [4, 4, 4, 4]})");
  auto coin = Sprite::Load("UI/Coin");
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->texture, "UI/Atlas");
  EXPECT_EQ(coin->textureSize, vec2(256, 128));
  EXPECT_EQ(coin->rect, vec4(10, 20, 64, 32));
  EXPECT_EQ(coin->nativeSize(), vec2(64, 32));
  // Compares the shared pointers, so it holds only if both loads return the same object.
  EXPECT_EQ(Sprite::Load("UI/Coin"), coin);  // loaded once

  // No UI/Atlas.sprite.json exists here, so the path falls to the PNG itself.
  auto whole = Sprite::Load("UI/Atlas");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->nativeSize(), vec2(256, 128));

  // Native size sets the rect, stretched axes included.
  pincut::test::UiTestScene ui;
  Image* image = ui.ImageAt("Icon", vec2(540, 960), vec2(10, 10));
  image->sprite = coin;
  image->SetNativeSize();
  EXPECT_EQ(image->rectTransform()->rectSize(), vec2(64, 32));
  // The anchors now span the parent on x and still meet on y, so the second call covers one
  // stretched and one fixed axis.
  image->rectTransform()->anchorMin = vec2(0, 0);
  image->rectTransform()->anchorMax = vec2(1, 0);
  image->SetNativeSize();
  EXPECT_EQ(image->rectTransform()->rectSize(), vec2(64, 32));
}

TEST_F(UiAssets, BadSpritesAreReportedWithTheFileAndThePlace) {
  // Tiny has a valid signature and fails on its zero width; Fake has the right extension and fails
  // on its first bytes.
  WritePng("UI/Tiny.png", 0, 4);
  Write("UI/Fake.png", "GIF89a not a png at all");
  // Each row breaks one rule. For example, a rect at 200 that is 64 wide ends at 264, past the 256
  // of the atlas, and borders of 5 and 5 need 10 of a sprite 8 wide.
  struct Row {
    const char* name;
    const char* json;  // null: write nothing
    const char* path;
    // Text the error must contain: the place of the bad field in the JSON, a phrase, or the path
    // asked for.
    const char* mentions;
  } rows[] = {
      {"invalid JSON", "{\"texture\": ", "UI/Bad", "not valid JSON"},
      {"no texture", R"({"rect": [0, 0, 1, 1]})", "UI/Bad", "/texture"},
      {"texture missing", R"({"texture": "UI/Nope"})", "UI/Bad", "/texture"},
      {"texture not a PNG", R"({"texture": "UI/Fake"})", "UI/Bad", "not a PNG"},
      {"texture of size 0", R"({"texture": "UI/Tiny"})", "UI/Bad", "out of range"},
      {"texture outside the content", R"({"texture": "../secret"})", "UI/Bad", "not a content path"},
      {"rect past the atlas", R"({"texture": "UI/Atlas", "rect": [200, 0, 64, 32]})", "UI/Bad", "/rect"},
      {"rect of the wrong shape", R"({"texture": "UI/Atlas", "rect": [0, 0, 64]})", "UI/Bad", "/rect"},
      {"border wider than the sprite", R"({"texture": "UI/Atlas", "rect": [0, 0, 8, 8], "border": [5, 0, 5, 0]})",
       "UI/Bad", "/border"},
      {"unknown field", R"({"texture": "UI/Atlas", "pivot": [0, 0]})", "UI/Bad", "/pivot"},
      {"nothing there", nullptr, "UI/Missing", "UI/Missing"},
      {"path leaving the content", nullptr, "../UI/Atlas", "not a content path"},
  };
  for (const Row& r : rows) {
    // Most rows overwrite the same UI/Bad file, so nothing remembered from the row before may
    // answer.
    Sprite::ClearCache();
    if (r.json) Write(std::string(r.path) + ".sprite.json", r.json);
    LogCapture log;
    EXPECT_FALSE(Sprite::Load(r.path)) << r.name;
    const auto errors = log.Texts(LogChannel::Error);
    // Exactly one error: a failure must be neither silent nor reported twice. The ASSERT also
    // guards the indexing below.
    ASSERT_EQ(errors.size(), 1u) << r.name;
    EXPECT_NE(errors[0].find(r.mentions), std::string::npos) << r.name << ": " << errors[0];
    if (r.json) {
      EXPECT_NE(errors[0].find("Bad.sprite.json"), std::string::npos) << r.name << ": " << errors[0];
    }
  }
}

// The atlas's size is read once for all its sprites; a cleared cache reads it again.
TEST_F(UiAssets, SpritesOfOneAtlasShareItsSizeUntilTheCacheIsCleared) {
  Write("UI/A.sprite.json", R"({"texture": "UI/Atlas", "rect": [0, 0, 8, 8]})");
  Write("UI/B.sprite.json", R"({"texture": "UI/Atlas", "rect": [8, 0, 8, 8]})");
  ASSERT_TRUE(Sprite::Load("UI/A"));
  // Changes the file after A has loaded, so a second read of the header for B would show up as 512
  // x 64.
  WritePng("UI/Atlas.png", 512, 64);
  auto b = Sprite::Load("UI/B");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->textureSize, vec2(256, 128)) << "one atlas, one size within a cache's life";
  Sprite::ClearCache();
  b = Sprite::Load("UI/B");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->textureSize, vec2(512, 64));
}

// The baker's distance-field mark travels with the font; a mark that is not a
// positive number leaves a plain coverage atlas.
TEST_F(UiAssets, AFontKnowsWhetherItsAtlasHoldsDistances) {
  const struct {
    // Pasted as it stands after the glyph list, so a mark brings its own leading comma and an
    // empty one leaves the field out.
    const char* mark;
    float scale;
  } rows[] = {{"", 0},
              {R"(, "distanceField": {"distanceScale": 24})", 24},
              {R"(, "distanceField": {"distanceScale": 0})", 0},
              {R"(, "distanceField": {"distanceScale": -3})", 0},
              {R"(, "distanceField": {"distanceScale": "24"})", 0},
              {R"(, "distanceField": 24)", 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.mark);
    // Every row loads the same path; without this the first row's font would come back each time.
    Font::ClearCache();
    Write("UI/Df.font.json", std::string(R"({"texture": "UI/Atlas", "size": 32, "lineHeight": 40, "ascent": 30,)") +
                                 R"( "glyphs": [])" + r.mark + "}");
    auto font = Font::Load("UI/Df");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->distanceScale, r.scale);
  }
}

TEST_F(UiAssets, TextMeasuresWithTheFontsGlyphMetrics) {
  Write("UI/Main.font.json", R"({"texture": "UI/Atlas", "size": 32, "lineHeight": 40, "ascent": 30, "glyphs": [
      {"code": 65, "rect": [0, 0, 16, 24], "offset": [1, 24], "advance": 18},
      {"code": 63, "rect": [16, 0, 12, 24], "offset": [0, 24], "advance": 14},
      {"code": 37329, "rect": [32, 0, 30, 30], "offset": [1, 27], "advance": 32}]})");
  auto font = Font::Load("UI/Main");
  ASSERT_TRUE(font);
  EXPECT_TRUE(font->Find(U'金'));

  pincut::test::UiTestScene ui;
  auto* text = ui.Rect("Label", nullptr, vec2(540, 960), vec2(1000, 200))->gameObject()->AddComponent<Text>();
  text->font = font;
  text->fontSize = 64;  // twice the baked size
  text->text = "AA金";
  // 64 over the baked 32 doubles the metrics: each A advances 36, the wide character 64, and the
  // line is 80 high.
  EXPECT_EQ(text->preferredSize(), vec2(2 * 36 + 64, 80));
  text->text = "AzA";  // no 'z' in the atlas: it takes the room of '?'
  EXPECT_EQ(text->preferredSize().x, 36 + 28 + 36);
  const TextLayoutResult layout = text->Layout();
  ASSERT_EQ(layout.glyphs.size(), 3u);
  // A missing character keeps its entry in the layout with a null glyph, so code walking the
  // glyphs has to check for it.
  EXPECT_EQ(layout.glyphs[1].glyph, nullptr);
  EXPECT_FLOAT_EQ(layout.glyphs[0].min.x, 2);              // offset 1, doubled
  // The baseline is at 200 - 2 * 30 = 140, and the glyph's top is 2 * 24 above it, at 188.
  EXPECT_FLOAT_EQ(layout.glyphs[0].max.y, 200 - 60 + 48);  // baseline below the top by the ascent

  // The second glyph ends at 250 + 16 = 266, past the atlas. One bad glyph rejects the whole font,
  // and the error gives its index, counted from 0.
  Write("UI/Broken.font.json", R"({"texture": "UI/Atlas", "size": 32, "lineHeight": 40, "ascent": 30, "glyphs": [
      {"code": 65, "rect": [0, 0, 16, 24], "offset": [1, 24], "advance": 18},
      {"code": 66, "rect": [250, 0, 16, 24], "offset": [1, 24], "advance": 18}]})");
  LogCapture log;
  EXPECT_FALSE(Font::Load("UI/Broken"));
  ASSERT_EQ(log.Texts(LogChannel::Error).size(), 1u);
  EXPECT_NE(log.Texts(LogChannel::Error)[0].find("/glyphs/1/rect"), std::string::npos);
}

TEST_F(UiAssets, ContentCanNameEveryUiTypeAndAsset) {
  RegisterUiTypes();
  // The second call is deliberate: registering again must leave the types usable.
  RegisterUiTypes();
  // This list is kept by hand; a new UI type is checked only once its name is added.
  for (const char* name : {"Canvas", "RectTransform", "RectMask", "Image", "Text", "Button", "Scrollbar", "ScrollRect",
                           "Dropdown", "InputField"}) {
    const ComponentType* type = TypeRegistry::Find(name);
    ASSERT_TRUE(type && type->create) << name;
    auto component = type->create();
    const std::vector<std::string> names = FieldNames(*component);
    // The set drops repeats, so it is smaller than the list if a component gives a field name
    // twice.
    const std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size()) << name << " lists a field twice";
  }
  Write("UI/Coin.sprite.json", R"({"texture": "UI/Atlas", "rect": [0, 0, 8, 8]})");
  auto asset = AssetLoaders::Load(Sprite::kKind, "UI/Coin");
  // The loader found by kind returns a general asset pointer; the cast proves that a Sprite is
  // behind it.
  ASSERT_TRUE(std::dynamic_pointer_cast<Sprite>(asset));
  EXPECT_EQ(asset->path, "UI/Coin");
}
