/*
 * Loads a bitmap font from a JSON description and the pixel size of its atlas image. Load checks
 * each value as it reads it, and a font enters the cache only once all its glyphs have passed.
 * Failures go through Fail, which logs the file and usually the JSON path of the bad value. They
 * are not cached, so the next Load of that path reads the file again.
 */
#include "engine/ui/Font.h"

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/ContentPath.h"
#include "engine/core/Log.h"
#include "engine/ui/PngHeader.h"

namespace pincut {
namespace {
using nlohmann::json;

std::map<std::string, std::shared_ptr<Font>>& Cache() {
  // Created on first use, so a font can be loaded during static initialisation too.
  static std::map<std::string, std::shared_ptr<Font>> cache;
  return cache;
}

std::shared_ptr<Font> Fail(const std::string& message) {
  Log::Error(message);
  return nullptr;
}

bool ReadFloats(const json& j, float* out, size_t n) {
  // The count must match exactly. On failure, out may already be partly filled, so callers must
  // discard it.
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
    // A JSON number can be too large for a float: 1e300 would come out infinite.
    if (!std::isfinite(out[i])) return false;
  }
  return true;
}

bool ReadPositive(const json& j, const char* key, float& out) {
  if (!j.contains(key) || !j[key].is_number()) return false;
  out = j[key].get<float>();
  return std::isfinite(out) && out > 0;
}
}  // namespace

// The result points into this font's glyphs, so it must not outlive the font. Characters without a
// glyph give null.
const Glyph* Font::Find(char32_t c) const {
  auto it = glyphs.find(c);
  return it == glyphs.end() ? nullptr : &it->second;
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
  auto& cache = Cache();
  // Callers share one Font per path; a changed file is not noticed until ClearCache.
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  const std::string file = ContentPath::File(path, ".font.json");
  if (file.empty()) return Fail("font \"" + path + "\": not a content path");
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail("font \"" + path + "\": cannot open " + file);
  std::stringstream buffer;
  buffer << in.rdbuf();
  // The false turns off exceptions, so bad input comes back as a discarded value, tested next.
  json j = json::parse(buffer.str(), nullptr, false);
  if (j.is_discarded()) return Fail(file + ": not valid JSON");
  if (!j.is_object()) return Fail(file + ": expected an object");

  auto font = std::make_shared<Font>();
  font->path = path;
  if (!j.contains("texture") || !j["texture"].is_string())
    return Fail(file + ": /texture: expected the content path of the atlas");
  font->texture = j["texture"].get<std::string>();
  const std::string textureFile = ContentPath::File(font->texture, ".png");
  if (textureFile.empty()) return Fail(file + ": /texture: \"" + font->texture + "\" is not a content path");
  int w = 0, h = 0;
  std::string error;
  // The size has to be known before the glyphs are read, because their rects are checked against
  // it.
  if (!PngHeader::ReadSize(textureFile, w, h, error)) return Fail(file + ": /texture: " + error);
  font->textureSize = vec2(w, h);
  if (!ReadPositive(j, "size", font->size)) return Fail(file + ": /size: expected a positive number");
  if (!ReadPositive(j, "lineHeight", font->lineHeight)) return Fail(file + ": /lineHeight: expected a positive number");
  if (!ReadPositive(j, "ascent", font->ascent)) return Fail(file + ": /ascent: expected a positive number");
  if (!j.contains("glyphs") || !j["glyphs"].is_array()) return Fail(file + ": /glyphs: expected an array");
  // This section is optional: a missing or unusable distanceScale leaves the default in place and
  // is not an error.
  if (const auto d = j.find("distanceField"); d != j.end() && d->is_object()) {
    const auto scale = d->find("distanceScale");
    if (scale != d->end() && scale->is_number() && std::isfinite(scale->get<float>()) && scale->get<float>() > 0)
      font->distanceScale = scale->get<float>();
  }

  const json& glyphs = j["glyphs"];
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const json& g = glyphs[i];
    const std::string at = file + ": /glyphs/" + std::to_string(i);
    if (!g.is_object()) return Fail(at + ": expected an object");
    // The unsigned test refuses negative numbers and fractions; 0x10FFFF is the last Unicode code
    // point.
    if (!g.contains("code") || !g["code"].is_number_unsigned() || g["code"].get<uint64_t>() > 0x10FFFF)
      return Fail(at + "/code: expected a code point");
    Glyph glyph;
    float r[4], o[2];
    // In an atlas 512 wide, a rect at x 500 may be 12 wide but not 13. Zero width or height is
    // accepted, which suits a space.
    if (!g.contains("rect") || !ReadFloats(g["rect"], r, 4) || r[0] < 0 || r[1] < 0 || r[2] < 0 || r[3] < 0 ||
        r[0] + r[2] > w || r[1] + r[3] > h)
      return Fail(at + "/rect: expected [x, y, width, height] inside the atlas");
    if (!g.contains("offset") || !ReadFloats(g["offset"], o, 2)) return Fail(at + "/offset: expected [x, y]");
    if (!g.contains("advance") || !g["advance"].is_number() || !std::isfinite(g["advance"].get<float>()))
      return Fail(at + "/advance: expected a number");
    glyph.rect = vec4(r[0], r[1], r[2], r[3]);
    glyph.offset = vec2(o[0], o[1]);
    glyph.advance = g["advance"].get<float>();
    // If a code is listed twice, the later glyph replaces the earlier.
    font->glyphs[char32_t(g["code"].get<uint64_t>())] = glyph;
  }
  cache[path] = font;
  return font;
}

// Fonts still held elsewhere live on; the next Load of the same path makes a separate object.
void Font::ClearCache() { Cache().clear(); }

}  // namespace pincut
