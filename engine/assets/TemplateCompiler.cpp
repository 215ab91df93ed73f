/*
 * Compiles one JSON document into a Template in two phases. The first walks the document
 * recursively and builds the node tree, copying in nested templates and applying overrides, while
 * field values stay as pointers into the JSON. The second, CheckValues, reads those values into
 * prototype components; the Checker resolves references and assets on the way and stores the
 * results in the Template, keyed by JSON value. The check has to wait for the finished tree, since
 * a reference may name an object that comes later in the file. Failures return false up the call
 * chain.
 */
#include "engine/assets/TemplateCompiler.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/ContentFiles.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace pincut {
namespace {
using nlohmann::json;

const std::vector<std::string_view> kObjectKeys = {"name",     "tag",   "active",     "position",
                                                   "euler",    "scale", "components", "children"};
// There is no "components" key here: components of a nested template are changed through "set",
// and new ones cannot be added beside it.
const std::vector<std::string_view> kNestedKeys = {"template", "name",  "tag", "active",  "position",
                                                   "euler",    "scale", "set", "children"};
const std::vector<std::string_view> kOverrideKeys = {"name", "tag", "active", "position", "euler", "scale"};

std::string Join(const std::vector<std::string_view>& names) {
  std::string out;
  for (auto n : names) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

bool IsOneOf(std::string_view key, const std::vector<std::string_view>& names) {
  return std::find(names.begin(), names.end(), key) != names.end();
}

// Values copied in from a nested template keep resolving their references
// from that template's root, which now sits at `prefix`.
void Rebase(TemplateNode& node, const std::vector<int>& prefix) {
  // Prefix {1} turns base {0} into {1, 0}, so each further level of nesting adds its indices at
  // the front. An empty prefix would change nothing, and the walk is saved.
  if (prefix.empty()) return;
  for (auto& c : node.components)
    for (auto& v : c.values) v.base.insert(v.base.begin(), prefix.begin(), prefix.end());
  for (auto& child : node.children) Rebase(child, prefix);
}

// "Path/To#Type" -> path and type, split at the last '#' (names in paths
// therefore cannot hold one).
struct PathAndType {
  std::string_view path;
  std::string_view type;
  // Tells "A#", with an empty type, from "A", which names no type at all.
  bool hasType = false;
};
PathAndType SplitType(std::string_view text) {
  // "A#B#C" gives path "A#B" and type "C".
  const size_t hash = text.rfind('#');
  if (hash == std::string_view::npos) return {text, {}, false};
  return {text.substr(0, hash), text.substr(hash + 1), true};
}
}  // namespace

// Checks references and asset fields while the file loads, and records what
// they resolved to for instantiation.
class TemplateCompiler::Checker final : public JsonFieldReader::Hooks {
 public:
  explicit Checker(TemplateCompiler& c) : c_(c) {}

  // Resolves the path from the value's base, then picks a component: the one named after '#', or
  // without '#' the first that fits the field's type. A field for plain objects leaves the index
  // at -1, which stands for the object itself.
  bool Reference(JsonFieldReader& r, const JsonFieldReader::Value& v, std::string_view text, RefBase&,
                 RefTarget target) override {
    const PathAndType split = SplitType(text);
    const std::string shown = "\"@" + std::string(text) + "\"";
    const TemplateNode* base = c_.NodeAt(*v.base);
    ResolvedRef resolved;
    if (!base || !c_.FindPath(*base, split.path, resolved.path))
      return r.Fail(ContentErrorKind::DanglingReference, v,
                    shown + " names no object (paths start below the root of " + *v.file + ")");
    // The full path is used here to look up the node, while refs_ keeps just the part below the
    // base. When another file nests this template, Rebase alters the base alone and the recorded
    // path still holds: base {} and path {0} become base {2} and path {0}.
    std::vector<int> full = *v.base;
    full.insert(full.end(), resolved.path.begin(), resolved.path.end());
    // Empty when a value written in the scene file itself uses an empty path; the scene's root is
    // a container and not an object to point at.
    if (c_.t_.isScene_ && full.empty())
      return r.Fail(ContentErrorKind::DanglingReference, v,
                    shown + ": a scene has no root object; start the path with one of its roots");
    const TemplateNode* node = c_.NodeAt(full);
    if (split.hasType) {
      if (split.type.empty())
        return r.Fail(ContentErrorKind::WrongType, v, "expected a component type name after '#' in " + shown);
      const ComponentType* named = TypeRegistry::Find(std::string(split.type));
      if (!named)
        return r.Fail(ContentErrorKind::UnknownComponentType, v,
                      "no component type \"" + std::string(split.type) + "\" is registered (in " + shown + ")");
      const int index = c_.FindComponent(*node, named);
      if (index < 0)
        return r.Fail(ContentErrorKind::DanglingReference, v,
                      "\"" + node->name + "\" has no " + named->name + " component (in " + shown + ")");
      if (!target.type)
        return r.Fail(ContentErrorKind::WrongReferenceType, v,
                      "the field holds an object, not a component; drop the #" + named->name + " of " + shown);
      // Tested on the component found rather than on the named type, so "#Base" is accepted when
      // the first match is a derived type that fits the field.
      if (!target.type->isInstance(c_.ComponentAt(*node, index)))
        return r.Fail(ContentErrorKind::WrongReferenceType, v,
                      "the field holds a " + target.type->name + "; " + shown + " is a " + named->name);
      resolved.component = index;
    } else if (target.type) {
      const int index = c_.FindComponent(*node, target.type);
      if (index < 0)
        return r.Fail(ContentErrorKind::WrongReferenceType, v,
                      "the field holds a " + target.type->name + "; " + shown + " has none");
      resolved.component = index;
    }
    c_.t_.refs_[v.json] = std::move(resolved);
    return true;
  }

  bool AssetField(JsonFieldReader& r, const JsonFieldReader::Value& v, const std::string& path,
                  AssetSlot& slot) override {
    std::shared_ptr<Asset> asset = content_files::AssetFor(slot.kind, path);
    if (!asset)
      return r.Fail(ContentErrorKind::MissingAsset, v,
                    std::string("expected a ") + slot.kind + " asset; none could be loaded from \"" + path + "\"");
    // The slot belongs to a prototype, so assigning serves as the type test; the result that
    // counts is recorded below.
    if (!slot.assign(asset))
      return r.Fail(ContentErrorKind::WrongType, v,
                    "\"" + path + "\" is a " + asset->Kind() + ", the field holds a " + slot.kind);
    if (asset->Kind() == std::string_view(Template::kKind))
      c_.t_.templateAssets_[v.json] = path;
    else
      c_.t_.assets_[v.json] = std::move(asset);
    return true;
  }

 private:
  TemplateCompiler& c_;
};

TemplateCompiler::TemplateCompiler(Template& out, std::shared_ptr<const ContentSource> source, std::string rootName)
    : t_(out), source_(std::move(source)), rootName_(std::move(rootName)) {}

TemplateCompiler::~TemplateCompiler() = default;

bool TemplateCompiler::Fail(ContentErrorKind kind, const std::string& ptr, std::string message) {
  return content_error::Raise(kind, source_->file, ptr, std::move(message));
}

bool TemplateCompiler::Compile() {
  try {
    t_.source_ = source_;
    const json& doc = *source_->document;
    if (!doc.is_object())
      return Fail(ContentErrorKind::WrongType, "",
                  "expected an object (a template) or {\"roots\": [...]} (a scene), got " +
                      JsonFieldReader::Describe(doc));
    bool ok;
    if (doc.contains("roots")) {
      ok = CompileScene(doc);
    } else {
      t_.root_.name = rootName_;
      ok = CompileNode(doc, "", {}, t_.root_);
      // A file that only varies another template is still named after itself.
      if (doc.contains("template") && !doc.contains("name")) t_.root_.name = rootName_;
    }
    // Needs the finished tree, with names as the overrides left them, because FindPath matches on
    // those names.
    if (!ok || !CheckValues(t_.root_)) return false;
    t_.objectCount_ = objects_;
    t_.componentCount_ = components_;
    t_.ok_ = true;
    return true;
  } catch (const std::exception& e) {
    // Component code (constructors, Fields) is not content, but it must not
    // take the game down with a bad file either.
    return Fail(ContentErrorKind::WrongType, "", std::string("could not be read: ") + e.what());
  }
}

bool TemplateCompiler::CompileScene(const json& doc) {
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "roots")
      return Fail(ContentErrorKind::UnknownField, JsonPointerAppend("", it.key()),
                  "unknown key \"" + it.key() + "\" in a scene; expected only \"roots\"");
  t_.isScene_ = true;
  t_.root_.name.clear();
  return CompileChildren(doc["roots"], "/roots", {}, t_.root_);
}

// Adds before comparing, so a total exactly at the limit passes. A failure ends the compilation,
// and the raised totals are not used again.
bool TemplateCompiler::CountObjects(int objects, int components, const std::string& ptr) {
  objects_ += objects;
  components_ += components;
  if (objects_ > content_files::kMaxObjects)
    return Fail(ContentErrorKind::TooLarge, ptr,
                "more than " + std::to_string(content_files::kMaxObjects) + " objects in one template");
  if (components_ > content_files::kMaxComponents)
    return Fail(ContentErrorKind::TooLarge, ptr,
                "more than " + std::to_string(content_files::kMaxComponents) + " components in one template");
  return true;
}

bool TemplateCompiler::CompileNode(const json& j, const std::string& ptr, const std::vector<int>& path,
                                   TemplateNode& out) {
  if (!j.is_object())
    return Fail(ContentErrorKind::WrongType, ptr, "expected an object, got " + JsonFieldReader::Describe(j));
  if (j.contains("template")) return CompileNested(j, ptr, path, out);
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!IsOneOf(it.key(), kObjectKeys))
      return Fail(ContentErrorKind::UnknownField, JsonPointerAppend(ptr, it.key()),
                  "unknown key \"" + it.key() + "\" on an object; expected one of: " + Join(kObjectKeys) +
                      " (or \"template\")");
  // Counted before the children are visited, so an oversized file stops at the limit instead of
  // being built in full.
  if (!CountObjects(1, 0, ptr) || !ReadObjectValues(j, ptr, out)) return false;
  if (auto it = j.find("components"); it != j.end()) {
    const std::string cp = JsonPointerAppend(ptr, "components");
    if (!it->is_array())
      return Fail(ContentErrorKind::WrongType, cp, "expected an array of components, got " + JsonFieldReader::Describe(*it));
    if (!CountObjects(0, int(it->size()), cp)) return false;
    out.components.resize(it->size());
    for (size_t i = 0; i < it->size(); ++i)
      if (!CompileComponent((*it)[i], JsonPointerAppend(cp, i), out.components[i])) return false;
  }
  if (auto it = j.find("children"); it != j.end())
    return CompileChildren(*it, JsonPointerAppend(ptr, "children"), path, out);
  return true;
}

bool TemplateCompiler::CompileChildren(const json& list, const std::string& ptr, const std::vector<int>& path,
                                       TemplateNode& out) {
  if (!list.is_array())
    return Fail(ContentErrorKind::WrongType, ptr, "expected an array of objects, got " + JsonFieldReader::Describe(list));
  out.children.reserve(out.children.size() + list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    std::vector<int> childPath = path;
    // The size before the append is the new child's index: after two nested children the first one
    // added gets 2, even though it is element 0 of the list.
    childPath.push_back(int(out.children.size()));
    TemplateNode& child = out.children.emplace_back();
    if (!CompileNode(list[i], JsonPointerAppend(ptr, i), childPath, child)) return false;
  }
  return true;
}

// The order matters: copy the nested tree, rebase its values, then apply this file's own keys,
// "set" and "children". Later steps win over earlier ones, and what they add keeps this file's
// root as its base.
bool TemplateCompiler::CompileNested(const json& j, const std::string& ptr, const std::vector<int>& path,
                                     TemplateNode& out) {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!IsOneOf(it.key(), kNestedKeys))
      return Fail(ContentErrorKind::UnknownField, JsonPointerAppend(ptr, it.key()),
                  "unknown key \"" + it.key() + "\" on a nested template; expected one of: " + Join(kNestedKeys));
  const json& name = j["template"];
  const std::string tp = JsonPointerAppend(ptr, "template");
  if (!name.is_string())
    return Fail(ContentErrorKind::WrongType, tp, "expected the path of a template, got " + JsonFieldReader::Describe(name));
  std::shared_ptr<Template> nested =
      content_files::NestedTemplate(name.get<std::string>(), content_files::Site{source_->file, tp});
  if (!nested) return false;
  if (nested->isScene_)
    return Fail(ContentErrorKind::WrongType, tp, "\"" + name.get<std::string>() + "\" is a scene, not a template");
  if (!CountObjects(nested->objectCount_, nested->componentCount_, ptr)) return false;
  // A copy of the whole node tree, so the changes below leave the nested template as it was; the
  // values still point at its JSON and share ownership of its source.
  out = nested->root_;
  // Must come before ApplyOverrides and CompileChildren, whose values already carry the right base
  // and would be shifted wrongly.
  Rebase(out, path);
  // Nesting the same template twice brings the same keys again; insert skips them, and the
  // existing entries serve both copies because their paths are relative to the base.
  t_.refs_.insert(nested->refs_.begin(), nested->refs_.end());
  t_.assets_.insert(nested->assets_.begin(), nested->assets_.end());
  t_.templateAssets_.insert(nested->templateAssets_.begin(), nested->templateAssets_.end());
  if (!ReadObjectValues(j, ptr, out)) return false;
  // Applied before "children" is read, so override paths can name just what the nested template
  // brought.
  if (auto it = j.find("set"); it != j.end() && !ApplyOverrides(*it, JsonPointerAppend(ptr, "set"), out))
    return false;
  if (auto it = j.find("children"); it != j.end())
    return CompileChildren(*it, JsonPointerAppend(ptr, "children"), path, out);
  return true;
}

bool TemplateCompiler::CompileComponent(const json& j, const std::string& ptr, TemplateComponent& out) {
  if (!j.is_object())
    return Fail(ContentErrorKind::WrongType, ptr,
                "expected a component {\"type\": ..., fields...}, got " + JsonFieldReader::Describe(j));
  const std::string tp = JsonPointerAppend(ptr, "type");
  auto it = j.find("type");
  if (it == j.end() || !it->is_string())
    return Fail(ContentErrorKind::WrongType, it == j.end() ? ptr : tp,
                "expected \"type\": the name of a registered component type");
  const std::string& typeName = it->get_ref<const std::string&>();
  const ComponentType* type = TypeRegistry::Find(typeName);
  // Types without a create function are turned away here, so that Prototype can call create on any
  // type stored in a node.
  if (!type || !type->create)
    return Fail(ContentErrorKind::UnknownComponentType, tp,
                type ? "\"" + typeName + "\" is an abstract type that content cannot create"
                     : "no component type \"" + typeName + "\" is registered");
  // Asks whether a Transform counts as this type, which also catches a base type of Transform.
  if (type->isInstance(TransformPrototype()))
    return Fail(ContentErrorKind::UnknownComponentType, tp,
                "every object has its Transform already; give the object position, euler and scale instead");
  out.type = type;
  for (auto f = j.begin(); f != j.end(); ++f) {
    if (f.key() == "type") continue;
    if (f.key() == "enabled") {
      if (!f->is_boolean())
        return Fail(ContentErrorKind::WrongType, JsonPointerAppend(ptr, "enabled"),
                    "expected true or false, got " + JsonFieldReader::Describe(*f));
      out.enabled = f->get<bool>();
      continue;
    }
    // The value is kept unread until CheckValues. The empty base means that its references start
    // at this file's root, wherever in the tree the component sits.
    out.values.push_back(TemplateValue{f.key(), &*f, source_, JsonPointerAppend(ptr, f.key()), {}});
  }
  return true;
}

// Writes just the keys that are present, which lets one function fill a fresh node, adjust a
// nested root and apply an override.
bool TemplateCompiler::ReadObjectValues(const json& j, const std::string& ptr, TemplateNode& out) {
  auto text = [&](const char* key, std::string& dst) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_string())
      return Fail(ContentErrorKind::WrongType, JsonPointerAppend(ptr, key),
                  "expected a string, got " + JsonFieldReader::Describe(*it));
    dst = it->get<std::string>();
    return true;
  };
  auto vector3 = [&](const char* key, vec3& dst) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    const std::string vp = JsonPointerAppend(ptr, key);
    if (!it->is_array() || it->size() != 3)
      return Fail(ContentErrorKind::WrongType, vp, "expected an array of 3 numbers, got " + JsonFieldReader::Describe(*it));
    // Collected in a local first, so a bad third element leaves dst untouched.
    vec3 v;
    for (int i = 0; i < 3; ++i) {
      const json& e = (*it)[size_t(i)];
      const double d = e.is_number() ? e.get<double>() : 0;
      // The range is tested as double, before narrowing: 1e39 is a valid JSON number but lies
      // beyond the float maximum of about 3.4e38.
      if (!e.is_number() || std::fabs(d) > double(FLT_MAX))
        return Fail(ContentErrorKind::WrongType, JsonPointerAppend(vp, size_t(i)),
                    "expected a number, got " + JsonFieldReader::Describe(e));
      v[i] = float(d);
    }
    dst = v;
    return true;
  };
  if (!text("name", out.name) || !text("tag", out.tag)) return false;
  if (auto it = j.find("active"); it != j.end()) {
    if (!it->is_boolean())
      return Fail(ContentErrorKind::WrongType, JsonPointerAppend(ptr, "active"),
                  "expected true or false, got " + JsonFieldReader::Describe(*it));
    out.active = it->get<bool>();
  }
  return vector3("position", out.position) && vector3("euler", out.euler) && vector3("scale", out.scale);
}

// The first pass turns each key into pointers, the second writes through them. With "A" renamed to
// "B" under one key, "A/C" under another still finds its object.
bool TemplateCompiler::ApplyOverrides(const json& set, const std::string& ptr, TemplateNode& nested) {
  if (!set.is_object())
    return Fail(ContentErrorKind::WrongType, ptr,
                "expected an object of overrides {\"Path/To/Child#Type\": {...}}, got " + JsonFieldReader::Describe(set));
  // Every path names an object as the nested template has it; resolve them all
  // before any rename in this block can change what a later key means.
  struct Target {
    // Pointers into the nested tree, which hold because neither pass adds or removes nodes or
    // components.
    TemplateNode* node;
    TemplateComponent* component;
    const json* value;
    std::string ptr;
  };
  std::vector<Target> targets;
  for (auto it = set.begin(); it != set.end(); ++it) {
    const std::string kp = JsonPointerAppend(ptr, it.key());
    const PathAndType split = SplitType(it.key());
    // "." and "" both mean the nested root, so ".#Type" and "#Type" reach the same component.
    const std::string_view path = split.path == "." ? std::string_view() : split.path;
    std::vector<int> indices;
    if (!FindPath(nested, path, indices))
      return Fail(ContentErrorKind::DanglingReference, kp,
                  "the nested template has no object \"" + std::string(path) + "\"");
    TemplateNode* node = &nested;
    for (int i : indices) node = &node->children[size_t(i)];
    if (!it->is_object())
      return Fail(ContentErrorKind::WrongType, kp,
                  std::string("expected an object of ") + (split.hasType ? "field values" : "object values") +
                      ", got " + JsonFieldReader::Describe(*it));
    Target target{node, nullptr, &*it, kp};
    if (split.hasType) {
      const ComponentType* type = split.type.empty() ? nullptr : TypeRegistry::Find(std::string(split.type));
      if (!type)
        return Fail(ContentErrorKind::UnknownComponentType, kp,
                    "no component type \"" + std::string(split.type) + "\" is registered");
      // Searches the listed components, so the Transform is not found; position, euler and scale
      // are set with an object override instead. With several matches the first one is taken.
      for (auto& c : node->components)
        if (type->isInstance(Prototype(c.type))) {
          target.component = &c;
          break;
        }
      if (!target.component)
        return Fail(ContentErrorKind::DanglingReference, kp, "\"" + node->name + "\" has no " + type->name + " component");
    }
    targets.push_back(std::move(target));
  }
  for (Target& target : targets) {
    const json& value = *target.value;
    if (!target.component) {
      for (auto it = value.begin(); it != value.end(); ++it)
        if (!IsOneOf(it.key(), kOverrideKeys))
          return Fail(ContentErrorKind::UnknownField, JsonPointerAppend(target.ptr, it.key()),
                      "unknown key \"" + it.key() + "\" for an object override; expected one of: " + Join(kOverrideKeys));
      if (!ReadObjectValues(value, target.ptr, *target.node)) return false;
      continue;
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
      const std::string fp = JsonPointerAppend(target.ptr, it.key());
      if (it.key() == "enabled") {
        if (!it->is_boolean())
          return Fail(ContentErrorKind::WrongType, fp, "expected true or false, got " + JsonFieldReader::Describe(*it));
        target.component->enabled = it->get<bool>();
        continue;
      }
      // A field's value is replaced whole (an array or record too).
      TemplateValue replacement{it.key(), &*it, source_, fp, {}};
      auto& values = target.component->values;
      auto old = std::find_if(values.begin(), values.end(), [&](const TemplateValue& v) { return v.name == it.key(); });
      // The replacement brings this file's source and an empty base. CheckValues will therefore
      // check the component again, and references in the new value start at this file's root,
      // while untouched values keep resolving inside the nested template.
      if (old != values.end())
        *old = std::move(replacement);
      else
        values.push_back(std::move(replacement));
    }
  }
  return true;
}

// Walks the tree without recursion and checks the components that hold at least one value from
// this file. Others came in unchanged from nested templates, whose own compilation checked them.
bool TemplateCompiler::CheckValues(const TemplateNode& root) {
  Checker checker(*this);
  JsonFieldReader reader(checker);
  std::vector<const TemplateNode*> stack{&root};
  while (!stack.empty()) {
    const TemplateNode* node = stack.back();
    stack.pop_back();
    for (const TemplateComponent& c : node->components) {
      const bool written = std::any_of(c.values.begin(), c.values.end(),
                                       [&](const TemplateValue& v) { return v.source == source_; });
      if (!written) continue;
      Component* proto = Prototype(c.type);
      // All components of one type are read into the same prototype, whose field contents are of
      // no further use; what lasts are the entries the Checker writes to the Template.
      if (!reader.ReadValues(c.values, source_.get(), c.type->name, [proto](FieldVisitor& v) { proto->Fields(v); }))
        return false;
    }
    // Pushed in reverse so that the first child is popped first; the first error raised is then
    // the first in tree order.
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) stack.push_back(&*it);
  }
  return true;
}

// "A/B" takes "A", steps into it and goes on with "B". The first child with a matching name is
// followed without backtracking, so if two are called "A" the second cannot be reached by name. On
// failure out may hold the part found so far.
bool TemplateCompiler::FindPath(const TemplateNode& from, std::string_view path, std::vector<int>& out) const {
  out.clear();
  const TemplateNode* cur = &from;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    int found = -1;
    for (size_t i = 0; i < cur->children.size(); ++i)
      if (cur->children[i].name == part) {
        found = int(i);
        break;
      }
    if (found < 0) return false;
    out.push_back(found);
    cur = &cur->children[size_t(found)];
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
    if (path.empty()) return false;  // "A/" names nothing
  }
  return true;
}

// Follows indices from the root of the tree being compiled; an empty path gives the root, an index
// outside the child list gives null.
const TemplateNode* TemplateCompiler::NodeAt(const std::vector<int>& path) const {
  const TemplateNode* cur = &t_.root_;
  for (int i : path) {
    if (i < 0 || size_t(i) >= cur->children.size()) return nullptr;
    cur = &cur->children[size_t(i)];
  }
  return cur;
}

// Made on first use and kept for the whole compilation. The type must have a create function,
// which holds for types taken from a node's components but not for an abstract type named in a
// reference.
Component* TemplateCompiler::Prototype(const ComponentType* type) {
  auto& slot = prototypes_[type];
  if (!slot) slot = type->create();
  return slot.get();
}

Component* TemplateCompiler::TransformPrototype() {
  if (!transform_) transform_ = std::make_shared<Transform>();
  return transform_.get();
}

// Tests prototypes rather than comparing types, so an abstract or base type finds a derived
// component. The result is shifted by one for the Transform: components[0] gives 1. A type that a
// Transform also satisfies gives 0 without looking further.
int TemplateCompiler::FindComponent(const TemplateNode& node, const ComponentType* type) {
  if (type->isInstance(TransformPrototype())) return 0;
  for (size_t i = 0; i < node.components.size(); ++i)
    if (type->isInstance(Prototype(node.components[i].type))) return int(i) + 1;
  return -1;
}

Component* TemplateCompiler::ComponentAt(const TemplateNode& node, int index) {
  return index == 0 ? TransformPrototype() : Prototype(node.components[size_t(index) - 1].type);
}

}  // namespace pincut
