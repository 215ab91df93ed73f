// How the cost of a frame grows with the size of a level: a synthetic level of
// 100 and of 1,000 dynamic bodies (pins, balls, boxes) with 10 and 100 ropes,
// each rope holding a ball. Goal: cost(1,000) / cost(100) <= 12, that is
// nothing quadratic between the bodies, the ropes and our layer over them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeSolver.h"

namespace pincut {
namespace {

constexpr float kStep = 0.02f;

SceneObject* Place(Scene& scene, const char* name, vec3 at, Transform* parent) {
  SceneObject* o = scene.CreateObject(name, parent);
  o->transform()->SetPosition(at);
  return o;
}

// `bodies` loose bodies in rows over a wide floor, a third each pins
// (capsules), balls and boxes, dropped from a little height so that they fall,
// land and topple; and `ropes` balls hanging from hooks above them.
std::unique_ptr<Scene> SyntheticLevel(int bodies, int ropes) {
  auto scene = std::make_unique<Scene>();
  SceneObject* level = scene->CreateObject("Level");
  level->AddComponent<RopeSolver>();
  Transform* root = level->transform();
  const int columns = int(std::ceil(std::sqrt(double(bodies))));
  const float span = float(columns) * 1.5f;
  SceneObject* floor = Place(*scene, "Floor", vec3(span / 2, -0.5f, span / 2), root);
  floor->AddComponent<BoxCollider>()->SetSize(vec3(span + 20, 1, span + 20));
  for (int i = 0; i < bodies; ++i) {
    const vec3 at(float(i % columns) * 1.5f, 1.5f + float(i % 3) * 0.3f, float(i / columns) * 1.5f);
    SceneObject* o = Place(*scene, "Body", at, root);
    switch (i % 3) {
      case 0: {
        auto* pin = o->AddComponent<CapsuleCollider>();
        pin->SetRadius(0.3f);
        pin->SetHeight(1.2f);
        break;
      }
      case 1:
        o->AddComponent<SphereCollider>()->SetRadius(0.4f);
        break;
      default:
        o->AddComponent<BoxCollider>()->SetSize(vec3(0.7f));
    }
    o->AddComponent<RigidBody>()->SetMass(1 + float(i % 3));
  }
  for (int r = 0; r < ropes; ++r) {
    const vec3 top(float(r % columns) * 1.5f, 9, float(r / columns) * 3.0f);
    const vec3 bottom = top - vec3(0, 3, 0);
    SceneObject* hook = Place(*scene, "Hook", top, root);
    SceneObject* ball = Place(*scene, "Ball", bottom - vec3(0, 0.5f, 0), root);
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    ball->AddComponent<RigidBody>()->SetMass(5);
    SceneObject* o = scene->CreateObject("Rope", root);
    o->SetActive(false);
    Rope* rope = o->AddComponent<Rope>();
    rope->particleCount = 16;
    rope->start = top;
    rope->end = bottom;
    rope->attachments = {{0, hook->transform(), RopeAttachmentType::Fixed},
                         {-1, ball->transform(), RopeAttachmentType::Dynamic}};
    o->SetActive(true);
  }
  return scene;
}

// Seconds a fixed step takes over the first two seconds of the level, when
// everything falls and collides (a median of the steps).
double StepCost(int bodies, int ropes) {
  auto scene = SyntheticLevel(bodies, ropes);
  std::vector<double> costs;
  for (int i = 0; i < 100; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    scene->Tick(kStep);
    costs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(costs.begin(), costs.end());
  return costs[costs.size() / 2];
}

void BM_Scale(benchmark::State& state) {
  double small = 0, large = 0;
  for (auto _ : state) {
    small = StepCost(100, 10);
    large = StepCost(1000, 100);
  }
  state.counters["step100_us"] = small * 1e6;
  state.counters["step1000_us"] = large * 1e6;
  state.counters["ratio"] = small > 0 ? large / small : 0;
}
BENCHMARK(BM_Scale)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace pincut
