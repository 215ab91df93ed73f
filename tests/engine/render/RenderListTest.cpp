/*
 * Checks three things: which meshes, lines and camera a render list takes from a scene, when the
 * render system hands that list to a backend, and that the render component types can be created
 * by name. The list tests build the list straight from a scene, while the system test goes through
 * Scene::Tick and reads back what a counting backend recorded. The type test needs no scene: it
 * creates each component through the registry and collects its field names with a visitor.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"

using namespace pincut;

namespace {

// The frame count adds up over all draws, while the mesh count and camera flag are overwritten by
// each one, so those two describe the latest frame only.
struct CountingBackend : RenderBackend {
  int frames = 0;
  size_t meshes = 0;
  bool sawCamera = false;
  void Draw(Scene&, const RenderList& list) override {
    ++frames;
    meshes = list.meshes.size();
    sawCamera = list.camera.camera != nullptr;
  }
};

// Both components are needed for a ball to be listed: the "No filter" object below has a renderer
// alone and is expected to be left out.
SceneObject* MakeBall(Scene& scene, const char* name, vec3 position) {
  SceneObject* o = scene.CreateObject(name);
  o->transform()->SetPosition(position);
  o->AddComponent<MeshFilter>()->mesh = Mesh::Load("builtin/Sphere");
  o->AddComponent<MeshRenderer>();
  return o;
}

// Records the names a component lists as its serialised fields.
struct NameRecorder : FieldVisitor {
  // Keeps call order and repeats, so a field listed twice shows up as two entries.
  std::vector<std::string> names;
  // A null name is skipped, because a std::string cannot be built from a null pointer.
  void Note(const char* n) {
    if (n) names.push_back(n);
  }
  void Bool(const char* n, bool&) override { Note(n); }
  void Int(const char* n, int32_t&) override { Note(n); }
  void Int64(const char* n, int64_t&) override { Note(n); }
  void Float(const char* n, float&) override { Note(n); }
  void String(const char* n, std::string&) override { Note(n); }
  void Vec2(const char* n, vec2&) override { Note(n); }
  void Vec3(const char* n, vec3&) override { Note(n); }
  void Vec4(const char* n, vec4&) override { Note(n); }
  void Enum(const char* n, int32_t&, const EnumNames&) override { Note(n); }
  void ObjectRef(const char* n, RefBase&, RefTarget) override { Note(n); }
  void AssetRef(const char* n, AssetSlot&) override { Note(n); }
  // Notes the struct's own name without running the callback, so names nested inside it never
  // count as repeats of outer ones.
  void Struct(const char* n, const std::function<void(FieldVisitor&)>&) override { Note(n); }
  void Array(const char* n, ArraySlot&) override { Note(n); }
};

}  // namespace

TEST(RenderList, ListsOnlyWhatIsVisible) {
  Scene scene;
  SceneObject* cam = scene.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->backgroundColor = Color(1, 0, 0, 1);
  MakeBall(scene, "Shown", vec3(1, 2, 3));
  MakeBall(scene, "Disabled", vec3(0))->GetComponent<MeshRenderer>()->SetEnabled(false);
  MakeBall(scene, "Inactive", vec3(0))->SetActive(false);
  // The child stays active itself; only its parent is switched off, which must hide it too.
  SceneObject* parent = scene.CreateObject("Hidden parent");
  MakeBall(scene, "Child", vec3(0))->transform()->SetParent(parent->transform());
  parent->SetActive(false);
  scene.CreateObject("No filter")->AddComponent<MeshRenderer>();

  auto* line = scene.CreateObject("Line")->AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(1, vec3(0, 5, 0));
  scene.CreateObject("Point")->AddComponent<LineRenderer>()->SetPositionCount(1);  // nothing to draw

  // The scene holds five mesh renderers and two line renderers by now, and one of each should be
  // listed.
  const RenderList list = RenderList::Build(scene);
  ASSERT_EQ(list.meshes.size(), 1u);
  EXPECT_EQ(list.meshes[0].renderer->gameObject()->name, "Shown");
  // Column 3 of a glm matrix is its translation, so this compares the ball's world position.
  EXPECT_EQ(vec3(list.meshes[0].localToWorld[3]), vec3(1, 2, 3));
  ASSERT_EQ(list.meshes[0].materials.size(), 1u);  // a plain one stands in
  EXPECT_TRUE(list.meshes[0].materials[0]);
  ASSERT_EQ(list.lines.size(), 1u);
  EXPECT_EQ(list.lines[0].points[1], vec3(0, 5, 0));
  EXPECT_EQ(list.camera.background, Color(1, 0, 0, 1));
}

TEST(RenderList, LinesInLocalSpaceAreListedInTheWorld) {
  Scene scene;
  SceneObject* o = scene.CreateObject("Line");
  o->transform()->SetPosition(vec3(10, 0, 0));
  auto* line = o->AddComponent<LineRenderer>();
  line->useWorldSpace = false;
  line->SetPositions({vec3(0), vec3(0, 1, 0)});
  // The object sits at x = 10, so the local point (0, 1, 0) comes out as (10, 1, 0).
  EXPECT_EQ(line->WorldPositions()[1], vec3(10, 1, 0));
  EXPECT_EQ(line->GetPosition(5), vec3(0));
  line->SetPosition(-1, vec3(1));  // reported, ignored
  EXPECT_EQ(line->positionCount(), 2);
}

TEST(RenderSystem, DrawsOncePerFrameOnlyWithABackend) {
  Scene scene;
  MakeBall(scene, "Ball", vec3(0));
  for (int i = 0; i < 3; ++i) scene.Tick(1.0f / 60);  // headless: nothing to call

  auto backend = std::make_shared<CountingBackend>();
  RenderSystem::Attach(scene, backend);
  for (int i = 0; i < 3; ++i) scene.Tick(1.0f / 60);
  // The three ticks before Attach are not made up for, so the count is 3 and not 6.
  EXPECT_EQ(backend->frames, 3);
  EXPECT_EQ(backend->meshes, 1u);
  // A scene without a camera is still drawn; the list's camera pointer is then null.
  EXPECT_FALSE(backend->sawCamera);

  // The backend survives a scene load; the new content is what it draws.
  scene.Load([](Scene& s) {
    SceneObject* cam = s.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    return true;
  });
  scene.Tick(1.0f / 60);
  // One more tick takes the count from 3 to 4, so the load itself draws nothing, and the ball is
  // gone from the list.
  EXPECT_EQ(backend->frames, 4);
  EXPECT_EQ(backend->meshes, 0u);
  EXPECT_TRUE(backend->sawCamera);
}

TEST(RenderTypes, EveryComponentIsKnownByNameWithItsFields) {
  RegisterRenderTypes();
  RegisterRenderTypes();  // a second call changes nothing
  const std::pair<const char*, const char*> expected[] = {
      {"Camera", "fieldOfView"},   {"MeshFilter", "mesh"},        {"MeshRenderer", "materials"},
      {"Light", "intensity"},      {"LineRenderer", "positions"}, {"ParticleSystem", "bursts"},
      {"Animator", "transitions"},
  };
  for (auto [type, field] : expected) {
    SCOPED_TRACE(type);
    const ComponentType* t = TypeRegistry::Find(type);
    ASSERT_NE(t, nullptr);
    // Stops here if there is no factory, before the call below would go through an empty one.
    ASSERT_TRUE(t->create);
    auto c = t->create();
    EXPECT_EQ(c->TypeName(), type);
    NameRecorder names;
    c->Fields(names);
    EXPECT_NE(std::find(names.names.begin(), names.names.end(), field), names.names.end());
    // A set drops repeats, so the two sizes agree only when every recorded name is unique.
    EXPECT_EQ(std::set<std::string>(names.names.begin(), names.names.end()).size(), names.names.size())
        << "a field name appears twice";
  }
  for (const char* kind : {Mesh::kKind, Material::kKind, Texture::kKind}) EXPECT_TRUE(AssetLoaders::Has(kind));
}
