#include "engine/platform/ProgramBinaryCache.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/SimulationHash.h"
#include "engine/platform/Gl.h"

namespace pincut {
namespace {

// The file: a fixed header, then the driver's binary as it gave it.
constexpr char kMagic[8] = {'p', 'i', 'n', 'c', 'u', 't', 'G', 'P'};
constexpr uint32_t kFileVersion = 1;
struct Header {
  char magic[8];
  uint32_t fileVersion;
  uint32_t binaryFormat;
  uint64_t key;
  uint64_t size;
  uint64_t payloadHash;
};
// Far above any program of ours (~20 KB): a larger file is not one of ours.
constexpr uint64_t kLargestBinary = 16u << 20;

std::string GlText(GLenum name) {
  const char* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "";
}

}  // namespace

ProgramBinaryCache::ProgramBinaryCache(std::filesystem::path dir) : dir_(std::move(dir)) {
#ifndef __EMSCRIPTEN__
  if (dir_.empty()) return;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  on_ = formats > 0;
  // A driver update changes at least one of these; the key then matches no entry.
  driver_ = GlText(GL_VENDOR) + '\n' + GlText(GL_RENDERER) + '\n' + GlText(GL_VERSION) + '\n' +
            GlText(GL_SHADING_LANGUAGE_VERSION);
#endif
}

uint64_t ProgramBinaryCache::Key(std::string_view vertex, std::string_view fragment) const {
  uint64_t h = HashText(kHashStart, driver_);
  // The lengths keep "ab"+"c" apart from "a"+"bc".
  const uint64_t lengths[2] = {vertex.size(), fragment.size()};
  h = HashBytes(h, lengths, sizeof lengths);
  h = HashText(h, vertex);
  return HashText(h, fragment);
}

std::filesystem::path ProgramBinaryCache::FileOf(std::string_view name) const {
  return dir_ / (std::string(name) + ".glprogram");
}

bool ProgramBinaryCache::Load(std::string_view name, uint64_t key, unsigned program) const {
#ifdef __EMSCRIPTEN__
  return false;
#else
  if (!on_) return false;
  const std::filesystem::path file = FileOf(name);
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  Header header{};
  std::vector<char> payload;
  const bool whole = [&] {
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return false;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.fileVersion != kFileVersion) return false;
    if (header.size == 0 || header.size > kLargestBinary) return false;
    payload.resize(header.size);
    if (!in.read(payload.data(), std::streamsize(payload.size()))) return false;
    // Nothing may follow: a longer file is not the one we wrote.
    return in.peek() == std::char_traits<char>::eof() &&
           HashBytes(kHashStart, payload.data(), payload.size()) == header.payloadHash;
  }();
  if (!whole) {
    Log::Error("program cache: " + file.string() + " is damaged; " + std::string(name) +
               " is compiled from source and the entry written anew");
    return false;
  }
  // Another driver's entry or older sources: not damage, just stale.
  if (header.key != key) return false;
  glProgramBinary(program, header.binaryFormat, payload.data(), GLsizei(payload.size()));
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked) return true;
  // A refused binary may raise an error of its own (an unknown format): it is
  // answered here by compiling, so it must not reach the renderer's error check.
  while (glGetError() != GL_NO_ERROR) {
  }
  return false;
#endif
}

void ProgramBinaryCache::Store(std::string_view name, uint64_t key, unsigned program) const {
#ifndef __EMSCRIPTEN__
  if (!on_) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0 || uint64_t(length) > kLargestBinary) return;
  std::vector<char> payload(static_cast<size_t>(length));
  GLsizei written = 0;
  GLenum format = 0;
  glGetProgramBinary(program, length, &written, &format, payload.data());
  if (glGetError() != GL_NO_ERROR || written <= 0) return;
  payload.resize(size_t(written));
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.fileVersion = kFileVersion;
  header.binaryFormat = format;
  header.key = key;
  header.size = payload.size();
  header.payloadHash = HashBytes(kHashStart, payload.data(), payload.size());

  // Written aside and renamed over the entry, so that a reader (another
  // instance starting now) or a kill mid-write never sees half a file.
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  const std::filesystem::path file = FileOf(name);
  std::filesystem::path temp = file;
  temp += ".tmp" + std::to_string(getpid());
  bool ok = false;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(payload.data(), std::streamsize(payload.size()));
    out.close();
    ok = bool(out);
  }
  if (ok) {
    std::filesystem::rename(temp, file, ec);
    ok = !ec;
  }
  if (!ok) {
    std::filesystem::remove(temp, ec);
    // Said once a run: the game plays on, it only compiles at every start.
    static bool said = false;
    if (!said) Log::Error("program cache: cannot write " + file.string() + "; programs compile at every start");
    said = true;
  }
#endif
}

}  // namespace pincut
