/*
 * Turns a content path into a shared sprite and keeps it in a map for later requests. Load looks
 * in that map, then for a .sprite.json description, then for a bare .png; both routes build the
 * sprite through Create with the whole picture as its rect, which a description may narrow.
 * Picture sizes come from PNG headers and are remembered separately for atlases. A failure is
 * logged and comes back as null.
 */
#include "engine/ui/Sprite.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

#include "engine/core/ContentPath.h"
#include "engine/core/Log.h"
#include "engine/ui/PngHeader.h"

namespace pincut {
namespace {
using nlohmann::json;

// The map holds shared pointers, so a loaded sprite stays alive until ClearCache even when nothing
// on screen uses it.
std::map<std::string, std::shared_ptr<Sprite>>& Cache() {
  static std::map<std::string, std::shared_ptr<Sprite>> cache;
  return cache;
}

// Every sprite of an atlas names the same picture: its size is read from the
// file once (the game's screens named their two atlases 84 times at start).
std::map<std::string, std::pair<int, int>>& AtlasSizes() {
  static std::map<std::string, std::pair<int, int>> sizes;
  return sizes;
}

// Keyed by file name. A failed read is not stored, so the next sprite of that atlas tries the file
// again.
bool AtlasSize(const std::string& file, int& w, int& h, std::string& error) {
  auto& sizes = AtlasSizes();
  if (auto it = sizes.find(file); it != sizes.end()) {
    std::tie(w, h) = it->second;
    return true;
  }
  if (!PngHeader::ReadSize(file, w, h, error)) return false;
  sizes[file] = {w, h};
  return true;
}

// On false, out may be partly overwritten, so callers use it only after true.
bool ReadVec4(const json& j, vec4& out) {
  if (!j.is_array() || j.size() != 4) return false;
  for (int i = 0; i < 4; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
    // A JSON number such as 1e300 is valid but does not fit a float; the range checks of the
    // callers count on finite values.
    if (!std::isfinite(out[i])) return false;
  }
  return true;
}

std::shared_ptr<Sprite> Fail(const std::string& message) {
  Log::Error(message);
  return nullptr;
}

std::shared_ptr<Sprite> LoadDescribed(const std::string& path, const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  // Exceptions are off, so bad input gives a discarded value. A file that cannot be opened leaves
  // the buffer empty and is reported the same way.
  json j = json::parse(buffer.str(), nullptr, false);
  if (j.is_discarded()) return Fail(file + ": not valid JSON");
  if (!j.is_object()) return Fail(file + ": expected an object");
  if (!j.contains("texture") || !j["texture"].is_string())
    return Fail(file + ": /texture: expected the content path of the atlas");
  const std::string texture = j["texture"].get<std::string>();
  const std::string textureFile = ContentPath::File(texture, ".png");
  if (textureFile.empty()) return Fail(file + ": /texture: \"" + texture + "\" is not a content path");
  int w = 0, h = 0;
  std::string error;
  if (!AtlasSize(textureFile, w, h, error)) return Fail(file + ": /texture: " + error);
  auto sprite = Sprite::Create(texture, vec2(w, h), vec4(0, 0, w, h));
  if (j.contains("rect")) {
    vec4 r;
    // ReadVec4 must come first, as r has no value before it. The edges may touch: in an atlas 256
    // wide, x 200 with width 56 passes and width 57 fails.
    if (!ReadVec4(j["rect"], r) || r.x < 0 || r.y < 0 || r.z <= 0 || r.w <= 0 || r.x + r.z > w || r.y + r.w > h)
      return Fail(file + ": /rect: expected [x, y, width, height] inside the " + std::to_string(w) + "x" +
                  std::to_string(h) + " atlas");
    sprite->rect = r;
  }
  if (j.contains("border")) {
    vec4 b;
    // Measured against the sprite's rect, not the atlas, so the rect has to be set by now. Left 30
    // and right 30 still fit a sprite 60 wide.
    if (!ReadVec4(j["border"], b) || b.x < 0 || b.y < 0 || b.z < 0 || b.w < 0 || b.x + b.z > sprite->rect.z ||
        b.y + b.w > sprite->rect.w)
      return Fail(file + ": /border: expected [left, bottom, right, top] insets that fit the sprite");
    sprite->border = b;
  }
  // A misspelt optional field would otherwise be silently ignored.
  for (auto& [key, value] : j.items())
    if (key != "texture" && key != "rect" && key != "border") return Fail(file + ": /" + key + ": unknown field");
  sprite->path = path;
  return sprite;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::string texture, vec2 textureSize, vec4 rect) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(texture);
  s->textureSize = textureSize;
  s->rect = rect;
  return s;
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  const std::string described = ContentPath::File(path, ".sprite.json");
  if (described.empty()) return Fail("sprite \"" + path + "\": not a content path");
  std::shared_ptr<Sprite> sprite;
  std::error_code ec;
  // With the error code overload a file system error reads as "no such file" instead of throwing.
  // A description wins over a PNG of the same name, and a faulty one does not fall back to it.
  if (std::filesystem::is_regular_file(described, ec)) {
    sprite = LoadDescribed(path, described);
  } else {
    const std::string png = ContentPath::File(path, ".png");
    int w = 0, h = 0;
    std::string error;
    if (!std::filesystem::is_regular_file(png, ec))
      return Fail("sprite \"" + path + "\": neither " + described + " nor " + png + " exists");
    if (!PngHeader::ReadSize(png, w, h, error)) return Fail("sprite \"" + path + "\": " + error);
    sprite = Create(path, vec2(w, h), vec4(0, 0, w, h));
    sprite->path = path;
  }
  // Only successes are kept, so a broken sprite is read and reported again at each Load.
  if (sprite) cache[path] = sprite;
  return sprite;
}

// Both maps go together: a size remembered from the old folder would be used to check rects in the
// new one.
void Sprite::ClearCache() {
  Cache().clear();
  AtlasSizes().clear();
}

}  // namespace pincut
