#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace pincut {

// An RGBA picture in memory, top row first. Content names it by its PNG's path
// without the extension ("Textures/Wood" is assets/Textures/Wood.png).
class Texture : public Asset {
 public:
  static constexpr const char* kKind = "Texture";
  const char* Kind() const override { return kKind; }

  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4

  // Bumped by MarkChanged(): a drawing backend re-uploads a texture whose revision moved.
  uint64_t revision() const { return revision_; }
  void MarkChanged() { ++revision_; }

  // A texture of one colour (RGBA 0..255 each).
  static std::shared_ptr<Texture> Solid(int width, int height, uint32_t rgba);
  // Reads a PNG (or any picture stb_image reads); null with an error on failure.
  static std::shared_ptr<Texture> FromFile(const std::string& file);
  // The asset loader: one shared texture per content path.
  static std::shared_ptr<Texture> Load(const std::string& path);

 private:
  uint64_t revision_ = 1;
};

}  // namespace pincut
