// Instantiating a level-sized template: 200 objects, two components each,
// references between them, most of them copies of a nested template.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace {
using namespace pincut;

// Times Resources::Instantiate on a template generated for the run. WriteContent writes two JSON
// templates into a temporary directory, and BM_Instantiate200 registers the component types they
// name, points Resources there and loads the level once. Each iteration then builds one copy under
// the timer and destroys it with the timer paused. The two component types give the copy plain
// values, vectors, a string, single references and a list of references to fill in. The Resources
// root is shared state, so the old one is put back at the end.
struct BenchBody : Component {
  float mass = 1;
  vec3 velocity{0};
  Ref<BenchBody> link;
  void Fields(FieldVisitor& v) override {
    Field(v, "mass", mass);
    Field(v, "velocity", velocity);
    Field(v, "link", link);
  }
};

struct BenchMarker : Component {
  std::string label;
  Color tint{1};
  std::vector<Ref<Transform>> points;
  void Fields(FieldVisitor& v) override {
    Field(v, "label", label);
    Field(v, "tint", tint);
    Field(v, "points", points);
  }
};

// Writes the templates to a fresh directory and points Resources at it.
std::filesystem::path WriteContent() {
  // The process id keeps two runs at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("pincut-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "Bench");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before anything loads it.
  std::ofstream(dir / "Bench/Item.json") << R"J({"components": [
    {"type": "BenchBody", "mass": 2, "velocity": [0, 1, 0], "link": "@Tip"},
    {"type": "BenchMarker", "label": "item", "tint": [1, 0.5, 0.5, 1], "points": ["@", "@Tip"]}],
    "children": [{"name": "Tip", "position": [0, 1, 0], "components": [{"type": "BenchBody"}]}]})J";
  // Root + 66 nested items of 2 objects + 67 plain objects = 200 objects.
  std::string level = R"J({"name": "Level", "components": [{"type": "BenchMarker", "points": [)J";
  for (int i = 0; i < 66; ++i) level += std::string(i ? "," : "") + "\"@Item " + std::to_string(i) + "/Tip\"";
  level += R"J(]}], "children": [)J";
  // The overrides link the items in a ring: Item 0 points to Item 1, and Item 65 to (65 + 1) % 66
  // = Item 0. Each entry can end in a comma because the plain objects follow.
  for (int i = 0; i < 66; ++i) {
    level += "{\"template\": \"Bench/Item\", \"name\": \"Item " + std::to_string(i) + "\", \"position\": [" +
             std::to_string(i) + ", 0, 0], \"set\": {\"#BenchBody\": {\"link\": \"@Item " +
             std::to_string((i + 1) % 66) + "\"}}},";
  }
  // There is one more plain object than there are items, so the modulo sends the link of Plain 66
  // back to Item 0.
  for (int i = 0; i < 67; ++i) {
    level += std::string(i ? "," : "") + "{\"name\": \"Plain " + std::to_string(i) +
             "\", \"euler\": [0, 0, 30], \"components\": [{\"type\": \"BenchBody\", \"link\": \"@Item " +
             std::to_string(i % 66) + "\"}, {\"type\": \"BenchMarker\", \"points\": [\"@Plain " + std::to_string(i) +
             "\"]}]}";
  }
  level += "]}";
  std::ofstream(dir / "Bench/Level200.json") << level;
  return dir;
}

void BM_Instantiate200(benchmark::State& state) {
  RegisterAssetsTypes();
  TypeRegistry::Register<BenchBody>("BenchBody");
  TypeRegistry::Register<BenchMarker>("BenchMarker");
  const auto dir = WriteContent();
  const std::string oldRoot = Resources::Root();
  Resources::SetRoot(dir.string());
  Scene scene;
  std::shared_ptr<Template> t = Resources::Load("Bench/Level200");
  if (!t || t->objectCount() != 200) {
    state.SkipWithError("the benchmark template did not load as 200 objects");
  } else {
    for (auto _ : state) {
      SceneObject* o = Resources::Instantiate(t);
      benchmark::DoNotOptimize(o);
      // Destroying the copy untimed keeps the scene from growing from one iteration to the next.
      state.PauseTiming();
      Scene::DestroyImmediate(o);
      state.ResumeTiming();
    }
    // Counts objects, not copies: 1,000 iterations report 200,000 items.
    state.SetItemsProcessed(state.iterations() * t->objectCount());
  }
  Resources::SetRoot(oldRoot);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_Instantiate200)->Unit(benchmark::kMicrosecond);

}  // namespace
