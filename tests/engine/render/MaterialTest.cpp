/*
 * Checks how materials are copied for a renderer, cloned, and read from JSON files in a content
 * folder. The renderer tests build materials in memory and follow the change from a shared
 * material to the renderer's own copy. The ContentFolder tests write files under a temporary root,
 * point the process-wide ContentPath at it and load by a relative path without extension. Loads
 * that fail must return null and leave an error in the log, which a LogCapture picks up for each
 * case.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Asset.h"
#include "engine/core/ContentPath.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"

using namespace pincut;
namespace fs = std::filesystem;

namespace {

std::shared_ptr<Material> Named(const std::string& name, Color color) {
  auto m = std::make_shared<Material>();
  m->name = name;
  m->color = color;
  return m;
}

// A content folder of its own, with the files a test writes into it.
struct ContentFolder : ::testing::Test {
  fs::path root;
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name keep test processes that run at the same time out of each other's
    // folders.
    root = fs::temp_directory_path() / ("pincut-render-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(root);
    // Writing a file through ofstream does not create its directory, so both folders must exist
    // before Write is called.
    fs::create_directories(root / "Materials");
    fs::create_directories(root / "Textures");
    ContentPath::SetRoot(root.string());
    // AssetLoaders::Load finds its loader by kind, so the render types have to be registered
    // before a test uses it.
    RegisterRenderTypes();
  }
  void TearDown() override {
    // The root outlives the test, so it is turned away from this folder before the folder is
    // deleted.
    ContentPath::SetRoot("");
    fs::remove_all(root);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next load.
  void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }
};

}  // namespace

TEST(MeshRendererMaterial, ReadingTheMaterialGivesTheRenderersOwnNamedCopy) {
  Scene scene;
  auto gold = Named("Pin_Gold", Color(1, 0.8f, 0.2f, 1));
  auto* a = scene.CreateObject("A")->AddComponent<MeshRenderer>();
  auto* b = scene.CreateObject("B")->AddComponent<MeshRenderer>();
  // Both renderers hold the same object, so a change made through one without a copy would show in
  // the other.
  a->materials = {gold};
  b->materials = {gold};

  Material* own = a->material();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->name, "Pin_Gold (Instance)");
  EXPECT_NE(own, gold.get());
  EXPECT_EQ(own->color, gold->color);
  EXPECT_EQ(a->material(), own);        // made once, then the same copy
  EXPECT_EQ(a->sharedMaterial(), own);  // and it has taken the shared one's place

  own->color = Color(0, 0, 1, 1);
  EXPECT_EQ(gold->color, Color(1, 0.8f, 0.2f, 1));
  EXPECT_EQ(gold->name, "Pin_Gold");
  // Checked before b->material() is called, since that call puts a copy in the shared one's place
  // for b too.
  EXPECT_EQ(b->sharedMaterial(), gold.get());
  EXPECT_EQ(b->material()->name, "Pin_Gold (Instance)");
  EXPECT_NE(b->material(), own);

  // A new shared material gives a new copy the next time.
  a->SetSharedMaterials({Named("Pin_White", Color(1))});
  EXPECT_EQ(a->material()->name, "Pin_White (Instance)");
}

TEST(MeshRendererMaterial, ARendererWithoutMaterialStillGivesOne) {
  Scene scene;
  auto* r = scene.CreateObject("A")->AddComponent<MeshRenderer>();
  ASSERT_NE(r->material(), nullptr);
  EXPECT_EQ(r->material()->name, "Default-Material (Instance)");
  // A list with a null entry must act like an empty list. The default copy fills that entry
  // instead of being appended, so the size stays 1.
  r->materials = {nullptr};
  EXPECT_EQ(r->material()->name, "Default-Material (Instance)");
  EXPECT_EQ(r->sharedMaterials().size(), 1u);
}

TEST(MaterialAsset, CloneCopiesEverythingButNameAndFile) {
  auto m = Named("Ball", Color(0.2f, 0.4f, 0.6f, 1));
  m->path = "Materials/Ball";
  m->shininess = 80;
  m->stripeBands = {{0.1f, 0.2f}};
  m->texture = Texture::Solid(2, 2, 0xFF0000FFu);
  // The clone gets no path because it does not stand for the file. Its texture is compared by
  // pointer: both materials share one texture and no pixels are copied.
  auto copy = m->Clone("Ball 2");
  EXPECT_EQ(copy->name, "Ball 2");
  EXPECT_TRUE(copy->path.empty());
  EXPECT_EQ(copy->color, m->color);
  EXPECT_EQ(copy->shininess, 80);
  EXPECT_EQ(copy->stripeBands, m->stripeBands);
  EXPECT_EQ(copy->texture, m->texture);
}

TEST_F(ContentFolder, MaterialFileIsReadOnceWithItsTexture) {
  // Two rows of two RGBA pixels, red and green over blue and half-transparent white; the stride
  // passed below is 2 * 4 = 8 bytes.
  const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  ASSERT_NE(stbi_write_png((root / "Textures/Check.png").c_str(), 2, 2, 4, pixels, 8), 0);
  Write("Materials/Pin_Red.json", R"({
    "color": [1, 1, 1], "shininess": 60, "specular": 0.6,
    "stripeColor": [0.85, 0.1, 0.1, 1], "stripeBands": [[0.70, 0.73], [0.76, 0.79]],
    "texture": {"asset": "Textures/Check"}, "unlit": false
  })");
  auto asset = AssetLoaders::Load(Material::kKind, "Materials/Pin_Red");
  auto m = std::dynamic_pointer_cast<Material>(asset);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->name, "Pin_Red");  // named after its file
  EXPECT_EQ(m->path, "Materials/Pin_Red");
  // The file gives three numbers, so alpha is filled in as 1.
  EXPECT_EQ(m->color, Color(1, 1, 1, 1));
  EXPECT_EQ(m->shininess, 60);
  ASSERT_EQ(m->stripeBands.size(), 2u);
  EXPECT_EQ(m->stripeBands[1], vec2(0.76f, 0.79f));
  ASSERT_TRUE(m->texture);
  EXPECT_EQ(m->texture->width, 2);
  EXPECT_EQ(m->texture->height, 2);
  ASSERT_EQ(m->texture->pixels.size(), 16u);
  EXPECT_EQ(m->texture->pixels[4 * 1 + 1], 255);  // top right is green
  // Byte 15 is the last pixel's alpha. It also settles the row order: with the rows swapped, the
  // green pixel would be there with alpha 255.
  EXPECT_EQ(m->texture->pixels[4 * 3 + 3], 128);  // alpha kept
  // Compares pointers: a second load by the same path returns the object already made.
  EXPECT_EQ(AssetLoaders::Load(Material::kKind, "Materials/Pin_Red"), asset);

  // A name in the file takes precedence over the file's own name.
  Write("Materials/Renamed.json", R"({"name": "Pin_Gold"})");
  EXPECT_EQ(Material::Load("Materials/Renamed")->name, "Pin_Gold");
}

TEST_F(ContentFolder, BadMaterialFilesAreReportedWithWhereAndWhat) {
  struct Case {
    const char* file;
    const char* text;  // null: no file at all
    const char* expect;
  };
  const Case cases[] = {
      {"Missing", nullptr, "no such file"},
      {"Garbage", "{\"color\": [1, 1", "not valid JSON"},
      {"List", "[1, 2]", "expected an object"},
      {"Typo", R"({"colour": [1, 1, 1]})", "/colour: no such property"},
      {"ShortColor", R"({"color": [1, 1]})", "/color: expected a colour"},
      {"WordColor", R"({"color": "red"})", "/color: expected a colour"},
      {"TextShine", R"({"shininess": "high"})", "/shininess: expected a number"},
      {"Bands", R"({"stripeBands": [[0.1, 0.2, 0.3]]})", "/stripeBands: expected a list of [from, to] pairs"},
      {"NoTexture", R"({"texture": "Textures/Nothing"})", "/texture: no texture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (c.text) Write(std::string("Materials/") + c.file + ".json", c.text);
    // A new capture for each case, so that an error from an earlier file cannot satisfy this one.
    LogCapture log;
    EXPECT_EQ(Material::Load(std::string("Materials/") + c.file), nullptr);
    const auto errors = log.Texts(LogChannel::Error);
    // Stops the test here if nothing was logged, because back() on an empty list is undefined.
    ASSERT_FALSE(errors.empty());
    // A case may log more than one error, for instance about a texture first; the last must name
    // the material file and the fault.
    EXPECT_NE(errors.back().find(c.file), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find(c.expect), std::string::npos) << errors.back();
  }
}

TEST_F(ContentFolder, ContentPathsCannotLeaveTheContentFolder) {
  // This file exists, so the roundabout spellings of its path below must be refused for their form
  // and not because nothing is there.
  Write("Materials/Fine.json", "{}");
  // Placed beside the root so that "../pincut-outside" names a real file. TearDown deletes the
  // root alone, so the test removes this one itself.
  std::ofstream(root.parent_path() / "pincut-outside.json") << "{}";
  for (const char* path :
       {"../pincut-outside", "/etc/passwd", "Materials/../Materials/Fine", "Materials//Fine", "Materials\\Fine", ""}) {
    SCOPED_TRACE(path);
    LogCapture log;
    EXPECT_EQ(Material::Load(path), nullptr);
    EXPECT_EQ(Texture::Load(path), nullptr);
    // One error from each of the two loads.
    EXPECT_EQ(log.Texts(LogChannel::Error).size(), 2u);
  }
  fs::remove(root.parent_path() / "pincut-outside.json");
  // The plain path still loads, which shows that the file was good and the refusals left nothing
  // behind that blocks it.
  EXPECT_TRUE(Material::Load("Materials/Fine"));
}
