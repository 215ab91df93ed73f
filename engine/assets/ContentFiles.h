#pragma once
// Reading content files and the loads one template makes of others. Used by
// Resources and the template compiler; not part of the public interface.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Template.h"
#include "engine/core/Fields.h"

namespace pincut::content_files {

// Limits that keep a broken or hostile file from exhausting the stack, the
// memory or the patience of the loader.
constexpr size_t kMaxFileBytes = 16u << 20;
constexpr int kMaxJsonDepth = 128;
constexpr int kMaxNestedTemplates = 32;  // templates inside templates, one chain
constexpr int kMaxObjects = 100000;      // objects one instance may create
constexpr int kMaxComponents = 400000;

// Where a load was asked for, so that a missing or cyclic nested file is
// reported at the line that names it.
struct Site {
  std::string file;
  std::string pointer;
};

// The asset root: Resources::SetRoot, else $PINCUT_ASSETS, else the source tree's assets/.
void SetRoot(std::string dir);
const std::string& Root();
// Forgets loaded templates and data assets (a new root, tests).
void ClearCache();

// False (and raises BadPath) unless `path` is a plain relative path below the
// asset root: no "..", no empty or "." segments, no backslashes or colons.
bool CheckPath(const std::string& path, const Site* site);

// Parses text as JSON, guarding depth first (the parser recurses). `file` names it in errors.
std::shared_ptr<const ContentSource> Parse(std::string_view text, const std::string& file);

// Reads and parses `<root>/<path>.json`.
std::shared_ptr<const ContentSource> Read(const std::string& path, const Site* site);

// A template by path, loaded once and kept. `site` (may be null) is where it was asked for.
std::shared_ptr<Template> LoadTemplate(const std::string& path, const Site* site);
// A template from text, not kept; nested templates still come from the root.
std::shared_ptr<Template> CompileText(std::string_view text, const std::string& name);

// A plain record read from `<root>/<path>.json` by its Fields(), loaded once and kept.
std::shared_ptr<Asset> LoadData(const std::string& kind, const std::string& path,
                                const std::function<std::shared_ptr<Asset>()>& make,
                                const std::function<void(Asset&, FieldVisitor&)>& fields);

// A template nested by {"template": path} at `site`. Reports cycles and
// missing files at `site`; errors inside the nested file name that file.
std::shared_ptr<Template> NestedTemplate(const std::string& path, const Site& site);

// The asset an {"asset": path} field names. A template still loading (one
// that reaches itself through asset fields) is handed out unfinished: it is
// complete before anyone can instantiate it.
std::shared_ptr<Asset> AssetFor(const std::string& kind, const std::string& path);

}  // namespace pincut::content_files
