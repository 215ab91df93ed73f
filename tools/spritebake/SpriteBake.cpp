// Draws the screens' pictures from code and packs them into one atlas: a PNG
// and a JSON table of where each picture sits. Runs at build time.
//
//   spritebake --png DIR/UI.png --json DIR/UI.json --texture CONTENT_PATH [--sheet DIR]
//
// Next to the atlas, each picture gets a Sprite asset file (engine/ui/Sprite.h):
// "Button/Green" is DIR/Button/Green.sprite.json, so content names it by the
// content path of the atlas's folder plus its name ("Sprites/Button/Green").
// --sheet also writes every picture on its own, for looking at them.
#include <stb_image_write.h>
#include <stb_rect_pack.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Sprites.h"
#include "engine/platform/BakedTexture.h"

namespace fs = std::filesystem;
using namespace spritebake;

namespace {

// Pixels around each picture copied from its edge, so that filtering at any
// scale never pulls in a neighbour.
constexpr int kExtrude = 2;

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "spritebake: %s\n", message.c_str());
  std::exit(1);
}

// The atlas as the renderer uploads it: premultiplied, with its mip levels.
void WriteBakedTexture(const std::string& file, int width, int height, std::vector<unsigned char> pixels) {
  for (size_t i = 0; i < pixels.size(); i += 4) {
    const unsigned a = pixels[i + 3];
    for (int c = 0; c < 3; ++c) pixels[i + c] = (unsigned char)((pixels[i + c] * a + 127) / 255);
  }
  std::vector<std::vector<unsigned char>> levels{pixels};
  int w = width, h = height;
  while ((w > 1 || h > 1) && !pincut::IsLastMip(w, h)) {
    int nw = 0, nh = 0;
    levels.push_back(pincut::HalvePixels(levels.back().data(), w, h, 4, nw, nh));
    w = nw;
    h = nh;
  }
  pincut::BakedTextureHeader header;
  header.width = uint32_t(width);
  header.height = uint32_t(height);
  header.channels = 4;
  header.levels = uint32_t(levels.size());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  for (const auto& level : levels)
    out.write(reinterpret_cast<const char*>(level.data()), std::streamsize(level.size()));
  if (!out) Fail("cannot write " + file);
}

}  // namespace

int main(int argc, char** argv) {
  std::string png, json, sheet, texture;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) Fail("missing value after " + a);
    if (a == "--png")
      png = argv[++i];
    else if (a == "--json")
      json = argv[++i];
    else if (a == "--sheet")
      sheet = argv[++i];
    else if (a == "--texture")
      texture = argv[++i];
    else
      Fail("unknown argument " + a);
  }
  if (png.empty() || json.empty() || texture.empty()) Fail("--png, --json and --texture are required");

  const std::vector<SpriteDef> defs = AllSprites();
  std::vector<std::vector<unsigned char>> pixels;
  for (const auto& d : defs) {
    Canvas c(d.width, d.height);
    d.draw(c);
    pixels.push_back(c.Rgba8());
    if (!sheet.empty()) {
      std::string file = d.name;
      for (char& ch : file)
        if (ch == '/') ch = '_';
      fs::create_directories(sheet);
      stbi_write_png((fs::path(sheet) / (file + ".png")).string().c_str(), d.width, d.height, 4, pixels.back().data(),
                     d.width * 4);
    }
  }

  // A fixed width and only as many rows as the pictures need (GLES 3 takes any size).
  std::vector<stbrp_rect> rects(defs.size());
  const int width = 1024;
  int height = 0;
  {
    for (size_t i = 0; i < defs.size(); ++i) {
      rects[i] = {};
      rects[i].id = int(i);
      rects[i].w = defs[i].width + 2 * kExtrude;
      rects[i].h = defs[i].height + 2 * kExtrude;
    }
    std::vector<stbrp_node> nodes(width);
    stbrp_context ctx;
    stbrp_init_target(&ctx, width, 4096, nodes.data(), int(nodes.size()));
    if (!stbrp_pack_rects(&ctx, rects.data(), int(rects.size()))) Fail("the pictures do not fit one atlas");
    for (const auto& r : rects) height = std::max(height, r.y + r.h);
    height = (height + 15) / 16 * 16;
  }

  std::vector<unsigned char> atlas(size_t(width) * height * 4, 0);
  for (const auto& r : rects) {
    const SpriteDef& d = defs[r.id];
    const auto& src = pixels[r.id];
    for (int y = -kExtrude; y < d.height + kExtrude; ++y)
      for (int x = -kExtrude; x < d.width + kExtrude; ++x) {
        const int sx = std::clamp(x, 0, d.width - 1), sy = std::clamp(y, 0, d.height - 1);
        const size_t to = (size_t(r.y + kExtrude + y) * width + size_t(r.x + kExtrude + x)) * 4;
        std::memcpy(&atlas[to], &src[(size_t(sy) * d.width + sx) * 4], 4);
      }
  }

  fs::create_directories(fs::path(png).parent_path());
  fs::create_directories(fs::path(json).parent_path());
  if (!stbi_write_png(png.c_str(), width, height, 4, atlas.data(), width * 4)) Fail("cannot write " + png);
  WriteBakedTexture(fs::path(png).replace_extension(".tex").string(), width, height, atlas);

  std::ofstream out(json);
  if (!out) Fail("cannot write " + json);
  out << "{\n  \"atlas\": \"" << fs::path(png).filename().string() << "\",\n";
  out << "  \"width\": " << width << ", \"height\": " << height << ",\n";
  out << "  \"spriteFields\": [\"x\", \"y\", \"w\", \"h\", \"borderLeft\", \"borderBottom\", \"borderRight\", "
         "\"borderTop\"],\n";
  out << "  \"sprites\": {\n";
  for (size_t i = 0; i < defs.size(); ++i) {
    const SpriteDef& d = defs[i];
    const stbrp_rect& r = rects[i];
    char buf[256];
    std::snprintf(buf, sizeof buf, "    \"%s\": [%d, %d, %d, %d, %d, %d, %d, %d]%s\n", d.name.c_str(), r.x + kExtrude,
                  r.y + kExtrude, d.width, d.height, d.border[0], d.border[1], d.border[2], d.border[3],
                  i + 1 < defs.size() ? "," : "");
    out << buf;
  }
  out << "  }\n}\n";

  for (size_t i = 0; i < defs.size(); ++i) {
    const SpriteDef& d = defs[i];
    const stbrp_rect& r = rects[i];
    const fs::path file = fs::path(png).parent_path() / (d.name + ".sprite.json");
    fs::create_directories(file.parent_path());
    std::ofstream one(file);
    if (!one) Fail("cannot write " + file.string());
    char buf[256];
    std::snprintf(buf, sizeof buf, "{\"texture\": \"%s\", \"rect\": [%d, %d, %d, %d], \"border\": [%d, %d, %d, %d]}\n",
                  texture.c_str(), r.x + kExtrude, r.y + kExtrude, d.width, d.height, d.border[0], d.border[1],
                  d.border[2], d.border[3]);
    one << buf;
  }
  std::printf("spritebake: %zu pictures into %dx%d\n", defs.size(), width, height);
  return 0;
}
