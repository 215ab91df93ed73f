/*
 * Builds a GL program from two shader bodies, or takes it from the binary cache, and sets its
 * uniforms by name. Build tries the cache first, then compiles, links and stores the result;
 * either way Adopt installs the new program. Use must come before Set, because glUniform calls
 * write to the program in use. A current GL context is needed throughout, destruction included.
 */
#include "engine/platform/ShaderProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Gl.h"
#include "engine/platform/ProgramBinaryCache.h"

namespace pincut {
namespace {

// GLSL requires #version ahead of everything but blanks and comments, so it is put in front of the
// body.
constexpr std::string_view kVersionLine = "#version 300 es\n";

GLuint Compile(GLenum kind, std::string_view name, std::string_view body) {
  const std::string source = std::string(kVersionLine) + std::string(body);
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so the log reads as an empty string even when the driver reports
    // length 0.
    std::vector<char> log(size_t(std::max(length, 1)));
    glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
    Log::Error("shader " + std::string(name) + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " does not compile: " + log.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

// Takes ownership of `program` and deletes the one before it. The locations must go too, as they
// hold for the old program alone.
void ShaderProgram::Adopt(unsigned program, bool fromCache) {
  if (program_) glDeleteProgram(program_);
  program_ = program;
  fromCache_ = fromCache;
  locations_.clear();
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertex, std::string_view fragment,
                          const ProgramBinaryCache* cache) {
  // The key covers the version line as well, so changing that line also makes old entries miss.
  const bool cached = cache && cache->isOn();
  const uint64_t key = cached ? cache->Key(std::string(kVersionLine) + std::string(vertex),
                                           std::string(kVersionLine) + std::string(fragment))
                              : 0;
  if (cached) {
    GLuint program = glCreateProgram();
    if (cache->Load(name, key, program)) {
      Adopt(program, true);
      return true;
    }
    glDeleteProgram(program);
  }
  GLuint vs = Compile(GL_VERTEX_SHADER, name, vertex);
  // Skipped when the vertex shader fails, so on failure `vs` is the one shader that can be left to
  // delete.
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, name, fragment) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are merely marked here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(size_t(std::max(length, 1)));
    glGetProgramInfoLog(program, GLsizei(log.size()), nullptr, log.data());
    Log::Error("shader " + std::string(name) + " does not link: " + log.data());
    glDeleteProgram(program);
    return false;
  }
  // Reached only after a successful link, so a failed rebuild leaves the previous program in
  // place.
  Adopt(program, false);
  if (cached) cache->Store(name, key, program);
  return true;
}

void ShaderProgram::Use() const { glUseProgram(program_); }

int ShaderProgram::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  const int location = glGetUniformLocation(program_, uniform);
  // A missing uniform's -1 is remembered too, so GL is not asked again; glUniform calls ignore
  // location -1.
  locations_.emplace(uniform, location);
  return location;
}

void ShaderProgram::Set(const char* u, int value) { glUniform1i(Location(u), value); }
void ShaderProgram::Set(const char* u, float value) { glUniform1f(Location(u), value); }
void ShaderProgram::Set(const char* u, vec2 value) { glUniform2fv(Location(u), 1, glm::value_ptr(value)); }
void ShaderProgram::Set(const char* u, vec3 value) { glUniform3fv(Location(u), 1, glm::value_ptr(value)); }
void ShaderProgram::Set(const char* u, vec4 value) { glUniform4fv(Location(u), 1, glm::value_ptr(value)); }
void ShaderProgram::Set(const char* u, const mat3& value) {
  // No transpose: glm stores matrices by column, as GL expects.
  glUniformMatrix3fv(Location(u), 1, GL_FALSE, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* u, const mat4& value) {
  glUniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace pincut
