// Bakes the glyphs the game shows into one signed-distance atlas (PNG, one
// channel) and a JSON table of metrics. Runs at build time, so the program
// never rasterises a font: it loads one small picture and draws text at any size
// with crisp edges and an outline from the same atlas.
//
//   glyphbake --font F.ttc [--face N] --size PX --png OUT.png --json OUT.font.json
//             --texture CONTENT_PATH [--chars FILE]... [--scan DIR]...
//
// The JSON is a Font asset (engine/ui/Font.h) whose "texture" is the content
// path of the PNG, plus a "distanceField" block that tells the renderer how to
// read the atlas.
//
// The glyph set is printable ASCII, every character of the --chars files, and
// every non-ASCII character inside double quotes in the scanned sources and
// content files, so a new text in the game brings its glyphs along by itself.
#include <stb_image_write.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/BakedTexture.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  std::string font;
  int face = 0;
  float size = 48;
  int padding = 6;
  std::string png;
  std::string json;
  std::string texture;
  std::vector<std::string> charFiles;
  std::vector<std::string> scanDirs;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "glyphbake: %s\n", message.c_str());
  std::exit(1);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Decodes UTF-8; malformed bytes are skipped rather than guessed at.
std::vector<int> DecodeUtf8(const std::string& text) {
  std::vector<int> out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = text[i];
    int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
      ++i;
      continue;
    }
    int code = length == 1 ? c : c & (0x7f >> length);
    bool ok = true;
    for (int k = 1; k < length; ++k) {
      const unsigned char d = text[i + k];
      if ((d >> 6) != 2) ok = false;
      code = (code << 6) | (d & 0x3f);
    }
    i += ok ? length : 1;
    if (ok) out.push_back(code);
  }
  return out;
}

// Characters inside "..." on one line (escapes skipped), non-ASCII only: the
// ASCII range is baked whole anyway.
void CollectQuoted(const std::string& text, std::set<int>& out) {
  bool inside = false;
  std::string current;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      inside = false;
      current.clear();
    } else if (inside && c == '\\' && i + 1 < text.size()) {
      ++i;
    } else if (c == '"') {
      if (inside)
        for (int code : DecodeUtf8(current))
          if (code >= 0x80) out.insert(code);
      inside = !inside;
      current.clear();
    } else if (inside) {
      current += c;
    }
  }
}

bool IsScannedFile(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".cpp" || ext == ".h" || ext == ".json";
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) Fail("missing value after " + a);
      return argv[++i];
    };
    if (a == "--font")
      o.font = next();
    else if (a == "--face")
      o.face = std::atoi(next().c_str());
    else if (a == "--size")
      o.size = float(std::atof(next().c_str()));
    else if (a == "--padding")
      o.padding = std::atoi(next().c_str());
    else if (a == "--png")
      o.png = next();
    else if (a == "--json")
      o.json = next();
    else if (a == "--texture")
      o.texture = next();
    else if (a == "--chars")
      o.charFiles.push_back(next());
    else if (a == "--scan")
      o.scanDirs.push_back(next());
    else
      Fail("unknown argument " + a);
  }
  if (o.font.empty() || o.png.empty() || o.json.empty() || o.texture.empty())
    Fail("--font, --png, --json and --texture are required");
  if (o.size < 8 || o.size > 256 || o.padding < 1 || o.padding > 32) Fail("size or padding out of range");
  return o;
}

struct Glyph {
  int code = 0;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  float advance = 0;
  std::vector<unsigned char> sdf;
  int x = 0, y = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const Options opt = Parse(argc, argv);

  std::set<int> codes;
  for (int c = 32; c < 127; ++c) codes.insert(c);
  for (const auto& file : opt.charFiles)
    for (int code : DecodeUtf8(ReadFile(file)))
      if (code > 32 && code != 0xfeff) codes.insert(code);
  for (const auto& dir : opt.scanDirs) {
    if (!fs::is_directory(dir)) continue;  // an area with no files yet is fine
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      if (entry.is_regular_file() && IsScannedFile(entry.path())) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) CollectQuoted(ReadFile(f.string()), codes);
  }

  const std::string data = ReadFile(opt.font);
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  // A .ttc holds several faces: stbtt_InitFont wants the byte offset of one.
  const int offset = stbtt_GetFontOffsetForIndex(bytes, opt.face);
  stbtt_fontinfo font;
  if (offset < 0 || !stbtt_InitFont(&font, bytes, offset)) Fail("cannot open face " + std::to_string(opt.face));

  const float scale = stbtt_ScaleForPixelHeight(&font, opt.size);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
  // Distance 0 sits at value 128; one pixel of the atlas spans this many steps.
  const unsigned char onEdge = 128;
  const float distanceScale = 128.0f / float(opt.padding);

  std::vector<Glyph> glyphs;
  std::vector<int> missing;
  for (int code : codes) {
    const int index = stbtt_FindGlyphIndex(&font, code);
    if (index == 0 && code != ' ') {
      missing.push_back(code);
      continue;
    }
    Glyph g;
    g.code = code;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font, index, &advance, &bearing);
    g.advance = float(advance) * scale;
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&font, scale, index, opt.padding, onEdge, distanceScale, &g.w, &g.h, &g.xoff, &g.yoff);
    if (sdf) {
      g.sdf.assign(sdf, sdf + size_t(g.w) * size_t(g.h));
      stbtt_FreeSDF(sdf, nullptr);
    } else {
      g.w = g.h = 0;
    }
    glyphs.push_back(std::move(g));
  }
  for (int code : missing) std::fprintf(stderr, "glyphbake: warning: the font has no glyph for U+%04X\n", code);

  // Pack into the smallest power-of-two square (or 2:1) that takes every glyph.
  std::vector<stbrp_rect> rects(glyphs.size());
  int width = 256, height = 256;
  for (;;) {
    for (size_t i = 0; i < glyphs.size(); ++i) {
      rects[i] = {};
      rects[i].id = int(i);
      rects[i].w = glyphs[i].w + 1;
      rects[i].h = glyphs[i].h + 1;
    }
    std::vector<stbrp_node> nodes(width);
    stbrp_context ctx;
    stbrp_init_target(&ctx, width, height, nodes.data(), int(nodes.size()));
    if (stbrp_pack_rects(&ctx, rects.data(), int(rects.size()))) break;
    if (width == height)
      width *= 2;
    else
      height *= 2;
    if (width > 8192) Fail("too many glyphs for one atlas");
  }

  std::vector<unsigned char> atlas(size_t(width) * size_t(height), 0);
  for (const auto& r : rects) {
    Glyph& g = glyphs[r.id];
    g.x = r.x;
    g.y = r.y;
    for (int row = 0; row < g.h; ++row)
      std::memcpy(&atlas[size_t(g.y + row) * size_t(width) + size_t(g.x)], &g.sdf[size_t(row) * size_t(g.w)],
                  size_t(g.w));
  }

  fs::create_directories(fs::path(opt.png).parent_path());
  fs::create_directories(fs::path(opt.json).parent_path());
  if (!stbi_write_png(opt.png.c_str(), width, height, 1, atlas.data(), width)) Fail("cannot write " + opt.png);
  {
    // The same atlas as the renderer uploads it, so start-up decodes nothing.
    pincut::BakedTextureHeader header;
    header.width = uint32_t(width);
    header.height = uint32_t(height);
    header.channels = 1;
    header.levels = 1;
    std::ofstream tex(fs::path(opt.png).replace_extension(".tex"), std::ios::binary);
    tex.write(reinterpret_cast<const char*>(&header), sizeof header);
    tex.write(reinterpret_cast<const char*>(atlas.data()), std::streamsize(atlas.size()));
    if (!tex) Fail("cannot write the .tex beside " + opt.png);
  }

  std::ofstream json(opt.json);
  if (!json) Fail("cannot write " + opt.json);
  char buf[256];
  json << "{\n";
  json << "  \"texture\": \"" << opt.texture << "\",\n";
  std::snprintf(buf, sizeof buf, "  \"size\": %g, \"lineHeight\": %.3f, \"ascent\": %.3f, \"descent\": %.3f,\n",
                double(opt.size), double((ascent - descent + lineGap) * scale), double(ascent * scale),
                double(-descent * scale));
  json << buf;
  std::snprintf(buf, sizeof buf, "  \"distanceField\": {\"padding\": %d, \"onEdge\": %d, \"distanceScale\": %.4f},\n",
                opt.padding, int(onEdge), double(distanceScale));
  json << buf;
  json << "  \"glyphs\": [\n";
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const Glyph& g = glyphs[i];
    // Offsets run from the pen on the baseline to the picture's top-left corner, y up.
    std::snprintf(buf, sizeof buf,
                  "    {\"code\": %d, \"rect\": [%d, %d, %d, %d], \"offset\": [%d, %d], \"advance\": %.3f}%s\n", g.code,
                  g.x, g.y, g.w, g.h, g.xoff, -g.yoff, double(g.advance), i + 1 < glyphs.size() ? "," : "");
    json << buf;
  }
  json << "  ]\n}\n";
  std::printf("glyphbake: %zu glyphs into %dx%d\n", glyphs.size(), width, height);
  return 0;
}
