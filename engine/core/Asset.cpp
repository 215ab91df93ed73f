/*
 * Keeps one process-wide table from asset kind to loader, which Register fills and Load consults
 * on each call. Registering a kind again replaces its loader.
 */
#include "engine/core/Asset.h"

#include <map>

#include "engine/core/Log.h"

namespace pincut {
namespace {
// Built on first use, so registration during static initialisation finds it ready.
std::map<std::string, AssetLoaders::Loader>& Table() {
  static std::map<std::string, AssetLoaders::Loader> table;
  return table;
}
}  // namespace

void AssetLoaders::Register(const std::string& kind, Loader loader) { Table()[kind] = std::move(loader); }

bool AssetLoaders::Has(const std::string& kind) { return Table().count(kind) != 0; }

std::shared_ptr<Asset> AssetLoaders::Load(const std::string& kind, const std::string& path) {
  auto it = Table().find(kind);
  if (it == Table().end()) {
    Log::Error("no loader for assets of kind " + kind + " (asked for \"" + path + "\")");
    return nullptr;
  }
  return it->second(path);
}

}  // namespace pincut
