#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

using namespace pincut;

namespace {
// Frame times that add up exactly in binary, so counts fall on known frames.
constexpr float kFrame = 1.0f / 16;

ParticleSystem* MakeSystem(Scene& scene, bool playOnAwake = false) {
  // Made outside the scene first, so playOnAwake is set before it wakes.
  auto owner = SceneObject::Create("Effect");
  SceneObject* o = owner.get();
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->playOnAwake = playOnAwake;
  ps->startSpeed = {1, 1};
  scene.Adopt(owner);
  return ps;
}

std::vector<int> CountsOver(Scene& scene, ParticleSystem* ps, int frames) {
  std::vector<int> counts;
  for (int i = 0; i < frames; ++i) {
    scene.Tick(kFrame);
    counts.push_back(ps->particleCount());
  }
  return counts;
}

}  // namespace

TEST(ParticleSystem, CountsOverTime) {
  struct Case {
    const char* what;
    float rate;
    std::vector<ParticleBurst> bursts;
    float lifetime, duration;
    bool looping;
    std::vector<int> expected;  // after each of 12 frames of 1/16 s
  };
  const Case cases[] = {
      // 16 per second is one per frame; each lives 4 frames.
      {"steady rate", 16, {}, 0.25f, 5, true, {1, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
      // A burst at 0 fires in the first frame, one at 0.25 s in the frame that starts there.
      {"bursts", 0, {{0, 5}, {0.25f, 3}}, 0.375f, 5, true, {5, 5, 5, 5, 8, 8, 3, 3, 3, 3, 0, 0}},
      // A half-second cycle repeats its burst every eighth frame.
      {"looping burst", 0, {{0, 2}}, 0.125f, 0.5f, true, {2, 2, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0}},
      // Without looping, emission ends with the cycle and the last ones die out.
      {"one cycle", 16, {}, 0.125f, 0.25f, false, {1, 2, 2, 2, 1, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    ParticleSystem* ps = MakeSystem(scene);
    ps->rateOverTime = c.rate;
    ps->bursts = c.bursts;
    ps->startLifetime = {c.lifetime, c.lifetime};
    ps->duration = c.duration;
    ps->looping = c.looping;
    ps->Play();
    EXPECT_EQ(CountsOver(scene, ps, 12), c.expected);
  }
}

TEST(ParticleSystem, PlayingLastsUntilTheLastParticleDies) {
  Scene scene;
  ParticleSystem* ps = MakeSystem(scene);
  ps->rateOverTime = 0;
  ps->bursts = {{0, 4}};
  ps->duration = 0.125f;
  ps->looping = false;
  ps->startLifetime = {0.5f, 0.5f};
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  CountsOver(scene, ps, 3);
  EXPECT_FALSE(ps->isEmitting());  // its one cycle is over
  EXPECT_TRUE(ps->isPlaying());    // yet its particles live
  EXPECT_EQ(CountsOver(scene, ps, 6), (std::vector<int>{4, 4, 4, 4, 4, 0}));
  EXPECT_FALSE(ps->isPlaying());

  // Playing again starts a new cycle.
  ps->Play();
  scene.Tick(kFrame);
  EXPECT_EQ(ps->particleCount(), 4);
}

TEST(ParticleSystem, StopEndsEmissionAndClearRemovesTheParticles) {
  Scene scene;
  ParticleSystem* ps = MakeSystem(scene);
  ps->rateOverTime = 16;
  ps->startLifetime = {0.25f, 0.25f};
  ps->Play();
  CountsOver(scene, ps, 6);
  ps->Stop();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(CountsOver(scene, ps, 5), (std::vector<int>{3, 2, 1, 0, 0}));
  EXPECT_FALSE(ps->isPlaying());

  ps->Play();
  CountsOver(scene, ps, 3);
  ps->Stop(true, true);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystem, LimitsDelayAndTimeScale) {
  Scene scene;
  ParticleSystem* ps = MakeSystem(scene);
  ps->rateOverTime = 0;
  ps->bursts = {{0, 50}};
  ps->maxParticles = 20;
  ps->startDelay = 0.125f;
  ps->startLifetime = {1, 1};
  ps->Play();
  EXPECT_EQ(CountsOver(scene, ps, 3), (std::vector<int>{0, 0, 20}));  // waits two frames, then is capped

  // Effects run on game time: a frozen game freezes them.
  Time::SetTimeScale(0);
  EXPECT_EQ(CountsOver(scene, ps, 40), std::vector<int>(40, 20));
  Time::SetTimeScale(1);
  EXPECT_EQ(CountsOver(scene, ps, 16).back(), 0);
}

TEST(ParticleSystem, PlayOnAwakeDeactivationAndChildren) {
  Scene scene;
  SceneObject* root = scene.CreateObject("Effect");
  root->SetActive(false);
  auto* parent = root->AddComponent<ParticleSystem>();
  parent->rateOverTime = 16;
  SceneObject* child = scene.CreateObject("Sparks", root->transform());
  auto* sparks = child->AddComponent<ParticleSystem>();
  sparks->playOnAwake = false;
  sparks->rateOverTime = 32;
  EXPECT_FALSE(parent->isPlaying());

  root->SetActive(true);  // playOnAwake starts it as it appears
  EXPECT_TRUE(parent->isPlaying());
  EXPECT_FALSE(sparks->isPlaying());
  scene.Tick(kFrame);
  EXPECT_EQ(parent->particleCount(), 1);

  root->SetActive(false);  // hidden effects lose their particles
  EXPECT_EQ(parent->particleCount(), 0);
  EXPECT_FALSE(parent->isPlaying());

  root->SetActive(true);
  parent->Stop();
  parent->Play();  // with its children
  EXPECT_TRUE(sparks->isPlaying());
  scene.Tick(kFrame);
  EXPECT_EQ(sparks->particleCount(), 2);
  parent->Play(false);
  parent->Stop(true);
  EXPECT_FALSE(sparks->isEmitting());
}

TEST(ParticleSystem, MotionFollowsSpeedGravityAndSpace) {
  Scene scene;
  ParticleSystem* ps = MakeSystem(scene);
  ps->transform()->SetPosition(vec3(10, 0, 0));
  ps->transform()->SetLocalEulerAngles(vec3(-90, 0, 0));  // cone's +z turned to point up
  ps->shape = ParticleShape::Cone;
  ps->shapeRadius = 0;
  ps->shapeAngle = 0;
  ps->startSpeed = {4, 4};
  ps->startLifetime = {10, 10};
  ps->gravityModifier = 1;
  ps->simulationSpace = ParticleSpace::World;
  ps->Emit(1);
  ASSERT_EQ(ps->particleCount(), 1);
  EXPECT_NEAR(glm::distance(ps->particles()[0].position, vec3(10, 0, 0)), 0.0f, 1e-5f);
  for (int i = 0; i < 8; ++i) ps->Simulate(kFrame);
  const Particle& p = ps->particles()[0];
  EXPECT_NEAR(p.velocity.y, 4 - 9.81f * 0.5f, 1e-3f);
  EXPECT_NEAR(p.velocity.x, 0.0f, 1e-4f);
  EXPECT_GT(p.position.y, 0.0f);
  // World-space particles stay put when the emitter moves; local ones move with it.
  ps->transform()->SetPosition(vec3(0, 0, 0));
  EXPECT_NEAR(ps->WorldPosition(p).x, 10.0f, 1e-4f);
  ps->simulationSpace = ParticleSpace::Local;
  ps->Clear();
  ps->Emit(1);
  ps->transform()->SetPosition(vec3(-5, 0, 0));
  EXPECT_NEAR(ps->WorldPosition(ps->particles()[0]).x, -5.0f, 1e-4f);
}

TEST(ParticleSystem, ColourAndSizeChangeOverLife) {
  Scene scene;
  ParticleSystem* ps = MakeSystem(scene);
  ps->startLifetime = {1, 1};
  ps->startSize = {2, 2};
  ps->startColor = Color(1, 0.5f, 0, 1);
  ps->colorOverLifetime = {true, Color(1, 1, 1, 1), Color(1, 1, 1, 0)};
  ps->sizeOverLifetime = {true, 1, 0.5f};
  ps->Emit(1);
  for (int i = 0; i < 8; ++i) ps->Simulate(kFrame);
  const Particle& p = ps->particles()[0];
  EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
  EXPECT_NEAR(p.color.g, 0.5f, 1e-5f);
  EXPECT_NEAR(p.size, 2 * 0.75f, 1e-5f);
}

TEST(ParticleSystem, SameSeedSameParticles) {
  auto run = [](uint64_t gameSeed) {
    Random::InitState(gameSeed);
    Scene scene;
    ParticleSystem* ps = MakeSystem(scene);
    ps->shape = ParticleShape::Sphere;
    ps->startSpeed = {1, 3};
    ps->startLifetime = {0.5f, 2};
    ps->rateOverTime = 40;
    ps->Play();
    CountsOver(scene, ps, 20);
    std::vector<vec3> out;
    for (const Particle& p : ps->particles()) out.push_back(p.position);
    return out;
  };
  const auto a = run(7), b = run(7), c = run(8);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}
