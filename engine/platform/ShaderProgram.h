#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"

namespace pincut {

class ProgramBinaryCache;

// A linked GLSL ES 3.00 program with its uniform locations cached by name.
// Sources start after the #version line, which is added here.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; on failure reports the compiler's log on the error
  // channel under `name` and returns false (the program stays unusable).
  // With a `cache` that is on, the program is taken from it when it holds
  // these sources, and kept in it when built from them.
  bool Build(std::string_view name, std::string_view vertex, std::string_view fragment,
             const ProgramBinaryCache* cache = nullptr);
  bool isValid() const { return program_ != 0; }
  // Whether the last Build took the program from the cache.
  bool isFromCache() const { return fromCache_; }
  unsigned id() const { return program_; }

  void Use() const;
  // Uniforms the program lacks (optimised away) are ignored.
  int Location(const char* uniform);
  void Set(const char* uniform, int value);
  void Set(const char* uniform, float value);
  void Set(const char* uniform, vec2 value);
  void Set(const char* uniform, vec3 value);
  void Set(const char* uniform, vec4 value);
  void Set(const char* uniform, const mat3& value);
  void Set(const char* uniform, const mat4& value);

 private:
  void Adopt(unsigned program, bool fromCache);

  unsigned program_ = 0;
  bool fromCache_ = false;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace pincut
