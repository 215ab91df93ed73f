#pragma once
// Content by path: templates, scenes and data assets, all in one JSON format.
//
// An object:
//   {"name": "Ball", "tag": "Player", "active": true,
//    "position": [0, 1, 0], "euler": [0, 0, 90], "scale": [1, 1, 1],   (local values)
//    "components": [{"type": "RigidBody", "mass": 2, "enabled": true}, ...],
//    "children": [ ...objects... ]}
// Every key is optional. Component keys other than "type" and "enabled" are the
// fields the component declares in Fields(); a missing field keeps its C++
// default, an undeclared key is an error. Values: numbers; true/false; strings;
// enumerations by name; vectors and colours as arrays ([r, g, b, a]); records
// as objects; lists as arrays; references and assets as below.
//
// A nested template, with overrides:
//   {"template": "Pieces/TNT", "name": "TNT (2)", "position": [3, 0, 0],
//    "set": {"": {"tag": "Bomb"},                       object values of the nested root
//            "Fuse/Spark": {"active": false},          ...or of an object inside it
//            "#Explosive": {"radius": 4},              fields of a component on the root
//            "Fuse#Light": {"range": 2, "enabled": false}},
//    "children": [ ...objects appended to the nested root... ]}
// Keys of "set" are a path inside the nested template ("" or "." = its root),
// optionally followed by #TypeName for a component (the first of that type).
// An override replaces a field's value whole (a list or record too). Paths are
// resolved all together, as the nested template names its objects.
//
// References, by path from the root of the file they are written in:
//   "@"                the root          "@Ropes/Rope (1)"   an object below it
//   "@Rope (1)#Rope3D" that component    null                empty
// A field of type Ref<SceneObject> takes the object; Ref<Transform> its
// transform; any other Ref<T> the first component that is a T (or the named
// one, which must be a T). A reference written inside a nested template stays
// inside each copy of it; one written in an override points into the file that
// wrote it. Each step of a path takes the first child of that name; names in
// paths cannot hold '/' or '#'.
//
// Assets: {"asset": "Balls/0"}, loaded by the loader of the field's asset kind.
//
// A scene file: {"roots": [ ...objects... ]}; its references start at a root name.
//
// Every error names the file, the JSON pointer and what was expected, once, on
// the engine's error channel; the call returns an empty result and leaves no
// half-built objects anywhere.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/assets/ContentError.h"
#include "engine/assets/Template.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace pincut {

class SceneObject;
class Transform;

class Resources {
 public:
  // The directory content paths are relative to. Default: $PINCUT_ASSETS, else
  // the source tree's assets/. Setting it forgets everything loaded.
  static void SetRoot(std::string dir);
  static const std::string& Root();
  // Forgets every loaded template and data asset (content reloads, tests).
  static void ClearCache();

  // `<root>/<path>.json`, read once and kept. Null on any error.
  static std::shared_ptr<Template> Load(const std::string& path);
  // A template from text (tools, the fuzzer); not kept. `name` stands for the
  // file in errors. Nested templates still load from the root.
  static std::shared_ptr<Template> LoadFromText(std::string_view json, const std::string& name);

  // A fresh instance in the active scene (or `parent`'s), the template's root
  // local values kept relative to `parent`. Its components wake (Awake, then
  // OnEnable, parents first) once the whole tree is built and filled. Null
  // (and nothing added) on error.
  static SceneObject* Instantiate(const std::shared_ptr<Template>& t, Transform* parent = nullptr);
  // Same, with the root placed at a world position and rotation.
  static SceneObject* Instantiate(const std::shared_ptr<Template>& t, vec3 position, quat rotation = quat(1, 0, 0, 0),
                                  Transform* parent = nullptr);

  // Replaces the active scene's roots (except those kept across loads) with a
  // scene file's roots, all built before any of them wakes. On error the scene
  // is left as it was.
  static bool LoadScene(const std::string& path);
  static bool LoadScene(const std::shared_ptr<Template>& scene);

  // Any asset by kind, through the loader registered for it.
  static std::shared_ptr<Asset> LoadAsset(const std::string& kind, const std::string& path);
  template <class T>
  static std::shared_ptr<T> LoadAsset(const std::string& path) {
    return std::dynamic_pointer_cast<T>(LoadAsset(T::kKind, path));
  }

  // Registers T (an Asset with kKind and a Fields() member) as a kind read from
  // `<root>/<path>.json` through the same field reader: {field: value, ...}.
  template <class T>
  static void RegisterDataAsset() {
    static_assert(std::is_base_of_v<Asset, T>, "a data asset derives Asset");
    RegisterDataAsset(
        T::kKind, [] { return std::static_pointer_cast<Asset>(std::make_shared<T>()); },
        [](Asset& a, FieldVisitor& v) { static_cast<T&>(a).Fields(v); });
  }
  static void RegisterDataAsset(const std::string& kind, std::function<std::shared_ptr<Asset>()> make,
                                std::function<void(Asset&, FieldVisitor&)> fields);

  // `<root>/<path><extension>` for loaders of other kinds (sprites, sounds),
  // after the same checks as Load; empty (BadPath raised) for a path that is
  // empty, absolute or climbs out of the root.
  static std::string FilePath(const std::string& path, const std::string& extension);

  // The error of the last call above (kind None after a success).
  static const ContentError& LastError();
};

// Registers the "Template" asset kind (and the core's types content names).
void RegisterAssetsTypes();

}  // namespace pincut
