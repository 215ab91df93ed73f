/*
 * Builds meshes from content names such as "builtin/Cylinder?radius=0.2&segments=16" and shares
 * them by path. Load strips the prefix and caches; Builtin finds the shape, parses the parameters
 * into a ShapeArgs and runs the shape's maker. Makers take the parameters they know out of that
 * ShapeArgs, so whatever remains afterwards is an unknown name. Range errors are also gathered
 * there, and Builtin checks them once the maker has returned.
 */
#include "engine/render/Mesh.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>

#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"

namespace pincut {
namespace {
// The error texts in ShapeArgs spell out 256 and 10000, so they have to change along with these
// limits.
constexpr int kMaxSegments = 256;
constexpr float kMaxSize = 10000;

// "key=value&key=value" read into numbers; false (with a reason) on anything else.
bool ParseParameters(std::string_view text, std::map<std::string, float, std::less<>>& out, std::string& error) {
  while (!text.empty()) {
    const size_t amp = text.find('&');
    const std::string_view pair = text.substr(0, amp);
    // For "radius=0.2&segments=16" the first pass takes "radius=0.2" and leaves "segments=16". A
    // single trailing '&' leaves nothing and is accepted; an empty pair between two '&' is an
    // error.
    text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
    const size_t eq = pair.find('=');
    if (eq == std::string_view::npos || eq == 0) {
      error = "expected key=value, got \"" + std::string(pair) + "\"";
      return false;
    }
    const std::string_view value = pair.substr(eq + 1);
    float number = 0;
    auto [end, ec] = FloatFromChars(value.data(), value.data() + value.size(), number);
    // The number must use up the whole value, so "2m" is rejected, as are infinity and NaN.
    if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(number)) {
      error = "\"" + std::string(value) + "\" is not a number";
      return false;
    }
    // A repeated key keeps its last value.
    out[std::string(pair.substr(0, eq))] = number;
  }
  return true;
}

// The parameters not yet taken by a maker, and the latest range error.
struct ShapeArgs {
  std::map<std::string, float, std::less<>> values;
  std::string error;

  float Size(const char* key, float fallback) {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    const float v = it->second;
    // Erasing marks the key as known, even when its value turns out to be bad. A maker that skips
    // reading one of its keys would make Builtin report it as unknown.
    values.erase(it);
    if (!(v > 0 && v <= kMaxSize)) {
      error = std::string(key) + " must be above 0 and at most 10000";
      // The fallback lets the maker finish with a usable size; the error then makes Builtin
      // discard the mesh.
      return fallback;
    }
    return v;
  }
  int Count(const char* key, int fallback, int minimum) {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    const float v = it->second;
    values.erase(it);
    // The range is tested while v is still a float, before the conversion to int. 16.5 fails the
    // floor test.
    if (v < float(minimum) || v > float(kMaxSegments) || v != std::floor(v)) {
      error = std::string(key) + " must be a whole number from " + std::to_string(minimum) + " to 256";
      return fallback;
    }
    return int(v);
  }
};

using ShapeMaker = std::function<std::shared_ptr<Mesh>(ShapeArgs&)>;

// Built on first use. The std::less<> comparator lets Builtin look up a string_view without making
// a string.
const std::map<std::string, ShapeMaker, std::less<>>& Shapes() {
  static const std::map<std::string, ShapeMaker, std::less<>> shapes = {
      {"Sphere",
       [](ShapeArgs& a) {
         // Separate statements fix the order of reading, which C++ leaves open among function
         // arguments. With several bad values, the last one read supplies the message.
         const float r = a.Size("radius", 0.5f);
         const int s = a.Count("segments", 32, 3);
         return Mesh::Sphere(r, s, a.Count("rings", 16, 2));
       }},
      {"Box",
       [](ShapeArgs& a) {
         const float size = a.Size("size", 1);
         // size is the fallback for each side: "Box?size=2&y=3" gives 2 x 3 x 2.
         const float x = a.Size("x", size), y = a.Size("y", size);
         return Mesh::Box(vec3(x, y, a.Size("z", size)));
       }},
      {"Cylinder",
       [](ShapeArgs& a) {
         const float r = a.Size("radius", 0.5f), h = a.Size("height", 2);
         return Mesh::Cylinder(r, h, a.Count("segments", 24, 3));
       }},
      {"Capsule",
       [](ShapeArgs& a) {
         const float r = a.Size("radius", 0.5f), h = a.Size("height", 2);
         const int s = a.Count("segments", 24, 3);
         return Mesh::Capsule(r, h, s, a.Count("rings", 8, 2));
       }},
      {"Torus",
       [](ShapeArgs& a) {
         const float r = a.Size("radius", 0.5f), tube = a.Size("tube", 0.15f);
         const int s = a.Count("segments", 32, 3);
         return Mesh::Torus(r, tube, s, a.Count("tubeSegments", 16, 3));
       }},
      {"Pin",
       [](ShapeArgs& a) {
         const float h = a.Size("height", 1);
         const int s = a.Count("segments", 24, 3);
         return Mesh::Pin(h, s, a.Count("rows", 48, 3));
       }},
      {"Quad",
       [](ShapeArgs& a) {
         // Faces the default camera (-z), like a sprite.
         const float w = a.Size("width", 1), h = a.Size("height", 1);
         // Flattens a box and keeps its first four vertices and six indices. This depends on
         // Mesh::Box emitting the -z face first.
         auto m = Mesh::Box(vec3(w, h, 0));
         m->positions.resize(4);
         m->normals.resize(4);
         m->uvs.resize(4);
         m->indices.resize(6);
         m->name = "Quad";
         return m;
       }},
      {"Plane",
       [](ShapeArgs& a) {
         // Lies in x-z and faces up: a floor.
         const float w = a.Size("width", 10), d = a.Size("depth", 10);
         auto box = Mesh::Box(vec3(w, 0, d));
         auto m = std::make_shared<Mesh>();
         m->name = "Plane";
         // Vertices 16 to 19 are the box's fifth group of four, so Mesh::Box must keep its upward
         // face there. The indices are written afresh because the copied vertices now count from
         // 0.
         m->positions.assign(box->positions.begin() + 16, box->positions.begin() + 20);
         m->normals.assign(box->normals.begin() + 16, box->normals.begin() + 20);
         m->uvs.assign(box->uvs.begin() + 16, box->uvs.begin() + 20);
         m->indices = {0, 3, 1, 0, 2, 3};
         return m;
       }},
  };
  return shapes;
}

}  // namespace

Bounds Mesh::bounds() const {
  Bounds b;
  if (positions.empty()) return b;
  // Starts from a real point: starting from zero would stretch the box of a mesh lying at x 5 to 6
  // back to the origin.
  b.min = b.max = positions.front();
  for (const vec3& p : positions) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

bool Mesh::IsValid() const {
  if (normals.size() != positions.size() || uvs.size() != positions.size() || indices.size() % 3 != 0) return false;
  for (uint32_t i : indices)
    if (i >= positions.size()) return false;
  return true;
}

std::shared_ptr<Mesh> Mesh::Builtin(std::string_view nameAndParameters) {
  const size_t q = nameAndParameters.find('?');
  // Without a '?', q is npos and substr takes the whole text.
  const std::string_view name = nameAndParameters.substr(0, q);
  auto shape = Shapes().find(name);
  if (shape == Shapes().end()) {
    std::string known;
    for (auto& [n, make] : Shapes()) known += (known.empty() ? "" : ", ") + n;
    Log::Error("mesh \"builtin/" + std::string(nameAndParameters) + "\": no built-in shape \"" + std::string(name) +
               "\" (there are " + known + ")");
    return nullptr;
  }
  ShapeArgs args;
  if (q != std::string_view::npos && !ParseParameters(nameAndParameters.substr(q + 1), args.values, args.error)) {
    Log::Error("mesh \"builtin/" + std::string(nameAndParameters) + "\": " + args.error);
    return nullptr;
  }
  auto mesh = shape->second(args);
  // Leftover keys are looked at just when no range error is set, so the earlier message is not
  // overwritten.
  if (args.error.empty() && !args.values.empty())
    args.error = "\"" + args.values.begin()->first + "\" is no parameter of " + std::string(name);
  if (!args.error.empty()) {
    Log::Error("mesh \"builtin/" + std::string(nameAndParameters) + "\": " + args.error);
    return nullptr;
  }
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Load(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<Mesh>> cache;
  std::lock_guard lock(mutex);
  // The key is the full text, so "builtin/Box" and "builtin/Box?size=1" are separate meshes of
  // equal shape. Callers with the same path share one object and see each other's changes; Builtin
  // called directly makes a new mesh.
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  constexpr std::string_view kPrefix = "builtin/";
  if (path.compare(0, kPrefix.size(), kPrefix) != 0) {
    Log::Error("mesh \"" + path + "\": meshes are built by code; name one as \"builtin/<Shape>\"");
    return nullptr;
  }
  auto mesh = Builtin(std::string_view(path).substr(kPrefix.size()));
  if (!mesh) return nullptr;
  mesh->path = path;
  cache[path] = mesh;
  return mesh;
}

}  // namespace pincut
