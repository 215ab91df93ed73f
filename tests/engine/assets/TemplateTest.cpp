/*
 * Writes small JSON templates, data assets and scenes, loads them through Resources and inspects
 * the objects that come out. Load reads a file into a shared, cached template, and Instantiate
 * turns that into a separate tree of objects in the scene, with references pointing inside the new
 * tree. The nesting tests share kBomb and kLevel, where one file includes another and overrides
 * parts of it. Events() and SpriteLoads() come from the fixture and show when components wake and
 * how often a sprite is loaded. Later tests cover failed instantiation, world poses, scene files,
 * the list of accepted field names and the limits on paths.
 */
#include "AssetsFixture.h"
#include "engine/core/FieldNames.h"

using namespace assets_test;

namespace {

// A bomb with a fuse; its Probe points at the fuse's Probe.
constexpr const char* kBomb = R"J({
  "name": "Bomb", "tag": "Bomb",
  "components": [{"type": "Probe", "count": 1, "peer": "@Fuse", "anchor": "@Fuse"}],
  "children": [{"name": "Fuse", "components": [{"type": "Probe", "count": 2}]}]
})J";

// Two bombs, the first one varied, plus an object that points into both.
constexpr const char* kLevel = R"J({
  "children": [
    {"template": "Pieces/Bomb", "name": "Bomb (1)", "position": [1, 2, 3],
     "set": {"#Probe": {"count": 10},
             "Fuse": {"name": "Wick", "active": false},
             "Fuse#Probe": {"text": "lit", "enabled": false}},
     "children": [{"name": "Extra"}]},
    {"template": "Pieces/Bomb", "name": "Bomb (2)",
     "set": {"#Probe": {"target": "@Bomb (1)/Wick"}}}
  ],
  "components": [{"type": "Probe", "peers": ["@Bomb (1)", "@Bomb (2)/Fuse", "@Bomb (1)/Wick", null]}]
})J";

// One component sets nearly every kind of plain value and a second sets none, so the same load
// shows both what is read and what stays at its default.
TEST_F(AssetsTest, FieldsOfEveryKindAreReadAndMissingOnesKeepTheirDefaults) {
  Write("Everything", R"J({"components": [
    {"type": "Probe", "flag": true, "count": 7.0, "big": 9007199254740993, "speed": 2.25, "text": "hi",
     "size": [1, 2], "offset": [1, 2, 3], "tint": [0.1, 0.2, 0.3, 0.4], "mode": "Fast",
     "throwData": {"speed": 4}, "throws": [{"direction": [1, 0, 0]}, {}], "numbers": [5, -6]},
    {"type": "Probe"}]})J");
  SceneObject* o = Resources::Instantiate(Resources::Load("Everything"));
  ASSERT_NE(o, nullptr) << Resources::LastError().ToString();
  auto probes = o->GetComponents<Probe>();
  ASSERT_EQ(probes.size(), 2u);
  const Probe& p = *probes[0];
  EXPECT_TRUE(p.flag);
  // Written as 7.0 in the file: a number with a decimal point suits an integer field as long as
  // its value is whole.
  EXPECT_EQ(p.count, 7);
  EXPECT_EQ(p.big, int64_t(9007199254740993));  // beyond a double's exact integers
  EXPECT_FLOAT_EQ(p.speed, 2.25f);
  EXPECT_EQ(p.text, "hi");
  EXPECT_EQ(p.size, vec2(1, 2));
  EXPECT_EQ(p.offset, vec3(1, 2, 3));
  EXPECT_EQ(p.tint, Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(p.mode, Mode::Fast);
  EXPECT_FLOAT_EQ(p.throwData.speed, 4);
  EXPECT_EQ(p.throwData.direction, vec3(0, 1, 0)) << "a record keeps the defaults of fields it omits";
  ASSERT_EQ(p.throws.size(), 2u);
  EXPECT_EQ(p.throws[0].direction, vec3(1, 0, 0));
  // The second entry is an empty object, which still adds a record to the list, with its default
  // speed of 1.
  EXPECT_FLOAT_EQ(p.throws[1].speed, 1);
  EXPECT_EQ(p.numbers, (std::vector<int32_t>{5, -6}));
  // Only the type was given for this one, so these values come from Probe's own initial values.
  const Probe& d = *probes[1];
  EXPECT_EQ(d.count, 3);
  EXPECT_EQ(d.text, "default");
  EXPECT_EQ(d.tint, Color(1, 1, 1, 1));
  EXPECT_EQ(d.mode, Mode::Slow);
}

TEST_F(AssetsTest, ObjectValuesAndDefaults) {
  Write("Pieces/Crate", R"J({"tag": "Box", "position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 2, 2],
    "children": [{}, {"name": "Lid", "active": false}]})J");
  SceneObject* o = Resources::Instantiate(Resources::Load("Pieces/Crate"));
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->name, "Crate") << "an unnamed root takes its file's name";
  EXPECT_EQ(o->tag, "Box");
  EXPECT_EQ(o->transform()->localPosition(), vec3(1, 2, 3));
  EXPECT_NEAR(o->transform()->localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(o->transform()->localScale(), vec3(2));
  ASSERT_EQ(o->transform()->childCount(), 2);
  // An unnamed child gets the fixed name "GameObject", whereas the unnamed root above is named
  // after the last part of its path, "Pieces/Crate".
  EXPECT_EQ(o->transform()->GetChild(0)->gameObject()->name, "GameObject");
  EXPECT_EQ(o->transform()->GetChild(0)->gameObject()->tag, "Untagged");
  EXPECT_FALSE(o->transform()->GetChild(1)->gameObject()->activeSelf());
  EXPECT_EQ(o->scene(), &scene());
}

// The keys under "set" are paths inside the nested template, with an optional "#Type" for a
// component; "#Probe" alone means a component on the nested root. Level renames Fuse to Wick, yet
// its other override for the same object still uses the key "Fuse#Probe". References written in
// Level itself see the result and say "@Bomb (1)/Wick".
TEST_F(AssetsTest, NestedTemplatesTakeOverridesAndKeepTheirOwnReferences) {
  Write("Pieces/Bomb", kBomb);
  Write("Level", kLevel);
  SceneObject* level = Resources::Instantiate(Resources::Load("Level"));
  ASSERT_NE(level, nullptr) << Resources::LastError().ToString();

  SceneObject* b1 = Child(level, "Bomb (1)");
  SceneObject* b2 = Child(level, "Bomb (2)");
  ASSERT_TRUE(b1 && b2);
  EXPECT_EQ(b1->tag, "Bomb");
  EXPECT_EQ(b1->transform()->localPosition(), vec3(1, 2, 3));
  // The bomb's file says 1 and the "#Probe" override replaces it with 10, while the second bomb
  // below keeps the 1.
  EXPECT_EQ(Get<Probe>(b1)->count, 10);
  EXPECT_EQ(Get<Probe>(b2)->count, 1) << "an override touches only its own copy";

  // The renamed fuse is still what the bomb's own reference points at.
  SceneObject* wick = Child(b1, "Wick");
  ASSERT_NE(wick, nullptr);
  // The rename leaves one object under the new name, not a second copy beside the old one.
  EXPECT_EQ(Child(b1, "Fuse"), nullptr);
  EXPECT_FALSE(wick->activeSelf());
  EXPECT_EQ(Get<Probe>(wick)->text, "lit");
  EXPECT_FALSE(Get<Probe>(wick)->enabled());
  EXPECT_EQ(Get<Probe>(b1)->peer.get(), Get<Probe>(wick));
  // The same "@Fuse" text as for peer, but anchor is a transform field and so receives the fuse's
  // transform.
  EXPECT_EQ(Get<Probe>(b1)->anchor.get(), wick->transform());
  EXPECT_EQ(Get<Probe>(b2)->peer.get(), Get<Probe>(b2, "Fuse"));

  // Appended children go after the nested ones.
  ASSERT_EQ(b1->transform()->childCount(), 2);
  EXPECT_EQ(b1->transform()->GetChild(1)->gameObject()->name, "Extra");

  // References written in the level, in a plain field and in an override, point into the level.
  const auto& peers = Get<Probe>(level)->peers;
  // The null in the JSON list keeps its place as an empty reference, so the indices below match
  // the order in the file.
  ASSERT_EQ(peers.size(), 4u);
  EXPECT_EQ(peers[0].get(), Get<Probe>(b1));
  EXPECT_EQ(peers[1].get(), Get<Probe>(b2, "Fuse"));
  EXPECT_EQ(peers[2].get(), Get<Probe>(wick));
  EXPECT_EQ(peers[3].get(), nullptr);
  // Written inside the overrides of Bomb (2) but resolved from the level's root, which is why it
  // can reach into Bomb (1).
  EXPECT_EQ(Get<Probe>(b2)->target.get(), wick);
}

// Big includes Level twice and Level includes Bomb twice, giving four bombs in all. Seen from Big,
// the fuse renamed by Level is addressed by its new name, as in "Bomb (1)/Wick#Probe".
TEST_F(AssetsTest, NestingIsRecursiveAndAFileMayVaryAnotherWhole) {
  Write("Pieces/Bomb", kBomb);
  Write("Level", kLevel);
  // Overrides reach two templates down; references of both inner files still resolve.
  Write("Big", R"J({"children": [
    {"template": "Level", "name": "Left", "set": {"Bomb (1)/Wick#Probe": {"count": 99, "peer": "@Right/Bomb (2)"}}},
    {"template": "Level", "name": "Right"}]})J");
  // The root object itself names a template, so the file is a variation of a whole other file
  // instead of a parent with a nested child.
  Write("Pieces/Dud", R"J({"template": "Pieces/Bomb", "set": {"#Probe": {"count": 0}}})J");

  SceneObject* big = Resources::Instantiate(Resources::Load("Big"));
  ASSERT_NE(big, nullptr) << Resources::LastError().ToString();
  Probe* wick = Get<Probe>(big, "Left/Bomb (1)/Wick");
  ASSERT_NE(wick, nullptr);
  EXPECT_EQ(wick->count, 99);
  // The override sits on Left, but its reference starts at Big's root and so crosses over to the
  // other copy.
  EXPECT_EQ(wick->peer.get(), Get<Probe>(big, "Right/Bomb (2)"));
  // The override was given to Left only, so the matching fuse on the right still has the 2 from
  // the bomb's file.
  EXPECT_EQ(Get<Probe>(big, "Right/Bomb (1)/Wick")->count, 2);
  EXPECT_EQ(Get<Probe>(big, "Left/Bomb (1)")->peer.get(), wick);
  // Both copies of Level contain the same paths. Each list must resolve within its own copy, not
  // to the first object that has a matching name.
  EXPECT_EQ(Get<Probe>(big, "Left")->peers[1].get(), Get<Probe>(big, "Left/Bomb (2)/Fuse"));
  EXPECT_EQ(Get<Probe>(big, "Right")->peers[1].get(), Get<Probe>(big, "Right/Bomb (2)/Fuse"));

  SceneObject* dud = Resources::Instantiate(Resources::Load("Pieces/Dud"));
  ASSERT_NE(dud, nullptr);
  // The name comes from the varying file, as for any unnamed root, and not from the "Bomb" it
  // includes. The tag is inherited, because only the name has this rule.
  EXPECT_EQ(dud->name, "Dud");
  EXPECT_EQ(dud->tag, "Bomb");
  EXPECT_EQ(Get<Probe>(dud)->count, 0);
  EXPECT_EQ(Get<Probe>(dud)->peer.get(), Get<Probe>(dud, "Fuse"));
}

// Two instances of one template must not share objects, so each reference is checked to lead back
// under its own level.
TEST_F(AssetsTest, EachInstancePointsAtItsOwnCopies) {
  Write("Pieces/Bomb", kBomb);
  Write("Level", kLevel);
  auto t = Resources::Load("Level");
  SceneObject* a = Resources::Instantiate(t);
  SceneObject* b = Resources::Instantiate(t);
  ASSERT_TRUE(a && b);
  ASSERT_NE(a, b);
  for (SceneObject* level : {a, b}) {
    // One of the four peers is null by design, so empty references are skipped before being
    // followed.
    for (const Ref<Probe>& p : Get<Probe>(level)->peers)
      if (p) {
        EXPECT_TRUE(p->transform()->IsChildOf(level->transform()));
      }
    // This reference came from an override, so it takes another route through the template than
    // the list above.
    EXPECT_TRUE(Get<Probe>(level, "Bomb (2)")->target->transform()->IsChildOf(level->transform()));
  }
  // Taken before the other instance is destroyed, so it shows whether a reference that already
  // exists survives that.
  Ref<Probe> bPeer = Get<Probe>(b)->peers[0];
  Scene::DestroyImmediate(a);
  EXPECT_TRUE(bPeer) << "destroying one instance leaves the other whole";
  EXPECT_FALSE(Get<Probe>(b)->peers[0]->IsDestroyed());
}

// The field's type decides what "@path" yields: the object for target, its transform for anchor, a
// component for peer and weight. A "#Type" suffix may be added where it agrees with the field. A
// bare "@" is the root of the file.
TEST_F(AssetsTest, ReferencesPickTheObjectItsTransformOrAComponentByFieldType) {
  Write("Refs", R"J({"name": "R", "components": [
      {"type": "Probe", "target": "@", "anchor": "@Arm/Hand", "peer": "@Arm/Hand", "weight": "@Arm/Hand#Weight"},
      {"type": "Probe", "target": "@Arm", "peer": "@Arm/Hand#Probe", "weight": "@Arm/Hand"}],
    "children": [{"name": "Arm", "children": [
      {"name": "Hand", "components": [{"type": "Weight", "mass": 3}, {"type": "Probe"}, {"type": "Weight"}]}]}]})J");
  SceneObject* r = Resources::Instantiate(Resources::Load("Refs"));
  ASSERT_NE(r, nullptr) << Resources::LastError().ToString();
  SceneObject* hand = Child(r, "Arm/Hand");
  auto probes = r->GetComponents<Probe>();
  EXPECT_EQ(probes[0]->target.get(), r);
  EXPECT_EQ(probes[0]->anchor.get(), hand->transform());
  EXPECT_EQ(probes[0]->peer.get(), hand->GetComponent<Probe>());
  // Hand has two Weights with a Probe between them, so the suffix alone does not settle which one
  // is meant.
  EXPECT_EQ(probes[0]->weight.get(), hand->GetComponents<Weight>()[0]) << "the first of its type";
  EXPECT_EQ(probes[1]->target.get(), Child(r, "Arm"));
  EXPECT_EQ(probes[1]->peer.get(), hand->GetComponent<Probe>());
  // A mass of 3 is set on the first Weight only, so it also tells which one was chosen when the
  // suffix is left out.
  EXPECT_FLOAT_EQ(probes[1]->weight->mass, 3);
}

TEST_F(AssetsTest, AssetFieldsLoadWithTheTemplateNotPerInstance) {
  Write("Pieces/Bomb", kBomb);
  Write("Spawner", R"J({"components": [
    {"type": "Probe", "sprite": {"asset": "Balls/0"}, "spawn": {"asset": "Pieces/Bomb"}},
    {"type": "Probe", "sprite": null}]})J");
  auto t = Resources::Load("Spawner");
  ASSERT_NE(t, nullptr) << Resources::LastError().ToString();
  // Counted before anything is instantiated, so this one load happened while the template was
  // being read.
  EXPECT_EQ(SpriteLoads()["Balls/0"], 1);
  SceneObject* a = Resources::Instantiate(t);
  SceneObject* b = Resources::Instantiate(t);
  ASSERT_TRUE(a && b);
  // Still 1 after two instances: both hold the same sprite, as the pointer comparison below
  // confirms.
  EXPECT_EQ(SpriteLoads()["Balls/0"], 1);
  Probe* p = Get<Probe>(a);
  ASSERT_NE(p->sprite, nullptr);
  EXPECT_EQ(p->sprite->path, "Balls/0");
  EXPECT_EQ(p->sprite, Get<Probe>(b)->sprite);
  EXPECT_EQ(p->spawn, Resources::Load("Pieces/Bomb")) << "a template field holds the cached template";
  // An explicit null is accepted for an asset field and leaves it empty.
  EXPECT_EQ(a->GetComponents<Probe>()[1]->sprite, nullptr);
  SceneObject* spawned = Resources::Instantiate(p->spawn);
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->name, "Bomb");
}

TEST_F(AssetsTest, TemplatesMayNameEachOtherThroughAssetFields) {
  // Not a nesting cycle: an asset field only holds the other template.
  Write("Ping", R"J({"components": [{"type": "Probe", "spawn": {"asset": "Pong"}}]})J");
  Write("Pong", R"J({"components": [{"type": "Probe", "spawn": {"asset": "Ping"}}]})J");
  auto ping = Resources::Load("Ping");
  ASSERT_NE(ping, nullptr) << Resources::LastError().ToString();
  SceneObject* o = Resources::Instantiate(ping);
  ASSERT_NE(o, nullptr);
  auto pong = Get<Probe>(o)->spawn;
  ASSERT_NE(pong, nullptr);
  SceneObject* p = Resources::Instantiate(pong);
  ASSERT_NE(p, nullptr);
  // Following the fields from Ping to Pong and back must end at the very same template, not at a
  // second copy of it.
  EXPECT_EQ(Get<Probe>(p)->spawn, ping);
  // A template still held after the cache let go finds the other one again.
  Resources::ClearCache();
  // The local pointer keeps Ping alive although the cache no longer knows it.
  SceneObject* again = Resources::Instantiate(ping);
  ASSERT_NE(again, nullptr) << Resources::LastError().ToString();
  ASSERT_NE(Get<Probe>(again)->spawn, nullptr);
  // Checks that the Pong found again has been filled in with its one component and is not just an
  // empty template.
  EXPECT_EQ(Get<Probe>(again)->spawn->root().components.size(), 1u);
}

TEST_F(AssetsTest, DataAssetsReadThroughTheSameFields) {
  Write("Data/Goods", R"J({"title": "Store", "items": [
    {"name": "Coins", "price": 30, "mode": "Fast", "icon": {"asset": "Balls/1"}}, {"name": "Free"}]})J");
  // The type is given as a template argument and the result is a Catalogue. Instantiate plays no
  // part, since data assets are used directly.
  auto goods = Resources::LoadAsset<Catalogue>("Data/Goods");
  ASSERT_NE(goods, nullptr) << Resources::LastError().ToString();
  EXPECT_EQ(goods->title, "Store");
  ASSERT_EQ(goods->items.size(), 2u);
  EXPECT_EQ(goods->items[0].price, 30);
  EXPECT_EQ(goods->items[0].mode, Mode::Fast);
  ASSERT_NE(goods->items[0].icon, nullptr);
  EXPECT_EQ(goods->items[0].icon->path, "Balls/1");
  EXPECT_EQ(goods->items[1].price, 0);
  // The same pointer, so code that loads a path twice shares one object and would see changes made
  // through the other.
  EXPECT_EQ(Resources::LoadAsset<Catalogue>("Data/Goods"), goods) << "loaded once";
  EXPECT_EQ(goods->path, "Data/Goods");
}

// Waking is a separate step after building: fields, references and children must all be in place
// before the first Awake runs.
TEST_F(AssetsTest, ComponentsWakeOnceTheWholeTreeIsBuiltParentsFirst) {
  Write("Tree", R"J({"name": "Root", "components": [{"type": "Probe", "peer": "@Kid"}],
    "children": [{"name": "Kid", "components": [{"type": "Probe", "count": 7}]},
                 {"name": "Asleep", "active": false, "components": [{"type": "Probe"}]},
                 {"name": "Off", "components": [{"type": "Probe", "enabled": false}]}]})J");
  auto t = Resources::Load("Tree");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(Events().empty()) << "loading wakes nothing";
  SceneObject* root = Resources::Instantiate(t);
  ASSERT_NE(root, nullptr);
  // Each object gets Awake and OnEnable before its children do. Asleep is missing because its
  // object is inactive, and Off has Awake without OnEnable because only its component is disabled.
  EXPECT_EQ(Events(), (std::vector<std::string>{"Awake Root", "OnEnable Root", "Awake Kid", "OnEnable Kid",
                                                "Awake Off"}));
  Probe* p = Get<Probe>(root);
  EXPECT_EQ(p->peerCountAtAwake, 7) << "the peer's fields were filled before the root woke";
  // Inactive children count as well: Kid, Asleep and Off.
  EXPECT_EQ(p->childCountAtAwake, 3);
  EXPECT_TRUE(p->peerInSceneAtAwake);
  Events().clear();
  // The first activation delivers the Awake that was held back, followed by OnEnable. The list was
  // emptied first so only these events show.
  Child(root, "Asleep")->SetActive(true);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Awake Asleep", "OnEnable Asleep"}));
}

// Covers four ways to end up without an instance: a template that fails to load, a null template,
// a destroyed parent and no active scene.
TEST_F(AssetsTest, FailedInstantiationAddsAndWakesNothing) {
  Write("Tree", R"J({"components": [{"type": "Probe"}], "children": [{"components": [{"type": "Probe"}]}]})J");
  Write("Broken", R"J({"components": [{"type": "Probe"}], "children": [{"components": [{"type": "Probe", "count": "x"}]}]})J");
  auto t = Resources::Load("Tree");
  ASSERT_NE(t, nullptr);
  // Counted before Parent is created. Parent is destroyed again below, so the total must return to
  // this number.
  const size_t roots = scene().roots().size();

  EXPECT_EQ(Resources::Load("Broken"), nullptr);
  EXPECT_EQ(Resources::Instantiate(nullptr), nullptr);
  SceneObject* parent = scene().CreateObject("Parent");
  // Keeps the object's memory alive past its destruction, so parent->transform() can still be
  // called to pass a transform that is no longer in a scene.
  auto keepParent = parent->shared();
  Scene::DestroyImmediate(parent);
  EXPECT_EQ(Resources::Instantiate(t, parent->transform()), nullptr);
  EXPECT_EQ(Resources::LastError().kind, ContentErrorKind::NoScene);
  EXPECT_EQ(scene().roots().size(), roots);
  EXPECT_TRUE(Events().empty());

  // From here no scene exists, while the template is still held by t and remains valid to pass.
  scene_.reset();
  ASSERT_EQ(Scene::Active(), nullptr);
  EXPECT_EQ(Resources::Instantiate(t), nullptr);
  EXPECT_EQ(Resources::LastError().kind, ContentErrorKind::NoScene);
  EXPECT_TRUE(Events().empty());
}

// The parent is moved, turned and scaled so that world and local values differ. World (1, 2, 3)
// corresponds to about (1, 4.5, 1.5) under this parent: less 10 in x gives (-9, 2, 3), turned back
// by 90 degrees (2, 9, 3), then halved.
TEST_F(AssetsTest, InstantiateAtAWorldPoseUnderAParent) {
  Write("Marker", R"J({"position": [5, 5, 5], "scale": [3, 3, 3], "components": [{"type": "Probe"}]})J");
  SceneObject* parent = scene().CreateObject("Parent");
  parent->transform()->SetLocalPosition(vec3(10, 0, 0));
  parent->transform()->SetLocalScale(vec3(2));
  parent->transform()->SetLocalEulerAngles(vec3(0, 0, 90));
  const quat rotation = EulerToQuat(vec3(0, 45, 0));
  SceneObject* o = Resources::Instantiate(Resources::Load("Marker"), vec3(1, 2, 3), rotation, parent->transform());
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->transform()->parent(), parent->transform());
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(o->transform()->position()[i], vec3(1, 2, 3)[i], 1e-4);
    EXPECT_NEAR(Get<Probe>(o)->positionAtAwake[i], vec3(1, 2, 3)[i], 1e-4) << "placed before it woke";
  }
  // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1
  // and its absolute value is compared.
  EXPECT_NEAR(glm::abs(glm::dot(o->transform()->rotation(), rotation)), 1, 1e-5);
  EXPECT_EQ(o->transform()->localScale(), vec3(3)) << "the template's own scale stays";

  // Without a pose the template's own position of 5 is used, and it is local to the parent.
  SceneObject* local = Resources::Instantiate(Resources::Load("Marker"), parent->transform());
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->transform()->localPosition(), vec3(5));
}

// A scene file lists several roots, so its references begin with a root's name, as in
// "@Canvas/Panel", and may lead from one root to another.
TEST_F(AssetsTest, SceneFilesReplaceTheRootsAndWakeAfterAllAreIn) {
  Write("scenes/Main", R"J({"roots": [
    {"name": "Camera", "components": [{"type": "Probe", "peer": "@Canvas/Panel", "target": "@Canvas"}]},
    {"name": "Canvas", "children": [{"name": "Panel", "components": [{"type": "Probe", "count": 4}]}]},
    {"name": "Hidden", "active": false}]})J");
  Write("scenes/Bad", R"J({"roots": [{"name": "A"}, {"name": "B", "components": [{"type": "Nope"}]}]})J");
  scene().CreateObject("Old");
  SceneObject* kept = scene().CreateObject("Kept");
  // Marks the one root that has to outlive the scene change; Old has no such mark and must be
  // gone.
  kept->dontDestroyOnLoad = true;

  ASSERT_TRUE(Resources::LoadScene("scenes/Main")) << Resources::LastError().ToString();
  std::vector<std::string> names;
  for (auto& r : scene().roots()) names.push_back(r->name);
  // The surviving root stays in front and the new ones follow in the order of the file.
  EXPECT_EQ(names, (std::vector<std::string>{"Kept", "Camera", "Canvas", "Hidden"}));
  Probe* camera = Get<Probe>(scene().Find("Camera"));
  EXPECT_EQ(camera->peer.get(), Get<Probe>(scene().Find("Canvas/Panel")));
  EXPECT_EQ(camera->target.get(), scene().Find("Canvas"));
  EXPECT_TRUE(camera->peerInSceneAtAwake) << "every root is in the scene before any wakes";
  // The 4 is Panel's count. Panel belongs to a later root, so its fields were filled before
  // Camera, the earlier one, woke.
  EXPECT_EQ(camera->peerCountAtAwake, 4);
  EXPECT_FALSE(scene().roots().back()->activeSelf());

  // The first root in this file is valid and the second is not. Neither may be added, nor may the
  // current roots be removed.
  EXPECT_FALSE(Resources::LoadScene("scenes/Bad"));
  EXPECT_EQ(scene().roots().size(), 4u) << "a scene that fails to load leaves the current one alone";
  EXPECT_EQ(Resources::Instantiate(Resources::Load("scenes/Main")), nullptr) << "a scene is not a template";
}

// The expected lists are written out by hand, so adding, renaming or reordering a declared field
// means updating this test as well.
TEST_F(AssetsTest, TheDeclaredFieldsAreExactlyTheKeysContentMayUse) {
  Probe probe;
  const std::vector<std::string> names = FieldNames(probe);
  EXPECT_EQ(names, (std::vector<std::string>{"flag", "count", "big", "speed", "text", "size", "offset", "tint",
                                             "mode", "target", "anchor", "peer", "weight", "peers", "throwData",
                                             "throws", "numbers", "sprite", "spawn"}));
  Throw record;
  EXPECT_EQ(FieldNames(record), (std::vector<std::string>{"speed", "direction"}));
  // [[]] suits no field: every declared name is accepted as a key (and then
  // rejected for its value), an undeclared one is not.
  for (const std::string& name : names) {
    // For "count" the text becomes a Probe with "count": [[]]. Even a list field cannot accept it,
    // as the inner [] is no reference, record or number. WrongType therefore means the key was
    // recognised.
    const auto t = Resources::LoadFromText("{\"components\": [{\"type\": \"Probe\", \"" + name + "\": [[]]}]}", "K");
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(Resources::LastError().kind, ContentErrorKind::WrongType) << name;
  }
  // Differs from the declared "count" only in its capital, so keys are matched by exact case.
  EXPECT_EQ(Resources::LoadFromText(R"J({"components": [{"type": "Probe", "Count": 1}]})J", "K"), nullptr);
  EXPECT_EQ(Resources::LastError().kind, ContentErrorKind::UnknownField);
}

TEST_F(AssetsTest, PathsStayInsideTheRoot) {
  // A sibling whose name begins with the root's full name, so comparing paths as plain text
  // prefixes would wrongly count it as inside.
  const auto outside = root_.parent_path() / (root_.filename().string() + "-outside");
  std::filesystem::create_directories(outside);
  std::ofstream(outside / "Secret.json") << R"J({"name": "Secret"})J";
  // The link lies inside the root and "Link/Secret" has no "..", so the target is seen to be
  // outside only once the link is resolved.
  std::filesystem::create_symlink(outside, root_ / "Link");
  EXPECT_EQ(Resources::Load("Link/Secret"), nullptr);
  EXPECT_EQ(Resources::LastError().kind, ContentErrorKind::BadPath);
  // A refused path gives an empty string, which callers have to check for before opening a file.
  EXPECT_EQ(Resources::FilePath("../Secret", ".png"), "");
  EXPECT_EQ(Resources::FilePath("Balls/0", ".png"), (root_ / "Balls/0.png").string());
  // This directory is beside the root, so the test removes it itself. The checks above are all
  // EXPECT, which lets a failing run reach this line.
  std::filesystem::remove_all(outside);
}

TEST_F(AssetsTest, LoadKeepsOneTemplatePerPathUntilTheRootChanges) {
  Write("Once", R"J({"name": "A"})J");
  auto first = Resources::Load("Once");
  Write("Once", R"J({"name": "B"})J");
  EXPECT_EQ(Resources::Load("Once"), first);
  // Setting the same directory again is enough to drop what was cached, so the rewritten file is
  // read.
  Resources::SetRoot(root_.string());
  auto again = Resources::Load("Once");
  ASSERT_NE(again, nullptr);
  // The old template is still held by first, so its address cannot be reused and different
  // pointers do mean different templates.
  EXPECT_NE(again, first);
  EXPECT_EQ(again->root().name, "B");
}

}  // namespace
