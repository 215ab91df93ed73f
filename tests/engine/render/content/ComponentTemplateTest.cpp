/*
 * Takes JSON templates from text to live objects and checks the render and audio components that
 * come out. The fixture writes one material and one sound into a temporary folder and makes it the
 * resource root, so the asset names in the templates resolve to those files. One test instantiates
 * a full template, reads its values back and then ticks the scene to see animation, particles and
 * sound run together. The other feeds in broken templates and expects no object and a logged
 * error.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"

using namespace pincut;
namespace fs = std::filesystem;

namespace {

// Every drawing and sound component in one template, as level content writes them.
const char* kPiece = R"({
  "name": "Piece",
  "components": [
    {"type": "Animator", "speed": 2, "parameters": [{"name": "isSpring"}],
     "clips": [{"name": "Bounce", "length": 0.5, "loop": true,
                "tracks": [{"path": "Model", "property": "localScale",
                            "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.25, "value": [1, 0.5, 1]}]}],
                "events": [{"time": 0.1, "function": "OutHit"}]}],
     "states": [{"name": "Idle", "clip": "Bounce"}]},
    {"type": "AudioSource", "clip": {"asset": "Sounds/Knock"}, "playOnAwake": false, "volume": 0.5},
    {"type": "LineRenderer", "positions": [[0, 0, 0], [1, 2, 3]], "startWidth": 0.2, "color": [1, 0, 0, 1]}
  ],
  "children": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 11.2, -33.31], "euler": [12.138, 0, 0],
     "components": [{"type": "Camera", "backgroundColor": [0.9, 0.8, 0.2, 1]},
                    {"type": "Light", "lightType": "Directional", "intensity": 1.2}]},
    {"name": "Model",
     "components": [{"type": "MeshFilter", "mesh": {"asset": "builtin/Pin"}},
                    {"type": "MeshRenderer", "materials": [{"asset": "Materials/Pin_Gold"}]}]},
    {"name": "Sparks",
     "components": [{"type": "ParticleSystem", "looping": false, "duration": 1, "rateOverTime": 0,
                     "bursts": [{"time": 0, "count": 12}], "startLifetime": [0.5, 0.5], "shape": "Sphere",
                     "colorOverLifetime": {"enabled": true, "end": [1, 1, 1, 0]}}]}
  ]
})";

struct ContentRoot : ::testing::Test {
  fs::path root;
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folders.
    root = fs::temp_directory_path() / ("pincut-render-content-" + std::to_string(getpid()));
    // Clears what an earlier run with the same process id may have left behind.
    fs::remove_all(root);
    fs::create_directories(root / "Materials");
    fs::create_directories(root / "Sounds");
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before anything loads it.
    std::ofstream(root / "Materials/Pin_Gold.json") << R"({"color": [1, 0.8, 0.2, 1], "shininess": 90})";
    std::ofstream(root / "Sounds/Knock.json") << R"({"voices": [{"frequency": 300, "duration": 0.05}]})";
    // The loader's root is the one sounds and materials are read from too.
    Resources::SetRoot(root.string());
    // Templates name their components by type string, so the types are registered before any test
    // body loads one.
    RegisterAssetsTypes();
    RegisterRenderTypes();
    RegisterAudioTypes();
  }
  // The resource root outlives a single test, so it goes back to the source tree's assets before
  // the folder it points to is deleted.
  void TearDown() override {
    Resources::SetRoot(fs::path(PINCUT_SOURCE_DIR "/assets").string());
    fs::remove_all(root);
  }
};

}  // namespace

TEST_F(ContentRoot, ATemplateHoldsEveryComponentAndBuildsWithoutAWindow) {
  Scene scene;
  // Captures from before the load, so that errors from parsing and from instantiating are both
  // seen.
  LogCapture log;
  auto piece = Resources::LoadFromText(kPiece, "Piece.json");
  ASSERT_TRUE(piece);
  // No scene is passed in, yet ticking the one above advances this object, so that scene has to
  // exist first.
  SceneObject* o = Resources::Instantiate(piece);
  ASSERT_NE(o, nullptr);
  // Checked before the first tick, because the animation event later logs an error on purpose.
  EXPECT_TRUE(log.Texts(LogChannel::Error).empty());

  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->backgroundColor, Color(0.9f, 0.8f, 0.2f, 1));
  // The camera stands at x = 0 and is only pitched, so the world origin projects to the middle of
  // the width: 270 of 540 pixels.
  EXPECT_NEAR(camera->WorldToScreenPoint(vec3(0)).x, 270.0f, 1e-3f);
  EXPECT_EQ(camera->GetComponent<Light>()->lightType, LightType::Directional);

  auto* model = o->transform()->Find("Model")->gameObject();
  ASSERT_TRUE(model->GetComponent<MeshFilter>()->mesh);
  EXPECT_EQ(model->GetComponent<MeshFilter>()->mesh->name, "Pin");
  MeshRenderer* renderer = model->GetComponent<MeshRenderer>();
  ASSERT_EQ(renderer->sharedMaterials().size(), 1u);
  EXPECT_EQ(renderer->sharedMaterial()->shininess, 90);
  // material() hands back the renderer's own instance, told apart from the shared material by the
  // suffix in its name.
  EXPECT_EQ(renderer->material()->name, "Pin_Gold (Instance)");

  auto* line = o->GetComponent<LineRenderer>();
  EXPECT_EQ(line->GetPosition(1), vec3(1, 2, 3));
  EXPECT_EQ(line->startWidth, 0.2f);

  auto* source = o->GetComponent<AudioSource>();
  ASSERT_TRUE(source->clip);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());

  auto* sparks = o->transform()->Find("Sparks")->gameObject()->GetComponent<ParticleSystem>();
  EXPECT_EQ(sparks->shape, ParticleShape::Sphere);
  EXPECT_TRUE(sparks->isPlaying());  // playOnAwake, as the instance woke

  for (int i = 0; i < 6; ++i) scene.Tick(1.0f / 60);  // 0.2 s of clip time at speed 2
  // The burst of 12 fires at time 0 and each particle lives 0.5 s, so all are still there after
  // 0.1 s.
  EXPECT_EQ(sparks->particleCount(), 12);
  // The y scale falls from 1 to 0.5 over 0.25 s of clip time; at 0.2 s it is four fifths of the
  // way, 1 - 0.8 * 0.5 = 0.6.
  EXPECT_NEAR(model->transform()->localScale().y, 0.6f, 1e-3f);
  // Clip time has passed the event at 0.1 s once, and the 0.5 s loop has not come round again.
  EXPECT_EQ(log.Count(LogChannel::Error, "OutHit"), 1);  // nobody here handles it
  for (int i = 0; i < 30; ++i) scene.Tick(1.0f / 60);
  // After 36 frames, 0.6 s, the 0.5 s lifetimes are over, and with a rate of 0 and no looping
  // nothing replaces the particles.
  EXPECT_EQ(sparks->particleCount(), 0);
  EXPECT_FALSE(source->isPlaying());  // the 0.1 s knock has ended
}

TEST_F(ContentRoot, BadComponentValuesAreContentErrors) {
  Scene scene;
  // In order: an unknown enum value, an unknown built-in mesh, an asset with no file behind it,
  // and a track property that is not accepted.
  const char* bad[] = {
      R"({"components": [{"type": "ParticleSystem", "shape": "Cube"}]})",
      R"({"components": [{"type": "MeshFilter", "mesh": {"asset": "builtin/Teapot"}}]})",
      R"({"components": [{"type": "AudioSource", "clip": {"asset": "Sounds/Nothing"}}]})",
      R"({"components": [{"type": "Animator", "clips": [{"tracks": [{"property": "rotation"}]}]}]})",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    // A fresh capture for each template, so an error logged for one cannot satisfy the check for
    // the next.
    LogCapture log;
    auto t = Resources::LoadFromText(text, "Bad.json");
    // An error may surface at load or only at instantiation; either way the result is a null
    // object.
    SceneObject* o = t ? Resources::Instantiate(t) : nullptr;
    EXPECT_EQ(o, nullptr);
    EXPECT_FALSE(log.Texts(LogChannel::Error).empty());
  }
}
