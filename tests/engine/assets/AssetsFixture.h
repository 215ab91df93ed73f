/*
 * Gives template and data asset tests a small world to load into: sample components, records and
 * assets, plus a fixture that points Resources at a temporary directory. A test writes JSON with
 * Write, loads it through the engine, then inspects the objects with Child and Get. Probe also
 * records what it could see while waking, and the sprite loader counts its calls. Those two logs
 * are shared by the whole process, so SetUp empties them before each test.
 */
#pragma once
// Test component types and a temporary asset root for the template tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace assets_test {
using namespace pincut;

enum class Mode { Slow, Fast };
}  // namespace assets_test

// Sits at global scope with qualified names, which is why the namespace is closed before it and
// reopened after.
PINCUT_ENUM_NAMES(assets_test::Mode, {int(assets_test::Mode::Slow), "Slow"}, {int(assets_test::Mode::Fast), "Fast"});

namespace assets_test {
using namespace pincut;

// A plain record, not a component; Probe nests it both as a single value and in a vector.
struct Throw {
  float speed = 1;
  vec3 direction{0, 1, 0};
  void Fields(FieldVisitor& v) {
    Field(v, "speed", speed);
    Field(v, "direction", direction);
  }
};

// An asset kind of our own, served by a loader the tests control.
struct FakeSprite : Asset {
  // The loader is registered under this constant and Kind returns the same one, so the two cannot
  // drift apart.
  static constexpr const char* kKind = "TestSprite";
  const char* Kind() const override { return kKind; }
};

// What components saw when they woke, in order.
inline std::vector<std::string>& Events() {
  // A static inside an inline function is one object for the whole program, even when several test
  // files include this header.
  static std::vector<std::string> events;
  return events;
}

struct Weight : Component {
  float mass = 1;
  void Fields(FieldVisitor& v) override { Field(v, "mass", mass); }
};

// Holds one field of every kind the reader knows.
struct Probe : Component {
  // Non-zero defaults such as count 3 and speed 0.5 let a test tell a field left out of the file
  // from one read as zero.
  bool flag = false;
  int32_t count = 3;
  int64_t big = 0;
  float speed = 0.5f;
  std::string text = "default";
  vec2 size{0};
  vec3 offset{0};
  Color tint{1, 1, 1, 1};
  Mode mode = Mode::Slow;
  Ref<SceneObject> target;
  Ref<Transform> anchor;
  Ref<Probe> peer;
  Ref<Weight> weight;
  std::vector<Ref<Probe>> peers;
  Throw throwData;
  std::vector<Throw> throws;
  std::vector<int32_t> numbers;
  std::shared_ptr<FakeSprite> sprite;
  std::shared_ptr<Template> spawn;

  // Seen in Awake.
  int peerCountAtAwake = -1;
  // Stays -1 until Awake runs, so 0 means that it woke without children.
  int childCountAtAwake = -1;
  bool peerInSceneAtAwake = false;
  vec3 positionAtAwake{0};

  // The results recorded in Awake are left out on purpose, so that a file cannot set them.
  void Fields(FieldVisitor& v) override {
    Field(v, "flag", flag);
    Field(v, "count", count);
    Field(v, "big", big);
    Field(v, "speed", speed);
    Field(v, "text", text);
    Field(v, "size", size);
    Field(v, "offset", offset);
    Field(v, "tint", tint);
    Field(v, "mode", mode);
    Field(v, "target", target);
    Field(v, "anchor", anchor);
    Field(v, "peer", peer);
    Field(v, "weight", weight);
    Field(v, "peers", peers);
    Field(v, "throwData", throwData);
    Field(v, "throws", throws);
    Field(v, "numbers", numbers);
    Field(v, "sprite", sprite);
    Field(v, "spawn", spawn);
  }
  // Takes a snapshot, because looking after loading would not show what was ready at this moment.
  // If the peer's file says count 7, a 7 here proves its fields were filled before this Awake,
  // while 3 would be the untouched default.
  void Awake() override {
    Events().push_back("Awake " + gameObject()->name);
    // -1 also stands for a peer reference that did not resolve.
    peerCountAtAwake = peer ? peer->count : -1;
    childCountAtAwake = transform()->childCount();
    peerInSceneAtAwake = peer && peer->gameObject()->scene() != nullptr;
    positionAtAwake = transform()->position();
  }
  void OnEnable() override { Events().push_back("OnEnable " + gameObject()->name); }
};

struct CatalogueItem {
  std::string name;
  int32_t price = 0;
  Mode mode = Mode::Slow;
  std::shared_ptr<FakeSprite> icon;
  void Fields(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "price", price);
    Field(v, "mode", mode);
    Field(v, "icon", icon);
  }
};

// A data asset: a plain record read from its own file.
struct Catalogue : Asset {
  static constexpr const char* kKind = "TestCatalogue";
  const char* Kind() const override { return kKind; }
  std::string title;
  std::vector<CatalogueItem> items;
  Ref<SceneObject> shop;  // declarable, but a data file has no objects to point at
  void Fields(FieldVisitor& v) {
    Field(v, "title", title);
    Field(v, "items", items);
    Field(v, "shop", shop);
  }
};

// Paths the fake sprite loader serves, and how often it was asked.
inline std::map<std::string, int>& SpriteLoads() {
  static std::map<std::string, int> loads;
  return loads;
}

// Every test gets an empty asset root of its own and a fresh active scene.
class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAssetsTypes();
    TypeRegistry::Register<Probe>("Probe");
    TypeRegistry::Register<Weight>("Weight");
    Resources::RegisterDataAsset<Catalogue>();
    AssetLoaders::Register(FakeSprite::kKind, [](const std::string& path) -> std::shared_ptr<Asset> {
      // True unless the path starts with "Balls/": "Balls/Red" is served, "Big/Balls/Red" is not.
      // Refused paths return before the counter, so they never appear in SpriteLoads.
      if (path.rfind("Balls/", 0) != 0) return nullptr;
      ++SpriteLoads()[path];
      auto s = std::make_shared<FakeSprite>();
      s->path = path;
      return s;
    });
    SpriteLoads().clear();
    Events().clear();
    // The process id keeps parallel test runs apart and the serial keeps tests within one process
    // apart: the second test of process 4242 uses pincut-assets-4242-2.
    static int serial = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("pincut-assets-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    std::filesystem::create_directories(root_);
    Resources::SetRoot(root_.string());
    scene_ = std::make_unique<Scene>();
  }
  void TearDown() override {
    // The scene goes first, so its components release their sprites and templates before the cache
    // is emptied.
    scene_.reset();
    // Tests reuse the same asset paths under different roots, so a leftover entry could answer for
    // another test's file.
    Resources::ClearCache();
    std::error_code ec;
    // The error_code overload does not throw on a filesystem error, so a failed cleanup does not
    // fail the test.
    std::filesystem::remove_all(root_, ec);
  }

  // Takes an asset path without extension: "Levels/A" becomes Levels/A.json under the root, with
  // missing folders created. The temporary stream closes at the end of its statement, so the file
  // can be read as soon as this returns.
  void Write(const std::string& path, const std::string& text) {
    const auto file = root_ / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  Scene& scene() { return *scene_; }
  static SceneObject* Child(SceneObject* o, const std::string& path) {
    Transform* t = o->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  // An empty path means the object itself. Null is returned both for a missing child and for a
  // missing component.
  template <class T>
  static T* Get(SceneObject* o, const std::string& path = "") {
    SceneObject* at = path.empty() ? o : Child(o, path);
    return at ? at->GetComponent<T>() : nullptr;
  }

  std::filesystem::path root_;
  std::unique_ptr<Scene> scene_;
};

}  // namespace assets_test
