#pragma once
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/assets/Template.h"

namespace pincut {

class Component;
class Transform;

// Turns one parsed file into a Template: expands nested templates, applies
// their overrides, then checks every value this file wrote against the fields
// its component declares and resolves its references and assets. All content
// errors surface here, so that instantiation has nothing left to fail on.
class TemplateCompiler {
 public:
  // `rootName` names the root object when the file does not.
  TemplateCompiler(Template& out, std::shared_ptr<const ContentSource> source, std::string rootName);
  ~TemplateCompiler();
  // Raises the first error and returns false.
  bool Compile();

 private:
  using json = nlohmann::json;
  class Checker;

  bool CompileScene(const json& j);
  bool CompileNode(const json& j, const std::string& ptr, const std::vector<int>& path, TemplateNode& out);
  bool CompileNested(const json& j, const std::string& ptr, const std::vector<int>& path, TemplateNode& out);
  bool CompileComponent(const json& j, const std::string& ptr, TemplateComponent& out);
  bool CompileChildren(const json& j, const std::string& ptr, const std::vector<int>& path, TemplateNode& out);
  // name, tag, active, position, euler, scale: only the keys present.
  bool ReadObjectValues(const json& j, const std::string& ptr, TemplateNode& out);
  bool ApplyOverrides(const json& set, const std::string& ptr, TemplateNode& nested);
  bool CountObjects(int objects, int components, const std::string& ptr);
  bool CheckValues(const TemplateNode& node);

  // First child by name along a '/'-separated path ("" = `from` itself).
  bool FindPath(const TemplateNode& from, std::string_view path, std::vector<int>& out) const;
  const TemplateNode* NodeAt(const std::vector<int>& path) const;
  // A throwaway instance of a type, to ask what it is (isInstance) and to read into.
  Component* Prototype(const ComponentType* type);
  Component* TransformPrototype();
  // Index of the first component (0 = Transform) of `node` that is a `type`, or -1.
  int FindComponent(const TemplateNode& node, const ComponentType* type);
  Component* ComponentAt(const TemplateNode& node, int index);

  bool Fail(ContentErrorKind kind, const std::string& ptr, std::string message);

  Template& t_;
  std::shared_ptr<const ContentSource> source_;
  std::string rootName_;
  std::map<const ComponentType*, std::shared_ptr<Component>> prototypes_;
  std::shared_ptr<Component> transform_;
  int objects_ = 0;
  int components_ = 0;
};

}  // namespace pincut
