#include "engine/platform/ProgramBinaryCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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

#ifndef __EMSCRIPTEN__
// Reads up to `size` bytes; fewer only at the file's end or on an error.
size_t ReadFully(int fd, void* to, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = read(fd, static_cast<char*>(to) + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  return done;
}

bool WriteFully(int fd, const void* from, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, static_cast<const char*>(from) + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// The cache's folder and any missing parents, each made for this user only.
bool MakePrivateDirs(const std::filesystem::path& dir) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return true;
  if (dir.has_parent_path() && dir.parent_path() != dir && !MakePrivateDirs(dir.parent_path())) return false;
  return mkdir(dir.c_str(), 0700) == 0 || (errno == EEXIST && std::filesystem::is_directory(dir, ec));
}
#endif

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
  // Only a regular file is an entry: a FIFO would block the open (and the
  // start with it) for ever, a device or a link is none of ours. The open
  // itself must not wait, nor follow a link.
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP) Log::Error("program cache: " + file.string() + " is a link, not an entry; it is left alone");
    return false;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    Log::Error("program cache: " + file.string() + " is not a regular file; " + std::string(name) +
               " is compiled from source");
    return false;
  }
  Header header{};
  std::vector<char> payload;
  const bool whole = [&] {
    if (ReadFully(fd, &header, sizeof header) != sizeof header) return false;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.fileVersion != kFileVersion) return false;
    if (header.size == 0 || header.size > kLargestBinary) return false;
    payload.resize(header.size);
    if (ReadFully(fd, payload.data(), payload.size()) != payload.size()) return false;
    // Nothing may follow: a longer file is not the one we wrote.
    char more = 0;
    return ReadFully(fd, &more, 1) == 0 && HashBytes(kHashStart, payload.data(), payload.size()) == header.payloadHash;
  }();
  close(fd);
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
  // instance starting now) or a kill mid-write never sees half a file. The
  // temp file is made new under a name nobody can have laid a link at
  // (mkstemp: O_CREAT | O_EXCL, mode 0600), in a folder only this user may write.
  std::error_code ec;
  const std::filesystem::path file = FileOf(name);
  bool ok = MakePrivateDirs(dir_);
  std::string temp = file.string() + ".tmpXXXXXX";
  const int fd = ok ? mkostemp(temp.data(), O_CLOEXEC) : -1;
  ok = fd >= 0;
  if (ok) {
    ok = WriteFully(fd, &header, sizeof header) && WriteFully(fd, payload.data(), payload.size());
    ok = (close(fd) == 0) && ok;
  }
  if (ok) {
    std::filesystem::rename(temp, file, ec);
    ok = !ec;
  }
  if (!ok) {
    if (fd >= 0) std::filesystem::remove(temp, ec);
    // Said once a run: the game plays on, it only compiles at every start.
    static bool said = false;
    if (!said) Log::Error("program cache: cannot write " + file.string() + "; programs compile at every start");
    said = true;
  }
#endif
}

}  // namespace pincut
