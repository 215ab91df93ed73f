/*
 * Builds a live object tree from a compiled template in two passes. Create recursively makes the
 * objects and components with their fields still at defaults, then Build walks both trees side by
 * side and reads the stored JSON values into the components. During the second pass the field
 * reader calls back into the Resolver, which looks up what the compiler recorded for a reference
 * or asset value and turns it into a pointer for this instance.
 */
#include "engine/assets/TemplateBuilder.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ContentFiles.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace pincut {

// Turns what the loader resolved into pointers at this instance's objects.
class TemplateBuilder::Resolver final : public JsonFieldReader::Hooks {
 public:
  Resolver(const Template& t, SceneObject* root) : t_(t), root_(root) {}

  bool Reference(JsonFieldReader& r, const JsonFieldReader::Value& v, std::string_view text, RefBase& ref,
                 RefTarget) override {
    // Entries are keyed by the address of the JSON value, so two copies of one nested template
    // share an entry. The base differs per copy, which is what leads Walk to the right object.
    auto it = t_.refs_.find(v.json);
    SceneObject* o = it == t_.refs_.end() ? nullptr : Walk(*v.base, it->second.path);
    if (!o || it->second.component >= int(o->components().size()))
      return r.Fail(ContentErrorKind::DanglingReference, v, "\"@" + std::string(text) + "\" was not resolved");
    if (it->second.component < 0)
      ref.SetObject(o);
    else
      ref.SetObject(o->components()[size_t(it->second.component)].get());
    return true;
  }

  bool AssetField(JsonFieldReader& r, const JsonFieldReader::Value& v, const std::string& path,
                  AssetSlot& slot) override {
    std::shared_ptr<Asset> asset;
    if (auto it = t_.assets_.find(v.json); it != t_.assets_.end()) {
      asset = it->second;
    } else if (auto named = t_.templateAssets_.find(v.json); named != t_.templateAssets_.end()) {
      // Cached, unless the cache was cleared since; then it loads again.
      asset = content_files::AssetFor(Template::kKind, named->second);
    }
    if (!asset || !slot.assign(asset))
      return r.Fail(ContentErrorKind::MissingAsset, v, "\"" + path + "\" could not be loaded");
    return true;
  }

 private:
  // Follows base, then path, down from the instance root: base {2} and path {0, 1} lead to child
  // 2, its child 0, then that one's child 1.
  SceneObject* Walk(const std::vector<int>& base, const std::vector<int>& path) const {
    Transform* t = root_->transform();
    for (const auto* part : {&base, &path})
      for (int i : *part) {
        t = t->GetChild(i);
        if (!t) return nullptr;
      }
    return t->gameObject();
  }

  const Template& t_;
  SceneObject* root_;
};

std::shared_ptr<SceneObject> TemplateBuilder::Create(const TemplateNode& node) {
  std::shared_ptr<SceneObject> o = SceneObject::Create(node.name);
  o->tag = node.tag;
  if (!node.active) o->SetActive(false);
  Transform* t = o->transform();
  if (node.position != vec3(0)) t->SetLocalPosition(node.position);
  if (node.euler != vec3(0)) t->SetLocalEulerAngles(node.euler);
  if (node.scale != vec3(1)) t->SetLocalScale(node.scale);
  for (const TemplateComponent& c : node.components) {
    std::shared_ptr<Component> component = c.type->create();
    if (!c.enabled) component->SetEnabled(false);
    o->AddComponent(std::move(component));
  }
  // Children are attached in template order, because Walk and Build find them again by the same
  // index.
  for (const TemplateNode& child : node.children) Create(child)->transform()->SetParent(t, false);
  return o;
}

std::shared_ptr<SceneObject> TemplateBuilder::Build() {
  // Taken before the try block so that the handler can still name the file.
  const std::string file = t_.source_ ? t_.source_->file : std::string();
  try {
    std::shared_ptr<SceneObject> root = Create(t_.root_);
    // Fields go in only once every object exists, so that references can
    // point anywhere in the instance.
    Resolver resolver(t_, root.get());
    JsonFieldReader reader(resolver);
    std::vector<std::pair<const TemplateNode*, SceneObject*>> stack{{&t_.root_, root.get()}};
    while (!stack.empty()) {
      auto [node, o] = stack.back();
      stack.pop_back();
      for (size_t i = 0; i < node->components.size(); ++i) {
        const TemplateComponent& c = node->components[i];
        // Slot 0 holds the Transform, which the template does not list, so template component 0 is
        // object component 1.
        Component* component = o->components()[i + 1].get();
        if (!reader.ReadValues(c.values, nullptr, c.type->name, [component](FieldVisitor& v) { component->Fields(v); }))
          return nullptr;
      }
      for (size_t i = 0; i < node->children.size(); ++i)
        stack.push_back({&node->children[i], o->transform()->GetChild(int(i))->gameObject()});
    }
    return root;
  } catch (const std::exception& e) {
    // Exceptions from component code end up here; root has gone out of scope by then, releasing
    // the half-built tree.
    content_error::Raise(ContentErrorKind::WrongType, file, "", std::string("could not be instantiated: ") + e.what());
    return nullptr;
  }
}

}  // namespace pincut
