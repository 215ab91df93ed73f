/*
 * Turns content paths into file names under two roots. Each root is worked out anew on each call,
 * from the explicit setting, then the environment, then the build's default, so a later change
 * takes effect at once. File checks the path with IsSafe before it joins anything.
 */
#include "engine/core/ContentPath.h"

#include <cstdlib>

#ifndef PINCUT_DEFAULT_ASSETS_DIR
#define PINCUT_DEFAULT_ASSETS_DIR "assets"
#endif
#include <filesystem>

namespace pincut {
namespace {
std::string& ExplicitRoot() {
  static std::string root;
  return root;
}
std::string& ExplicitBakedRoot() {
  static std::string root;
  return root;
}
}  // namespace

void ContentPath::SetBakedRoot(std::string directory) { ExplicitBakedRoot() = std::move(directory); }

std::string ContentPath::BakedRoot() {
  // An empty setting counts as not set, so passing an empty string to SetBakedRoot brings back the
  // fallbacks.
  if (!ExplicitBakedRoot().empty()) return ExplicitBakedRoot();
  if (const char* env = std::getenv("PINCUT_BAKED"); env && *env) return env;
#ifdef PINCUT_BAKED_DIR
  return PINCUT_BAKED_DIR;
#else
  return {};
#endif
}

void ContentPath::SetRoot(std::string directory) { ExplicitRoot() = std::move(directory); }

std::string ContentPath::Root() {
  if (!ExplicitRoot().empty()) return ExplicitRoot();
  if (const char* env = std::getenv("PINCUT_ASSETS"); env && *env) return env;
  return PINCUT_DEFAULT_ASSETS_DIR;
}

bool ContentPath::IsSafe(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  // The <= lets a trailing slash be seen as an empty last part: "a/" comes round again with start
  // 2 at size 2 and is refused, while "a" leaves with start 2 past size 1.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string ContentPath::File(std::string_view path, std::string_view extension) {
  if (!IsSafe(path)) return {};
  auto join = [&](std::string out) {
    if (!out.empty() && out.back() != '/') out += '/';
    out.append(path);
    out.append(extension);
    return out;
  };
  std::string out = join(Root());
  std::error_code error;
  // The content folder wins over the baked one. When neither has the file, the content name is
  // returned, so a result that isn't empty doesn't prove that the file exists.
  if (std::filesystem::exists(out, error)) return out;
  const std::string baked = BakedRoot();
  if (baked.empty()) return out;
  std::string made = join(baked);
  return std::filesystem::exists(made, error) ? made : out;
}

}  // namespace pincut
