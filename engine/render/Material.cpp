/*
 * Reads materials from JSON and shares them by file. Load resolves the path, passes the file's
 * text to FromJson and caches what comes back. Reading is strict: one unknown key or wrong value
 * logs an error and gives null, so callers get either a complete material or none. Failures are
 * not cached, so a later Load tries the file again.
 */
#include "engine/render/Material.h"

#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/ContentPath.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace pincut {
namespace {
using nlohmann::json;

// Everything is checked before out is written, so a bad colour leaves it unchanged. Three numbers
// get alpha 1.
bool ReadColor(const json& j, Color& out) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
  for (const json& c : j)
    if (!c.is_number()) return false;
  out = Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f);
  return true;
}

bool ReadBands(const json& j, std::vector<vec2>& out) {
  if (!j.is_array()) return false;
  // Replaces the previous bands. On a bad pair, out keeps those read so far; FromJson then drops
  // the whole material.
  out.clear();
  for (const json& band : j) {
    if (!band.is_array() || band.size() != 2 || !band[0].is_number() || !band[1].is_number()) return false;
    out.push_back(vec2(band[0].get<float>(), band[1].get<float>()));
  }
  return true;
}

}  // namespace

void Material::Fields(FieldVisitor& v) {
  Field(v, "name", name);
  Field(v, "color", color);
  Field(v, "texture", texture);
  Field(v, "shininess", shininess);
  Field(v, "specular", specular);
  Field(v, "emission", emission);
  Field(v, "stripeColor", stripeColor);
  Field(v, "stripeBands", stripeBands);
  Field(v, "transparent", transparent);
  Field(v, "unlit", unlit);
}

std::shared_ptr<Material> Material::Clone(const std::string& newName) const {
  // Copies the texture pointer, not the texture, so both materials draw from the same one;
  // colours, numbers and bands become independent.
  auto copy = std::make_shared<Material>(*this);
  copy->name = newName;
  copy->path.clear();
  return copy;
}

std::shared_ptr<Material> Material::FromJson(const std::string& text, const std::string& where,
                                             const std::string& defaultName) {
  // The false turns off exceptions: bad text comes back as a discarded value, tested next.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    Log::Error("material " + where + ": not valid JSON");
    return nullptr;
  }
  if (!doc.is_object()) {
    Log::Error("material " + where + ": expected an object");
    return nullptr;
  }
  auto m = std::make_shared<Material>();
  m->name = defaultName;
  for (auto& [key, value] : doc.items()) {
    // Each branch sets ok and expected, and the check after the chain reports for them. A new key
    // needs both, or a wrong type would pass unnoticed.
    bool ok = true;
    std::string expected;
    if (key == "name") {
      ok = value.is_string();
      expected = "a string";
      if (ok) m->name = value.get<std::string>();
    } else if (key == "color" || key == "emission" || key == "stripeColor") {
      Color& target = key == "color" ? m->color : key == "emission" ? m->emission : m->stripeColor;
      ok = ReadColor(value, target);
      expected = "a colour [r, g, b] or [r, g, b, a]";
    } else if (key == "shininess" || key == "specular") {
      ok = value.is_number();
      expected = "a number";
      if (ok) (key == "shininess" ? m->shininess : m->specular) = value.get<float>();
    } else if (key == "transparent" || key == "unlit") {
      ok = value.is_boolean();
      expected = "true or false";
      if (ok) (key == "transparent" ? m->transparent : m->unlit) = value.get<bool>();
    } else if (key == "stripeBands") {
      ok = ReadBands(value, m->stripeBands);
      expected = "a list of [from, to] pairs";
    } else if (key == "texture") {
      // "Textures/Wood" or {"asset": "Textures/Wood"}, as asset fields elsewhere.
      const json* p = value.is_object() && value.contains("asset") ? &value["asset"] : &value;
      ok = p->is_string();
      expected = "a texture path";
      if (ok) {
        // Textures load during parsing, so a missing one fails the material as a wrong type would.
        m->texture = Texture::Load(p->get<std::string>());
        if (!m->texture) {
          Log::Error("material " + where + " /texture: no texture \"" + p->get<std::string>() + "\"");
          return nullptr;
        }
      }
    } else {
      Log::Error("material " + where + " /" + key + ": no such property");
      return nullptr;
    }
    if (!ok) {
      Log::Error("material " + where + " /" + key + ": expected " + expected);
      return nullptr;
    }
  }
  return m;
}

std::shared_ptr<Material> Material::Load(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<Material>> cache;
  const std::string file = ContentPath::File(path, ".json");
  if (file.empty()) {
    Log::Error("material \"" + path + "\": not a content path");
    return nullptr;
  }
  // Held through reading and parsing, so two threads asking for one file get the same material.
  // The mutex is not recursive: nothing called from here on may call Load again.
  std::lock_guard lock(mutex);
  if (auto it = cache.find(file); it != cache.end()) return it->second;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("material " + file + ": no such file");
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  const size_t slash = path.rfind('/');
  // "Materials/Pin_Gold" gives the default name "Pin_Gold"; a "name" key in the file overrides it.
  auto m = FromJson(text.str(), file, slash == std::string::npos ? path : path.substr(slash + 1));
  if (!m) return nullptr;
  m->path = path;
  // Keyed by resolved file rather than by the path given, so paths that resolve alike share one
  // material, which keeps the path of the first successful call.
  cache[file] = m;
  return m;
}

}  // namespace pincut
