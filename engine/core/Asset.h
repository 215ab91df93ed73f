#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace pincut {

// Something loaded by path and shared: a template, a sound, a sprite, a
// material, a mesh, a data table. Each kind names itself (kKind) so that content
// can refer to it as {"asset": "Balls/0"} in a field of that kind.
class Asset {
 public:
  virtual ~Asset() = default;
  virtual const char* Kind() const = 0;
  std::string path;
};

// Loaders by asset kind. Each engine area registers the kinds it owns; the
// content loader resolves asset fields through here.
class AssetLoaders {
 public:
  // Returns null (and reports on the error channel) when the asset cannot be had.
  using Loader = std::function<std::shared_ptr<Asset>(const std::string& path)>;
  static void Register(const std::string& kind, Loader loader);
  static bool Has(const std::string& kind);
  static std::shared_ptr<Asset> Load(const std::string& kind, const std::string& path);
};

}  // namespace pincut
