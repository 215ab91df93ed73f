/*
 * Makes RGBA pixel buffers, either from one packed colour or by decoding a picture file with
 * stb_image. Load adds a cache keyed by the resolved file name, so its callers share one Texture
 * and see each other's changes to it.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <map>
#include <mutex>

#include "engine/core/ContentPath.h"
#include "engine/core/Log.h"

namespace pincut {

std::shared_ptr<Texture> Texture::Solid(int width, int height, uint32_t rgba) {
  auto t = std::make_shared<Texture>();
  t->width = width > 0 ? width : 1;
  t->height = height > 0 ? height : 1;
  t->pixels.resize(size_t(t->width) * size_t(t->height) * 4);
  for (size_t i = 0; i < t->pixels.size(); i += 4) {
    // Red sits in the top byte: 0xFF8000FF gives 255, 128, 0, 255.
    t->pixels[i] = uint8_t(rgba >> 24);
    t->pixels[i + 1] = uint8_t(rgba >> 16);
    t->pixels[i + 2] = uint8_t(rgba >> 8);
    t->pixels[i + 3] = uint8_t(rgba);
  }
  return t;
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& file) {
  int w = 0, h = 0, channels = 0;
  // The last argument makes stb_image deliver four channels whatever the file has; `channels` only
  // receives the file's own count.
  stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    Log::Error("texture " + file + ": cannot read it (" + (why ? why : "unknown reason") + ")");
    return nullptr;
  }
  auto t = std::make_shared<Texture>();
  t->width = w;
  t->height = h;
  t->pixels.assign(data, data + size_t(w) * size_t(h) * 4);
  stbi_image_free(data);
  return t;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<Texture>> cache;
  const std::string file = ContentPath::File(path, ".png");
  if (file.empty()) {
    Log::Error("texture \"" + path + "\": not a content path");
    return nullptr;
  }
  // Held through the decode, so two threads cannot both load one file.
  std::lock_guard lock(mutex);
  if (auto it = cache.find(file); it != cache.end()) return it->second;
  auto t = FromFile(file);
  // Failures are not cached: the next call tries again.
  if (!t) return nullptr;
  t->path = path;
  cache[file] = t;
  return t;
}

}  // namespace pincut
