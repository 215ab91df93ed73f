#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace pincut {

// Linked GL programs kept between runs as the driver's own binaries, one file
// per program in `dir`. Loading one skips the GLSL compiler, which on a
// software driver is the largest part of a program's cost at start (its time
// and the heap it builds on first use). An entry is trusted only for the very
// sources and driver it was made from: anything else (another driver or
// version, changed sources, a short, damaged or foreign file, a binary the
// driver refuses) loads nothing, so the program compiles from source and the
// entry is written anew. A cache that cannot be read or written costs only the
// compile. Needs the GL context current when made and used.
class ProgramBinaryCache {
 public:
  // An empty `dir`, or a driver without program binaries (WebGL): always off.
  explicit ProgramBinaryCache(std::filesystem::path dir);
  bool isOn() const { return on_; }

  // Identifies one program's sources on this driver.
  uint64_t Key(std::string_view vertex, std::string_view fragment) const;
  // Gives `program` (fresh from glCreateProgram) the cached binary of `name`
  // and true when it links from it; false leaves the program to be built.
  bool Load(std::string_view name, uint64_t key, unsigned program) const;
  // Keeps `program`'s binary as `name`'s entry (written whole or not at all).
  void Store(std::string_view name, uint64_t key, unsigned program) const;

  std::filesystem::path FileOf(std::string_view name) const;

 private:
  std::filesystem::path dir_;
  std::string driver_;
  bool on_ = false;
};

}  // namespace pincut
