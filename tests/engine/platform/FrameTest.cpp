/*
 * Renders small scenes in a hidden window, reads the pixels back and checks them at points worked
 * out from the scene's camera or from canvas units. The order within a frame matters: Frame ticks
 * and draws, Capture reads the picture, and Present comes last; DrawFrame keeps to it for the
 * tests that look at pixels. Other tests ask the passes, caches and render system for their
 * counters, or compare textures byte by byte. Tests that touch GL use the fixture, whose desktop
 * supplies the context, while the two plain tests check pure computation.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/ContentPath.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/BakedTexture.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/Gl.h"
#include "engine/platform/MeshCache.h"
#include "engine/platform/RopePass.h"
#include "engine/platform/TextureCache.h"
#include "engine/platform/UiPass.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeSolver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/engine/platform/FrameProbe.h"

using namespace pincut;
using namespace pincut::test;

namespace {

// In bytes this is (51, 102, 204). Blue is its strongest channel, so the checks for the red ball
// and the warm rope, which want red well above blue, cannot take sky for a surface.
const Color kSky{0.20f, 0.40f, 0.80f, 1};
const Color kBall{0.90f, 0.10f, 0.10f, 1};
const Color kTextColor{1.0f, 0.85f, 0.0f, 1};

// A small scene as the game builds them: a camera with its background colour,
// a light, a lit sphere, and a canvas over it.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DesktopDef def;
    def.window.hidden = true;
    def.window.allowOffscreen = true;
    def.audio = false;
    desktop = Desktop::Open(def);
    ASSERT_TRUE(desktop) << "no window or GL context under the offscreen driver";
    desktop->Attach(scene);

    SceneObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    camera->backgroundColor = kSky;
    cam->transform()->SetPosition(vec3(0, 0, -10));

    SceneObject* sun = scene.CreateObject("Light");
    sun->AddComponent<Light>();
    // Turns the light's forward axis, +z, to point right, down and away from the camera, which
    // leaves the upper left of the ball as its bright side.
    sun->transform()->SetRotation(FromToRotation(vec3(0, 0, 1), glm::normalize(vec3(0.5f, -0.6f, 0.6f))));

    SceneObject* ball = scene.CreateObject("Ball");
    ball->transform()->SetPosition(ballCentre);
    ball->AddComponent<MeshFilter>()->mesh = Mesh::Sphere(ballRadius);
    auto m = std::make_shared<Material>();
    m->color = kBall;
    ball->AddComponent<MeshRenderer>()->SetMaterial(m);

    SceneObject* root = scene.CreateObject("Canvas");
    root->AddComponent<Canvas>();
    canvas = root->transform();
  }

  // A UI object centred at a canvas point (canvas units: 1080 x 1920).
  RectTransform* UiObject(const char* name, Transform* parent, vec2 centre, vec2 size) {
    SceneObject* o = scene.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    // A direct child of the canvas is anchored to the bottom left corner, so centre is a canvas
    // point. A nested object is anchored to its parent's middle, so centre is an offset from
    // there: (0, 0) puts it in the middle of its parent, (150, 0) puts it 150 units to the right.
    rt->anchorMin = rt->anchorMax = vec2(0);
    if (parent != canvas) rt->anchorMin = rt->anchorMax = vec2(0.5f);
    rt->size = size;
    rt->anchoredPosition = centre;
    rt->LayOutNow();
    return rt;
  }
  Image* AddImage(const char* name, Transform* parent, vec2 centre, vec2 size, Color color) {
    auto* image = UiObject(name, parent, centre, size)->gameObject()->AddComponent<Image>();
    image->color = color;
    return image;
  }

  // Ticks and draws the given number of frames and returns the last one. The log is captured from
  // before the first frame, so a GL error in any of them fails the test, not just one in the frame
  // that is returned.
  FramePixels DrawFrame(int frames = 1) {
    LogCapture log;
    for (int i = 0; i < frames; ++i) {
      EXPECT_EQ(desktop->Frame(scene, 1.0f / 60), Desktop::FrameResult::Drawn);
      // The last frame is not presented here but after Capture, because a back buffer's contents
      // are undefined once it has been swapped.
      if (i + 1 < frames) desktop->Present();
    }
    FramePixels f = desktop->Capture();
    desktop->Present();
    // The running number keeps several shots of one test apart: the first file ends in 1, the next
    // in 2.
    KeepShot(f, ::testing::UnitTest::GetInstance()->current_test_info()->name() + std::to_string(++shots));
    // Every frame draws without one GL error (a wrong call shows nothing else).
    EXPECT_EQ(log.Count(LogChannel::Error, "GL error"), 0);
    return f;
  }

  // Drops the depth. The result has its origin at the bottom left, as PixelAt expects, so it can
  // be passed on unchanged.
  vec2 Project(vec3 world) const { return vec2(camera->WorldToScreenPoint(world)); }

  Scene scene;
  std::unique_ptr<Desktop> desktop;
  Camera* camera = nullptr;
  Transform* canvas = nullptr;
  vec3 ballCentre{0, 0, 0};
  float ballRadius = 1.5f;
  int shots = 0;
};

TEST_F(FrameTest, BackgroundIsTheCameraColourAndTheSphereIsWhereTheCameraProjectsIt) {
  const FramePixels f = DrawFrame();
  ASSERT_EQ(f.width, Screen::width());
  ASSERT_EQ(f.height, Screen::height());
  for (vec2 p : {vec2(5, 5), vec2(f.width - 5, 5), vec2(5, f.height - 5), vec2(f.width - 5, f.height - 5)})
    EXPECT_TRUE(Near(PixelAt(f, p), ToRgb(kSky))) << "at " << p.x << "," << p.y << ": " << PixelAt(f, p).ToString();

  // Inside the sphere's outline the pixels are the ball's red, lit; just
  // outside they are the sky.
  const vec2 centre = Project(ballCentre);
  // The ball's radius in pixels, from a point one radius to its right. A perspective camera shows
  // the outline about 1% wider (1.5 / sqrt(100 - 2.25) = 0.152 against 1.5 / 10 = 0.15), and the
  // factors 0.8 and 1.15 below leave room for that.
  const float r = glm::length(Project(ballCentre + vec3(ballRadius, 0, 0)) - centre);
  ASSERT_GT(r, 20);
  for (vec2 dir : {vec2(1, 0), vec2(-1, 0), vec2(0, 1), vec2(0, -1), glm::normalize(vec2(1, 1))}) {
    const Rgb inside = PixelAt(f, centre + dir * (0.8f * r));
    EXPECT_GT(inside.r, inside.g + 40) << inside.ToString();
    EXPECT_GT(inside.r, inside.b + 40) << inside.ToString();
    EXPECT_TRUE(Near(PixelAt(f, centre + dir * (1.15f * r)), ToRgb(kSky)));
  }
  // The light comes from the upper left (behind the camera): that side of the
  // ball is brighter than the lower right, which a wrong normal or winding turns round.
  const Rgb lit = PixelAt(f, centre + vec2(-0.55f, 0.55f) * r);
  // Both samples lie 0.78 of the radius from the centre (0.55 times the square root of 2), well
  // inside the outline, so neither can pick up sky.
  const Rgb shade = PixelAt(f, centre + vec2(0.55f, -0.55f) * r);
  EXPECT_GT(lit.r, shade.r + 30) << lit.ToString() << " vs " << shade.ToString();
}

TEST_F(FrameTest, UiDrawsOverTheSceneInHierarchyOrderAndTextStaysInItsRect) {
  // An image over the ball, a child over its parent, a later sibling over an earlier one.
  Image* over = AddImage("Over", canvas, vec2(540, 960), vec2(200, 200), Color(0, 1, 0, 1));
  AddImage("Child", over->transform(), vec2(0), vec2(80, 80), Color(1, 0, 1, 1));
  AddImage("Earlier", canvas, vec2(200, 300), vec2(200, 200), Color(1, 1, 1, 1));
  // Earlier covers x from 100 to 300 and Later from 200 to 400. The sample at 150 belongs to
  // Earlier alone, while the one at 250 lies in the overlap, where the later sibling has to win.
  AddImage("Later", canvas, vec2(300, 300), vec2(200, 200), Color(0, 0, 0, 1));
  RectTransform* label = UiObject("Title", canvas, vec2(540, 1600), vec2(700, 160));
  Text* text = label->gameObject()->AddComponent<Text>();
  text->text = "关卡12";
  text->fontSize = 110;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = kTextColor;

  const FramePixels f = DrawFrame();
  const float s = Screen::width() / 1080.0f;  // canvas units to pixels
  // Seventy units right of the middle is inside the parent, which reaches 100, but outside the
  // child, which reaches 40. At a width of 540 the scale is 0.5, so this is pixel (305, 480).
  EXPECT_TRUE(Near(PixelAt(f, vec2(540 + 70, 960) * s), {0, 255, 0}));
  EXPECT_TRUE(Near(PixelAt(f, vec2(540, 960) * s), {255, 0, 255}));
  EXPECT_TRUE(Near(PixelAt(f, vec2(150, 300) * s), {255, 255, 255}));
  EXPECT_TRUE(Near(PixelAt(f, vec2(250, 300) * s), {0, 0, 0}));

  const ScreenRect rect = label->screenRect();
  // The tolerance takes in solid glyph pixels but not the soft edges that are mixed with the sky.
  auto yellow = [](Rgb c) { return Near(c, ToRgb(kTextColor), 12); };
  const int inside = CountIn(f, rect.min(), rect.max(), yellow);
  EXPECT_GT(inside, 400) << "the title's glyphs are drawn";
  // Nothing of the text's colour outside its rect.
  EXPECT_EQ(CountIn(f, vec2(0, rect.min().y - 40), vec2(f.width, rect.min().y), yellow), 0);
  EXPECT_EQ(CountIn(f, vec2(0, rect.max().y), vec2(f.width, rect.max().y + 40), yellow), 0);
  // The title has four characters, so more than three glyphs means that none was left out, the
  // Chinese ones included.
  EXPECT_GT(desktop->renderer().ui().glyphsDrawn(), 3);
}

TEST_F(FrameTest, MaskClipsItsChildrenAndAHeldButtonShrinks) {
  Image* viewport = AddImage("Viewport", canvas, vec2(300, 1400), vec2(200, 200), Color(1, 1, 1, 1));
  viewport->gameObject()->AddComponent<RectMask>();
  // The viewport covers x from 200 to 400 and the cell from 350 to 550. The sample at 380 is in
  // both; the one at 440 is in the cell alone and must be clipped.
  AddImage("Cell", viewport->transform(), vec2(150, 0), vec2(200, 100), Color(1, 0, 0, 1));

  Image* face = AddImage("Button", canvas, vec2(800, 400), vec2(300, 200), Color(0, 0, 1, 1));
  Button* button = face->gameObject()->AddComponent<Button>();
  button->pressedColor = Color(1, 1, 1, 1);  // only the squeeze shows the press here

  const float s = Screen::width() / 1080.0f;
  // The button reaches 150 units from its centre and this point is at 145, so the pressed button
  // has to shrink below about 0.97 of its size to uncover it.
  const vec2 edge = vec2(800 + 145, 400) * s;  // just inside the button's right edge
  FramePixels f = DrawFrame();
  EXPECT_TRUE(Near(PixelAt(f, vec2(380, 1400) * s), {255, 0, 0})) << "the cell inside the viewport";
  // The wide tolerance makes this negative check stricter: a pixel still within 40 levels of red
  // would fail it.
  EXPECT_FALSE(Near(PixelAt(f, vec2(440, 1400) * s), {255, 0, 0}, 40)) << "the cell outside the viewport";
  EXPECT_TRUE(Near(PixelAt(f, edge), {0, 0, 255}));

  button->SetPressed(true);
  f = DrawFrame();
  EXPECT_FALSE(Near(PixelAt(f, edge), {0, 0, 255}, 40)) << "a held button is drawn smaller";
  EXPECT_TRUE(Near(PixelAt(f, vec2(800, 400) * s), {0, 0, 255}));
}

TEST_F(FrameTest, LinesFaceTheCameraAndAreDrawn) {
  SceneObject* o = scene.CreateObject("Swipe");
  auto* line = o->AddComponent<LineRenderer>();
  line->positions = {vec3(-4, 3, -2), vec3(4, 3, -2)};
  // Half of the width is 0.15, so the sample on the line at y = 3 is covered and the one at y =
  // 3.6 is clear of it.
  line->startWidth = line->endWidth = 0.3f;
  line->color = Color(1, 1, 0, 1);
  const FramePixels f = DrawFrame();
  EXPECT_TRUE(Near(PixelAt(f, Project(vec3(0, 3, -2))), {255, 255, 0}));
  EXPECT_TRUE(Near(PixelAt(f, Project(vec3(0, 3.6f, -2))), ToRgb(kSky)));
}

TEST_F(FrameTest, RopesAreTubesThroughTheirParticlesAndATearSplitsThem) {
  SceneObject* level = scene.CreateObject("Level");
  level->AddComponent<RopeSolver>();
  SceneObject* o = scene.CreateObject("Rope", level->transform());
  auto* rope = o->AddComponent<Rope>();
  rope->start = vec3(-4, 3, 0);
  rope->end = vec3(4, 3, 0);
  rope->particleCount = 17;
  rope->thickness = 0.3f;
  // Build runs only if the rope has not been built already, so it is not built twice.
  ASSERT_TRUE(rope->isBuilt() || rope->Build());
  FramePixels f = DrawFrame();
  EXPECT_EQ(desktop->renderer().ropes().tubesDrawn(), 1);
  auto ropeLike = [](Rgb c) { return c.r > c.b + 40 && c.g > c.b + 20; };  // warm fibre, not the blue sky
  EXPECT_TRUE(ropeLike(PixelAt(f, Project(vec3(-2, 3, 0))))) << PixelAt(f, Project(vec3(-2, 3, 0))).ToString();
  EXPECT_TRUE(Near(PixelAt(f, Project(vec3(-2, 3.5f, 0))), ToRgb(kSky)));

  // Each unbroken run of the rope is drawn as its own tube, so a tear in the middle raises the
  // count from 1 to 2.
  ASSERT_TRUE(rope->Tear(8));
  f = DrawFrame();
  EXPECT_EQ(desktop->renderer().ropes().tubesDrawn(), 2);
}

TEST(RopeTube, FacesPointOutwards) {
  // Our meshes wind clockwise seen from outside; a tube wound the other way
  // would be culled and the rope would vanish.
  const std::vector<vec3> line = {vec3(0, 0, 0), vec3(0, -1, 0), vec3(0.5f, -2, 0), vec3(0.5f, -3, 0.5f)};
  // The line bends, and its last span leaves the xy plane, so faces in several orientations are
  // checked. Building the mesh needs no window or GL context.
  Mesh tube;
  RopePass::BuildTube(line, 0.1f, tube);
  ASSERT_TRUE(tube.IsValid());
  ASSERT_GT(tube.triangleCount(), 0u);
  for (size_t t = 0; t < tube.triangleCount(); ++t) {
    const vec3 a = tube.positions[tube.indices[t * 3]], b = tube.positions[tube.indices[t * 3 + 1]],
               c = tube.positions[tube.indices[t * 3 + 2]];
    // The cross product follows the order of the corners, and swapping two of them flips its sign.
    // Comparing it with the stored normal therefore checks the winding, and a triangle without
    // area fails too, as its product is zero.
    const vec3 face = glm::cross(b - a, c - a);
    const vec3 normal = tube.normals[tube.indices[t * 3]];
    EXPECT_GT(glm::dot(face, normal), 0) << "triangle " << t;
  }
}

TEST_F(FrameTest, ScreenshotFileIsTheFrameTopRowFirst) {
  // Odd sizes catch a wrong row alignment; the top band catches a missed flip.
  AddImage("Top", canvas, vec2(540, 1920 - 50), vec2(1080, 100), Color(1, 0, 0, 1));
  const FramePixels f = DrawFrame();
  // The process id keeps test runs going on at the same time from overwriting each other's file.
  const std::string file =
      (std::filesystem::temp_directory_path() / ("pincut-shot-" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(WritePng(f, file));
  int w = 0, h = 0, n = 0;
  // The 3 asks for RGB output, but n still receives the channel count stored in the file, which is
  // what the check for 3 below relies on.
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 3);
  ASSERT_TRUE(data);
  EXPECT_EQ(w, f.width);
  EXPECT_EQ(h, f.height);
  EXPECT_EQ(n, 3) << "saved as RGB";
  // Pixel 10 of row 5, at three bytes a pixel. The red band is the top 100 canvas units, so this
  // row lies within it, while a file saved upside down would show sky here.
  const unsigned char* top = data + (size_t(5) * w + 10) * 3;
  const unsigned char* bottom = data + (size_t(h - 5) * w + 10) * 3;
  EXPECT_TRUE(Near({top[0], top[1], top[2]}, {255, 0, 0}));
  EXPECT_TRUE(Near({bottom[0], bottom[1], bottom[2]}, ToRgb(kSky)));
  stbi_image_free(data);
  std::filesystem::remove(file);
  EXPECT_FALSE(WritePng(f, "/nonexistent-dir/x.png"));
}

// Level 0 of a texture, read back through a framebuffer.
std::vector<unsigned char> ReadTexture(unsigned texture, int w, int h) {
  // Needs a current GL context, and w and h must be the size of level 0. Rows come back starting
  // with the texture's first row, so they can be compared with a decoded picture without a flip.
  // Framebuffer 0 is bound again at the end so that later drawing goes to the window.
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  std::vector<unsigned char> out(size_t(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo);
  return out;
}

TEST_F(FrameTest, TheBakedPictureAtlasIsItsPngPremultiplied) {
  const std::string png = ContentPath::File("Sprites/UI", ".png");
  const std::string tex = ContentPath::File("Sprites/UI", ".tex");
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 4);
  ASSERT_TRUE(pixels) << png;
  // Works in place: from here on pixels holds premultiplied colour, which both comparisons below
  // and HalvePixels depend on.
  TextureCache::Premultiply(pixels, size_t(w) * h);
  const unsigned id = LoadBakedTexture(tex);
  ASSERT_NE(id, 0u) << tex;
  const std::vector<unsigned char> back = ReadTexture(id, w, h);
  size_t differ = 0;
  // Adds one for each byte that is off by more than one level, which allows for rounding. A single
  // count is checked at the end, so that a wrong picture does not print a failure per byte.
  for (size_t i = 0; i < back.size(); ++i) differ += std::abs(int(back[i]) - int(pixels[i])) > 1;
  EXPECT_EQ(differ, 0u);
  glDeleteTextures(1, &id);

  // From the next level on: the half-size picture is the texture's full size.
  int from = -1;
  const unsigned half = LoadBakedTexture(tex, 1, &from);
  ASSERT_NE(half, 0u);
  // The third argument reports the level that was really used as the first one. It equals the
  // request here, but not further down, where 99 is cut back to the smallest level in the file.
  EXPECT_EQ(from, 1);
  int hw = 0, hh = 0;
  const std::vector<unsigned char> expected = HalvePixels(pixels, w, h, 4, hw, hh);
  const std::vector<unsigned char> halfBack = ReadTexture(half, hw, hh);
  differ = 0;
  for (size_t i = 0; i < halfBack.size(); ++i) differ += std::abs(int(halfBack[i]) - int(expected[i])) > 1;
  EXPECT_EQ(differ, 0u);
  glDeleteTextures(1, &half);
  // Past the smallest level: the smallest level.
  const unsigned tiny = LoadBakedTexture(tex, 99, &from);
  EXPECT_NE(tiny, 0u);
  EXPECT_GT(from, 5);
  EXPECT_LT(from, 99);
  glDeleteTextures(1, &tiny);
  EXPECT_TRUE(GlCheck("levels left out"));
  stbi_image_free(pixels);

  // A cut-short or foreign file is refused, never read past its end.
  const std::string bad =
      (std::filesystem::temp_directory_path() / ("pincut-bad-" + std::to_string(::getpid()) + ".tex")).string();
  std::ifstream in(tex, std::ios::binary);
  // The first 4096 bytes hold a genuine beginning with the rest of the data gone, so the loader
  // has to notice the length and cannot rely on the header alone.
  std::string head(4096, '\0');
  in.read(head.data(), std::streamsize(head.size()));
  // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
  // closed before the loader opens it.
  std::ofstream(bad, std::ios::binary) << head;
  LogCapture log;
  EXPECT_EQ(LoadBakedTexture(bad), 0u);
  std::ofstream(bad, std::ios::binary) << "PNG but not really, and long enough to hold a header";
  EXPECT_EQ(LoadBakedTexture(bad), 0u);
  EXPECT_EQ(log.Count(LogChannel::Error, "not a texture"), 2);
  EXPECT_EQ(LoadBakedTexture("/nonexistent/x.tex"), 0u) << "absent: quietly no texture (the PNG serves)";
  std::filesystem::remove(bad);
}

TEST(UiPass, PicturesLeaveOutTheMipLevelsTheUiScaleNeverSamples) {
  const struct {
    float scale;
    // Level n is the picture at 1 / 2^n of its size, and the expected level is the smallest that
    // is still no smaller than the drawn size. At 0.3, level 1 (0.5) is enough and level 2 (0.25)
    // is not; at 0.1, level 3 (0.125) is. Enlarged pictures and a scale of zero use level 0.
    int firstLevel;
  } cases[] = {{1.0f, 0}, {2.0f, 0}, {0.6f, 0}, {0.5f, 1}, {0.3f, 1}, {0.25f, 2}, {0.1f, 3}, {0.0f, 0}};
  for (const auto& c : cases) EXPECT_EQ(UiPass::FirstLevelFor(c.scale), c.firstLevel) << c.scale;
}

// At the phone layout's half size the atlas's full-size level is never
// sampled, so it is not uploaded; when the window grows to the layout's own
// size it is, and the picture is drawn from it as it would have been from the start.
TEST_F(FrameTest, ThePictureAtlasGetsItsLargerLevelsWhenTheWindowGrows) {
  Image* image = AddImage("Picture", canvas, vec2(540, 960), vec2(600, 600), Color(1, 1, 1, 1));
  image->sprite = Sprite::Load("Sprites/Icon/Settings");
  ASSERT_TRUE(image->sprite);
  const std::string atlas = image->sprite->texture;
  UiPass& ui = desktop->renderer().ui();
  // The starting point for the rest: 540 pixels for 1080 canvas units is a scale of 0.5, for which
  // level 1 is the first one needed.
  ASSERT_EQ(Screen::width(), 540);
  DrawFrame();
  EXPECT_EQ(ui.PictureFirstLevel(atlas), 1);

  SDL_SetWindowSize(desktop->window().handle(), 1080, 1920);
  // Two frames are run and the second is captured, which gives the resize a whole frame to take
  // effect.
  const FramePixels grown = DrawFrame(2);
  ASSERT_EQ(Screen::width(), 1080) << "the offscreen window took the new size";
  EXPECT_EQ(ui.PictureFirstLevel(atlas), 0);

  // Drawn from the full-size level: the icon's gear is there at the centre.
  const int drawn = CountIn(grown, vec2(540 - 250, 960 - 250), vec2(540 + 250, 960 + 250),
                            [](Rgb c) { return c.r + c.g + c.b < 700; });
  EXPECT_GT(drawn, 1000);
}

TEST_F(FrameTest, MeshCacheUploadsOncePerRevisionAndForgetsDeadMeshes) {
  // A cache of its own, apart from the renderer's, so its upload count starts at zero. As a local
  // it is destroyed while the fixture's GL context still exists.
  MeshCache cache;
  auto mesh = Mesh::Box();
  ASSERT_TRUE(cache.Get(mesh));
  ASSERT_TRUE(cache.Get(mesh));
  EXPECT_EQ(cache.uploads(), 1);
  mesh->MarkChanged();
  EXPECT_TRUE(cache.Get(mesh));
  EXPECT_EQ(cache.uploads(), 2);
  auto broken = std::make_shared<Mesh>();
  broken->positions = {vec3(0)};
  // One vertex but indices up to 2, so two of the corners lie outside the vertex list.
  broken->indices = {0, 1, 2};
  EXPECT_FALSE(cache.Get(broken)) << "an invalid mesh is not drawn";
  // These are the last owners in the test. The size can drop to zero only if the cache does not
  // keep meshes alive itself.
  mesh.reset();
  broken.reset();
  cache.Collect();
  EXPECT_EQ(cache.size(), 0u);
}

// A played session draws only the frames that differ from the one shown: a
// scene at rest is drawn once, and every kind of change draws it again, once.
TEST_F(FrameTest, AnUnchangedFrameIsNotDrawnAndAnyChangeOnScreenIsDrawnOnce) {
  RenderSystem& render = scene.System<RenderSystem>();
  render.SetSkipsUnchangedFrames(true);
  SceneObject* ball = scene.Find("Ball");
  ASSERT_TRUE(ball);
  Image* image = AddImage("Panel", canvas, vec2(300, 300), vec2(200, 200), Color(0, 1, 0, 1));
  Button* button = image->gameObject()->AddComponent<Button>();
  RectTransform* label = UiObject("Title", canvas, vec2(540, 1600), vec2(700, 160));
  Text* text = label->gameObject()->AddComponent<Text>();
  text->text = "1";
  text->fontSize = 110;
  SceneObject* swipe = scene.CreateObject("Swipe");
  auto* line = swipe->AddComponent<LineRenderer>();
  line->positions = {vec3(-4, 3, -2), vec3(4, 3, -2)};
  SceneObject* level = scene.CreateObject("Level");
  level->AddComponent<RopeSolver>();
  auto* rope = scene.CreateObject("Rope", level->transform())->AddComponent<Rope>();
  rope->start = vec3(-4, -3, 0);
  rope->end = vec3(4, -3, 0);
  rope->particleCount = 17;
  ASSERT_TRUE(rope->isBuilt() || rope->Build());
  // Weightless, the rope lies still where it is built.
  scene.System<PhysicsWorld>().SetGravity(vec3(0));

  // Runs one frame and tells whether it was really drawn, which is the question behind every check
  // below.
  auto frame = [&] {
    desktop->Frame(scene, 1.0f / 60);
    desktop->Present();
    return render.drewLastFrame();
  };
  EXPECT_TRUE(frame()) << "the first frame";
  EXPECT_FALSE(frame()) << "nothing changed";
  EXPECT_FALSE(frame());
  // A solver's jitter, far below a pixel, is no change; drift is, once it has
  // gone a fraction of a pixel from where the piece was drawn.
  for (float jitter : {2e-4f, -2e-4f, 3e-4f, 0.0f}) {
    // Each offset is taken from ballCentre and not from the last position, so the jitters do not
    // add up.
    ball->transform()->SetPosition(ballCentre + vec3(jitter, 0, 0));
    EXPECT_FALSE(frame()) << "jitter of " << jitter;
  }
  int drawnAfter = 0;
  // Every step moves the ball by just 0.0002, no more than the jitter above. The drift is noticed
  // because the position is compared with the one last drawn; compared with the previous frame, no
  // step would ever count. The loop stops at the first drawn frame.
  for (int step = 1; step <= 40 && !drawnAfter; ++step) {
    ball->transform()->SetPosition(ballCentre + vec3(2e-4f * float(step), 0, 0));
    if (frame()) drawnAfter = step;
  }
  EXPECT_GT(drawnAfter, 1) << "drawn at the first step of the drift";
  EXPECT_LT(drawnAfter, 40) << "a drift of 0.008 units (two thirds of a pixel here) never drawn";
  // The way back is as long as the drift that was just enough to be drawn, so it must be drawn as
  // well.
  ball->transform()->SetPosition(ballCentre);
  EXPECT_TRUE(frame());

  // Applied in this order and never undone, so each change is tested on top of the earlier ones. A
  // new entry must take effect completely within one frame, because the frame after it is expected
  // to be skipped.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"a piece moved by a fiftieth of a unit", [&] { ball->transform()->SetPosition(ballCentre + vec3(0.02f, 0, 0)); }},
      {"a piece turned", [&] { ball->transform()->SetEulerAngles(vec3(0, 5, 0)); }},
      {"a material's colour", [&] { ball->GetComponent<MeshRenderer>()->sharedMaterial()->color.g = 0.5f; }},
      {"the camera moved", [&] { camera->transform()->SetPosition(vec3(0, 0.05f, -10)); }},
      {"the background", [&] { camera->backgroundColor = Color(0.1f, 0.2f, 0.3f, 1); }},
      {"an image's colour", [&] { image->color = Color(1, 0, 0, 1); }},
      {"a button held", [&] { button->SetPressed(true); }},
      {"a UI rect moved", [&] {
         image->rectTransform()->anchoredPosition = vec2(320, 300);
         image->rectTransform()->LayOutNow();
       }},
      {"a text", [&] { text->text = "2"; }},
      {"a line", [&] { line->positions[1].y = 3.5f; }},
      {"a rope torn", [&] { ASSERT_TRUE(rope->Tear(8)); }},
      {"the window exposed", [&] { RenderSystem::Invalidate(scene); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    // Read after the change and before the frame, so the difference of one counts this frame's
    // drawing alone.
    const int64_t drawn = render.framesDrawn();
    EXPECT_TRUE(frame()) << what;
    EXPECT_EQ(render.framesDrawn(), drawn + 1) << what;
    EXPECT_FALSE(frame()) << what << ": drawn once, then left";
  }
  // Off (a screenshot, a test reading the picture back), every frame is drawn.
  render.SetSkipsUnchangedFrames(false);
  EXPECT_TRUE(frame());
  EXPECT_TRUE(frame());
}

}  // namespace
