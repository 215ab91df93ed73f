#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace pincut {

class ComponentType;

// One parsed content file. Templates keep the files they took values from
// alive, because field values are read from them at every instantiation.
struct ContentSource {
  std::string file;  // relative to the asset root, e.g. "Pieces/TNT.json"
  std::unique_ptr<nlohmann::json> document;
  ~ContentSource();
};

// A field value and where it was written.
struct TemplateValue {
  std::string name;
  const nlohmann::json* json = nullptr;
  std::shared_ptr<const ContentSource> source;
  std::string pointer;
  // Child indices from the template's root to the root of the file that wrote
  // the value; its references are paths from there.
  std::vector<int> base;
};

struct TemplateComponent {
  const ComponentType* type = nullptr;
  bool enabled = true;
  std::vector<TemplateValue> values;
};

struct TemplateNode {
  std::string name = "GameObject";
  std::string tag = "Untagged";
  bool active = true;
  vec3 position{0};
  vec3 euler{0};
  vec3 scale{1};
  std::vector<TemplateComponent> components;
  std::vector<TemplateNode> children;
};

// A reference checked when its file was loaded: child indices from the base of
// the value, then the object itself (-1) or one of its components (0 = Transform).
struct ResolvedRef {
  std::vector<int> path;
  int component = -1;
};

// A parsed and checked object tree, nested templates expanded and overrides
// applied. Instantiating it cannot fail on content; only the scene can be missing.
// A scene file ({"roots": [...]}) is a template whose root is not an object
// of its own: its children become the scene's roots.
class Template : public Asset {
 public:
  static constexpr const char* kKind = "Template";
  Template();
  ~Template() override;
  const char* Kind() const override { return kKind; }

  bool isScene() const { return isScene_; }
  // False only for a template still loading (or one that failed while another
  // template's asset field already held it).
  bool ok() const { return ok_; }
  const TemplateNode& root() const { return root_; }
  // Objects one instance creates.
  int objectCount() const { return objectCount_; }

 private:
  friend class TemplateCompiler;
  friend class TemplateBuilder;
  friend class Resources;

  TemplateNode root_;
  bool isScene_ = false;
  bool ok_ = false;
  int objectCount_ = 0;
  int componentCount_ = 0;
  // Keyed by the JSON value they were read from (stable: the sources are owned).
  std::unordered_map<const nlohmann::json*, ResolvedRef> refs_;
  // Other templates are not held here but found again by path (through the
  // cache): templates that name each other must not keep each other alive.
  std::unordered_map<const nlohmann::json*, std::shared_ptr<Asset>> assets_;
  std::unordered_map<const nlohmann::json*, std::string> templateAssets_;
  std::shared_ptr<const ContentSource> source_;
};

}  // namespace pincut
