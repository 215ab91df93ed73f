#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/platform/Desktop.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeSolver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/engine/platform/FrameProbe.h"

using namespace pincut;
using namespace pincut::test;

namespace {

const Color kBackground{0.56f, 0.80f, 0.96f, 1};

std::shared_ptr<Material> MakeMaterial(Color c, float specular, float shininess) {
  auto m = std::make_shared<Material>();
  m->color = c;
  m->specular = specular;
  m->shininess = shininess;
  return m;
}

SceneObject* MeshObject(Scene& scene, const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m,
                        vec3 position, Transform* parent = nullptr) {
  SceneObject* o = scene.CreateObject(name, parent);
  o->transform()->SetPosition(position);
  o->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  o->AddComponent<MeshRenderer>()->SetMaterial(std::move(m));
  return o;
}

// A scene laid out like one of the game's levels (the camera where the game
// puts it, pins on a floor, a ball on a rope, the HUD), to see and check what
// the renderer makes of such content.
class LevelLook : public ::testing::Test {
 protected:
  void SetUp() override {
    DesktopDef def;
    def.window.hidden = true;
    def.window.allowOffscreen = true;
    def.audio = false;
    desktop = Desktop::Open(def);
    ASSERT_TRUE(desktop);
    desktop->Attach(scene);

    SceneObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    camera->backgroundColor = kBackground;
    cam->transform()->SetPosition(vec3(0, 11.2f, -33.31f));
    cam->transform()->SetEulerAngles(vec3(12.138f, 0, 0));

    sun = scene.CreateObject("Directional Light");
    sun->AddComponent<Light>()->intensity = 1.0f;
    sun->transform()->SetEulerAngles(vec3(50, -30, 0));

    MeshObject(scene, "Floor", Mesh::Box(vec3(30, 1, 14)), MakeMaterial(Color(0.96f, 0.93f, 0.86f, 1), 0.1f, 8),
               vec3(0, -0.5f, 4));
    auto pinMaterial = MakeMaterial(Color(1, 1, 1, 1), 0.6f, 60);
    pinMaterial->stripeColor = Color(0.85f, 0.1f, 0.1f, 1);
    pinMaterial->stripeBands = {vec2(0.70f, 0.73f), vec2(0.76f, 0.79f)};
    auto pin = Mesh::Pin(2.2f);
    for (vec3 p : {vec3(-1.5f, 0, 0), vec3(0, 0, 0), vec3(1.5f, 0, 0), vec3(-0.75f, 0, 1.4f), vec3(0.75f, 0, 1.4f)})
      pins.push_back(MeshObject(scene, "Target", pin, pinMaterial, p + vec3(0, 0, -1)));
    ball = MeshObject(scene, "Ball", Mesh::Sphere(1.1f), MakeMaterial(Color(0.95f, 0.25f, 0.2f, 1), 0.9f, 90),
                      vec3(0, 7, 0));
    MeshObject(scene, "Hook", Mesh::Torus(0.35f, 0.1f), MakeMaterial(Color(0.35f, 0.38f, 0.44f, 1), 0.8f, 70),
               vec3(0, 14, 0));

    SceneObject* level = scene.CreateObject("Level");
    level->AddComponent<RopeSolver>();
    auto* rope = scene.CreateObject("Rope", level->transform())->AddComponent<Rope>();
    rope->start = vec3(0, 13.7f, 0);
    rope->end = vec3(0, 8.1f, 0);
    rope->particleCount = 20;
    rope->thickness = 0.16f;
    if (!rope->isBuilt()) rope->Build();

    SceneObject* canvasObject = scene.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    Transform* canvas = canvasObject->transform();
    Image* pill = Ui(canvas, "CoinPanel", vec2(0, 1), vec2(190, -90), vec2(300, 96))->AddComponent<Image>();
    pill->sprite = Sprite::Load("Sprites/Panel/Pill");
    Image* coin = Ui(pill->transform(), "Coin", vec2(0, 0.5f), vec2(40, 0), vec2(96, 96))->AddComponent<Image>();
    coin->sprite = Sprite::Load("Sprites/Coin");
    Text* coins = Ui(pill->transform(), "CoinText", vec2(0.5f), vec2(30, 0), vec2(180, 80))->AddComponent<Text>();
    coins->text = "1250";
    coins->fontSize = 54;
    coins->alignment = TextAnchor::MiddleCenter;
    Image* gear = Ui(canvas, "OptionBtn", vec2(1, 1), vec2(-100, -100), vec2(136, 150))->AddComponent<Image>();
    gear->sprite = Sprite::Load("Sprites/Button/RoundBlue");
    Ui(gear->transform(), "Icon", vec2(0.5f), vec2(0, 6), vec2(100, 100))->AddComponent<Image>()->sprite =
        Sprite::Load("Sprites/Icon/Settings");
    title = Ui(canvas, "LevelText", vec2(0.5f, 1), vec2(0, -230), vec2(700, 120))->AddComponent<Text>();
    title->text = "关卡1";
    title->fontSize = 96;
    title->alignment = TextAnchor::MiddleCenter;
    Image* reset = Ui(canvas, "ResetBtn", vec2(0.5f, 0), vec2(0, 180), vec2(420, 150))->AddComponent<Image>();
    reset->sprite = Sprite::Load("Sprites/Button/Green");
    Text* label = Ui(reset->transform(), "Text", vec2(0.5f), vec2(0, 6), vec2(400, 120))->AddComponent<Text>();
    label->text = "重新开始";
    label->fontSize = 64;
    label->alignment = TextAnchor::MiddleCenter;
  }

  SceneObject* Ui(Transform* parent, const char* name, vec2 anchor, vec2 position, vec2 size) {
    SceneObject* o = scene.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->size = size;
    rt->anchoredPosition = position;
    rt->LayOutNow();
    return o;
  }

  Scene scene;
  std::unique_ptr<Desktop> desktop;
  Camera* camera = nullptr;
  SceneObject* sun = nullptr;
  SceneObject* ball = nullptr;
  std::vector<SceneObject*> pins;
  Text* title = nullptr;
};

TEST_F(LevelLook, PinsBallAndTitleAreWhereTheyShouldBe) {
  ASSERT_EQ(desktop->Frame(scene, 1.0f / 60), Desktop::FrameResult::Drawn);
  const FramePixels f = desktop->Capture();
  desktop->Present();
  KeepShot(f, "LevelLook");

  // Sky above the level, away from the HUD.
  EXPECT_TRUE(Near(PixelAt(f, vec2(30, f.height * 0.6f)), ToRgb(kBackground)));
  // The front pins' bellies are white-ish where the light falls (the back
  // row may stand in their shadow).
  for (SceneObject* pin : {pins[0], pins[1], pins[2]}) {
    const Rgb c = PixelAt(f, vec2(camera->WorldToScreenPoint(pin->transform()->position() + vec3(0, 0.6f, 0))));
    EXPECT_GT(std::min({c.r, c.g, c.b}), 150) << c.ToString();
  }
  const Rgb b = PixelAt(f, vec2(camera->WorldToScreenPoint(ball->transform()->position())));
  EXPECT_GT(b.r, b.g + 60) << b.ToString();
  // The title's text colour (white by default) inside its rect.
  const ScreenRect rect = title->rectTransform()->screenRect();
  EXPECT_GT(CountIn(f, rect.min(), rect.max(), [](Rgb c) { return std::min({c.r, c.g, c.b}) > 235; }), 300);
}

// Shadows touch what casts them and leave lit surfaces clean: a block standing
// on the floor darkens the floor right at its foot on the side away from the
// light, while open floor in full light is one even colour (no acne).
TEST_F(LevelLook, ShadowsMeetTheirCastersAndLeaveOpenFloorClean) {
  const vec3 lo(6, 0, 2), hi(8, 2, 4);
  MeshObject(scene, "Block", Mesh::Box(hi - lo), MakeMaterial(Color(0.4f, 0.6f, 0.3f, 1), 0.1f, 8), (lo + hi) * 0.5f);
  const vec3 d = glm::normalize(sun->transform()->forward());
  ASSERT_LT(d.x, 0.0f);  // the light comes from the right: the block's shadow falls to its left
  // A quarter unit from the block's foot; the way back to the light runs
  // through the block (checked, so that the point is in its shadow).
  const vec3 foot(lo.x - 0.25f, 0, (lo.z + hi.z) * 0.5f);
  const float t = (lo.x - foot.x) / -d.x;
  const vec3 entry = foot - d * t;
  ASSERT_TRUE(entry.y > 0 && entry.y < hi.y && entry.z > lo.z && entry.z < hi.z);
  const vec3 open(11, 0, 1);

  ASSERT_EQ(desktop->Frame(scene, 1.0f / 60), Desktop::FrameResult::Drawn);
  const FramePixels f = desktop->Capture();
  desktop->Present();
  KeepShot(f, "LevelLookShadow");

  auto luma = [](Rgb c) { return (c.r * 3 + c.g * 6 + c.b) / 10; };
  const Rgb shadowed = PixelAt(f, vec2(camera->WorldToScreenPoint(foot)));
  const vec2 o = vec2(camera->WorldToScreenPoint(open));
  const Rgb lit = PixelAt(f, o);
  EXPECT_LT(luma(shadowed), luma(lit) * 8 / 10) << shadowed.ToString() << " against " << lit.ToString();
  EXPECT_EQ(CountIn(f, o - vec2(12, 3), o + vec2(12, 3), [&](Rgb c) { return !Near(c, lit, 4); }), 0);
}

}  // namespace
