// Feeds arbitrary bytes to the template loader as one template (or scene) file
// and instantiates whatever loads. Nested templates resolve against a small
// root written at start-up, so nesting, overrides and cycles are reachable too.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace {
using namespace pincut;

enum class FuzzMode { Off, On, Auto };

// A plain struct with its own Fields, used by FuzzBody both as a single value and as list
// elements.
struct FuzzRecord {
  float weight = 1;
  std::vector<int32_t> ids;
  void Fields(FieldVisitor& v) {
    Field(v, "weight", weight);
    Field(v, "ids", ids);
  }
};

// Has fields of many kinds for the loader to fill from the input: numbers, text, vectors, an enum,
// references to objects and components, lists, nested records and a template.
struct FuzzBody : Component {
  bool isKinematic = false;
  int32_t layer = 0;
  int64_t stamp = 0;
  float mass = 1;
  std::string label;
  vec2 size{1};
  vec3 velocity{0};
  Color tint{1};
  FuzzMode mode = FuzzMode::Off;
  Ref<SceneObject> target;
  Ref<Transform> anchor;
  Ref<FuzzBody> link;
  std::vector<Ref<FuzzBody>> links;
  FuzzRecord record;
  std::vector<FuzzRecord> records;
  std::shared_ptr<Template> spawn;
  void Fields(FieldVisitor& v) override {
    Field(v, "isKinematic", isKinematic);
    Field(v, "layer", layer);
    Field(v, "stamp", stamp);
    Field(v, "mass", mass);
    Field(v, "label", label);
    Field(v, "size", size);
    Field(v, "velocity", velocity);
    Field(v, "tint", tint);
    Field(v, "mode", mode);
    Field(v, "target", target);
    Field(v, "anchor", anchor);
    Field(v, "link", link);
    Field(v, "links", links);
    Field(v, "record", record);
    Field(v, "records", records);
    Field(v, "spawn", spawn);
  }
  // Touches what it was given, as game code would.
  void Awake() override {
    // The input decides which references are set, so each is tested before use.
    if (link) link->mass += 1;
    for (auto& l : links)
      if (l) l->layer += 1;
    if (anchor) velocity += anchor->position();
  }
};

struct FuzzTag : Component {
  std::string text;
  void Fields(FieldVisitor& v) override { Field(v, "text", text); }
};

// The parent folders come first because ofstream does not create them.
void Write(const std::filesystem::path& file, const char* text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}
}  // namespace

PINCUT_ENUM_NAMES(FuzzMode, {int(FuzzMode::Off), "Off"}, {int(FuzzMode::On), "On"}, {int(FuzzMode::Auto), "Auto"});

// libFuzzer calls this once before the first input, so the types and the root are ready for each
// load.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterAssetsTypes();
  TypeRegistry::Register<FuzzBody>("FuzzBody");
  TypeRegistry::Register<FuzzTag>("FuzzTag");
  // The process id keeps fuzzers running side by side out of each other's folders.
  const auto root = std::filesystem::temp_directory_path() / ("pincut-fuzz-" + std::to_string(getpid()));
  Write(root / "Pieces/Ball.json", R"J({"name": "Ball", "components": [
      {"type": "FuzzBody", "mass": 2, "link": "@Hook", "anchor": "@Hook", "links": ["@", "@Hook#FuzzBody"]}],
    "children": [{"name": "Hook", "components": [{"type": "FuzzBody"}, {"type": "FuzzTag", "text": "hook"}]}]})J");
  // Nests Ball twice with different overrides: Left sets a field of the component on its Hook,
  // Right renames its Hook to Peg.
  Write(root / "Pieces/Pair.json", R"J({"children": [
      {"template": "Pieces/Ball", "name": "Left", "set": {"Hook#FuzzBody": {"target": "@Right"}}},
      {"template": "Pieces/Ball", "name": "Right", "set": {"Hook": {"name": "Peg"}}}]})J");
  // Names itself as its child, so an input that nests it reaches the cycle handling.
  Write(root / "Pieces/Loop.json", R"J({"children": [{"template": "Pieces/Loop"}]})J");
  Write(root / "Pieces/Spawner.json", R"J({"components": [{"type": "FuzzBody", "spawn": {"asset": "Pieces/Pair"}}]})J");
  Resources::SetRoot(root.string());
  // The atexit handler must be a lambda without captures, so the path is static. It is built
  // before the handler is registered, so it is still alive when the handler runs.
  static const std::filesystem::path fixtures = root;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(fixtures, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Scene scene;
  // A view without a copy: the bytes belong to the fuzzer and last only for this call.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::shared_ptr<Template> t = Resources::LoadFromText(text, "Fuzz");
  if (!t) return 0;
  if (t->isScene()) {
    Resources::LoadScene(t);
  } else {
    // The second copy goes under the first, moved and turned 90 degrees about y, to cover
    // placement with a parent; if the first came back null, it gets no parent.
    SceneObject* a = Resources::Instantiate(t);
    Resources::Instantiate(t, vec3(1, 2, 3), EulerToQuat(vec3(0, 90, 0)), a ? a->transform() : nullptr);
  }
  scene.Tick(0.02f);
  return 0;
}
