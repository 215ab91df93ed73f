/*
 * Implements the public entry points for loading and instantiating content, mostly by clearing the
 * error channel and handing over to content_files, TemplateBuilder or AssetLoaders. Instances and
 * scenes share one order: check the template and destination, build the whole tree outside the
 * scene, and only then let the scene adopt it, so a failed build adds nothing. Loads by kind go
 * through loaders registered beforehand, except templates, which are loaded directly.
 */
#include "engine/assets/Resources.h"

#include <filesystem>

#include "engine/assets/ContentFiles.h"
#include "engine/assets/TemplateBuilder.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace pincut {
namespace {

// An empty path stays empty instead of turning into ".json".
std::string FileOf(const Template& t) { return t.path.empty() ? std::string() : t.path + ".json"; }

// Checks shared by both Instantiate overloads; null (raised) if there is no
// usable template or nowhere to put the instance.
Scene* Destination(const std::shared_ptr<Template>& t, Transform* parent) {
  if (!t) {
    content_error::Raise(ContentErrorKind::MissingAsset, "", "", "no template to instantiate");
    return nullptr;
  }
  if (!t->ok()) {
    content_error::Raise(ContentErrorKind::MissingAsset, FileOf(*t), "", "the template did not load");
    return nullptr;
  }
  if (t->isScene()) {
    content_error::Raise(ContentErrorKind::WrongType, FileOf(*t), "",
                         "a scene file cannot be instantiated; load it with Resources::LoadScene");
    return nullptr;
  }
  // The parent decides the scene, so an instance made under it joins that scene even when another
  // one is active.
  if (parent) {
    SceneObject* o = parent->gameObject();
    if (!o || o->IsDestroyed() || !o->scene()) {
      content_error::Raise(ContentErrorKind::NoScene, FileOf(*t), "", "the parent is destroyed or in no scene");
      return nullptr;
    }
    return o->scene();
  }
  if (!Scene::Active()) content_error::Raise(ContentErrorKind::NoScene, FileOf(*t), "", "no active scene");
  return Scene::Active();
}

}  // namespace

void Resources::SetRoot(std::string dir) { content_files::SetRoot(std::move(dir)); }
const std::string& Resources::Root() { return content_files::Root(); }
void Resources::ClearCache() { content_files::ClearCache(); }

std::shared_ptr<Template> Resources::Load(const std::string& path) {
  // Cleared on entry, so a later LastError does not show a failure from an earlier call.
  content_error::Clear();
  return content_files::LoadTemplate(path, nullptr);
}

std::shared_ptr<Template> Resources::LoadFromText(std::string_view json, const std::string& name) {
  content_error::Clear();
  return content_files::CompileText(json, name);
}

SceneObject* Resources::Instantiate(const std::shared_ptr<Template>& t, Transform* parent) {
  content_error::Clear();
  Scene* scene = Destination(t, parent);
  if (!scene) return nullptr;
  std::shared_ptr<SceneObject> root = TemplateBuilder(*t).Build();
  if (!root) return nullptr;
  return scene->Adopt(std::move(root), parent, false);
}

SceneObject* Resources::Instantiate(const std::shared_ptr<Template>& t, vec3 position, quat rotation,
                                    Transform* parent) {
  content_error::Clear();
  Scene* scene = Destination(t, parent);
  if (!scene) return nullptr;
  std::shared_ptr<SceneObject> root = TemplateBuilder(*t).Build();
  if (!root) return nullptr;
  // Placed before it joins the scene, so that Awake already sees the pose.
  Transform* rt = root->transform();
  if (parent) {
    // World values are converted to the parent's frame because the root is adopted under that
    // parent below. With an unrotated, unscaled parent at (10, 0, 0), a requested (12, 0, 0)
    // becomes the local position (2, 0, 0). The scale stays as the template built it.
    rt->SetLocalPosition(parent->InverseTransformPoint(position));
    rt->SetLocalRotation(glm::inverse(parent->rotation()) * rotation);
  } else {
    rt->SetLocalPosition(position);
    rt->SetLocalRotation(rotation);
  }
  return scene->Adopt(std::move(root), parent, false);
}

bool Resources::LoadScene(const std::string& path) {
  std::shared_ptr<Template> t = Load(path);
  // A null result stops here, which keeps the error raised by Load; the other overload would clear
  // it.
  return t && LoadScene(t);
}

bool Resources::LoadScene(const std::shared_ptr<Template>& t) {
  content_error::Clear();
  if (!t || !t->ok())
    return content_error::Raise(ContentErrorKind::MissingAsset, t ? FileOf(*t) : "", "", "no scene to load");
  if (!t->isScene())
    return content_error::Raise(ContentErrorKind::WrongType, FileOf(*t), "",
                                "expected a scene file {\"roots\": [...]}, got a template");
  Scene* scene = Scene::Active();
  if (!scene) return content_error::Raise(ContentErrorKind::NoScene, FileOf(*t), "", "no active scene");
  // The roots are built under a holder that never joins the scene, so that a
  // failure leaves the current scene untouched.
  std::shared_ptr<SceneObject> holder = TemplateBuilder(*t).Build();
  if (!holder) return false;
  std::vector<std::shared_ptr<SceneObject>> roots;
  std::vector<bool> active;
  // Detaching a root removes it from the holder, so child 0 is the next root each time and the
  // file's order is kept. The shared pointer is taken first, so the root stays alive without its
  // parent.
  while (holder->transform()->childCount() > 0) {
    auto root = holder->transform()->GetChild(0)->gameObject()->shared();
    // Read before SetActive(false) overwrites it. For an active root A and an inactive root B, the
    // list becomes {true, false}, and only A is switched on again below.
    active.push_back(root->activeSelf());
    // Kept asleep until every root is in: an Awake may look for any of them.
    root->SetActive(false);
    root->transform()->SetParent(nullptr, false);
    roots.push_back(std::move(root));
  }
  return scene->Load([&](Scene& s) {
    // Passed without a move: the second loop still needs these pointers after the scene has taken
    // the roots.
    for (auto& root : roots) s.Adopt(root);
    // A second pass, since waking may only start once all roots are adopted. Waking one root can
    // destroy a later one, hence the IsDestroyed test.
    for (size_t i = 0; i < roots.size(); ++i)
      if (active[i] && !roots[i]->IsDestroyed()) roots[i]->SetActive(true);
    return true;
  });
}

std::shared_ptr<Asset> Resources::LoadAsset(const std::string& kind, const std::string& path) {
  content_error::Clear();
  // Skips the registered loader, which goes through AssetFor and may hand out a template that is
  // still loading.
  if (kind == Template::kKind) return content_files::LoadTemplate(path, nullptr);
  // Tested before the kind, so a malformed path is reported as such even when the kind has no
  // loader.
  if (!content_files::CheckPath(path, nullptr)) return nullptr;
  if (!AssetLoaders::Has(kind)) {
    content_error::Raise(ContentErrorKind::MissingAsset, path, "", "no loader for assets of kind " + kind);
    return nullptr;
  }
  std::shared_ptr<Asset> asset = AssetLoaders::Load(kind, path);
  // Loaders of other areas report their own failures; make sure the caller
  // still sees one.
  if (!asset && !content_error::Current())
    content_error::Raise(ContentErrorKind::MissingAsset, path, "", "no " + kind + " \"" + path + "\" could be loaded");
  return asset;
}

void Resources::RegisterDataAsset(const std::string& kind, std::function<std::shared_ptr<Asset>()> make,
                                  std::function<void(Asset&, FieldVisitor&)> fields) {
  // The loader runs long after this call returns, so it owns copies of the kind and both
  // callbacks.
  AssetLoaders::Register(kind, [kind, make = std::move(make), fields = std::move(fields)](const std::string& path) {
    return content_files::LoadData(kind, path, make, fields);
  });
}

std::string Resources::FilePath(const std::string& path, const std::string& extension) {
  if (!content_files::CheckPath(path, nullptr)) return {};
  // The extension is appended as text and must bring its own dot: "Balls/0" with ".png" gives
  // "Balls/0.png" below the root.
  return (std::filesystem::path(Root()) / (path + extension)).string();
}

const ContentError& Resources::LastError() { return content_error::Current(); }

void RegisterAssetsTypes() {
  RegisterCoreTypes();
  // Uses AssetFor rather than LoadTemplate, so a template that reaches itself through asset fields
  // can still finish loading.
  AssetLoaders::Register(Template::kKind, [](const std::string& path) -> std::shared_ptr<Asset> {
    return content_files::AssetFor(Template::kKind, path);
  });
}

}  // namespace pincut
