// Physics and ropes: the rope holding the game's ball, and a level-sized scene
// through our layer against the same bodies and rope solver driven directly.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeSimulation.h"
#include "engine/rope/RopeSolver.h"

namespace pincut {
namespace {

// Measures rope and physics steps and reports how far the ropes stretch. BM_RopeHoldsBall times a
// still hang, and BM_RopeSwing plays three kinds of motion through Push, CutV and Drag, which
// gather their worst values in one SwingFigures. BM_LevelPhysics and BM_RawBulletStep run the same
// episode through RunLevel, once with LayerLevel and once with RawLevel, so the difference between
// their times is the cost of the layer. That comparison holds only while both levels keep the same
// sizes, masses, cut and step, so a change to one belongs in the other too.
constexpr float kStep = 0.02f;
constexpr int kRopeElements = 20;
constexpr float kRopeLength = 4;
constexpr float kHookY = 10;
constexpr float kBallRadius = 1.1f;  // scale 1.1, collider radius 1
constexpr float kBallMass = 10;

SceneObject* Place(Scene& scene, const char* name, vec3 at, Transform* parent) {
  SceneObject* o = scene.CreateObject(name, parent);
  o->transform()->SetPosition(at);
  return o;
}

// A ball hanging from a hook at (x, kHookY) on a 20-element, 4 m rope, all
// below `level` (which carries the rope solver).
Rope* HangBall(Scene& scene, Transform* level, float x) {
  // With the hook at y = 10 the rope ends at y = 6. The ball's centre goes one radius lower, at
  // 4.9, so the rope meets the top of the ball.
  const vec3 top(x, kHookY, 0), bottom(x, kHookY - kRopeLength, 0);
  SceneObject* hook = Place(scene, "Hook", top, level);
  SceneObject* ball = Place(scene, "Ball", bottom - vec3(0, kBallRadius, 0), level);
  ball->transform()->SetLocalScale(vec3(1.1f));
  ball->AddComponent<SphereCollider>()->SetRadius(1);
  ball->AddComponent<RigidBody>()->SetMass(kBallMass);
  SceneObject* o = scene.CreateObject("Rope", level);
  // The object stays inactive while the rope's fields are filled in, so that activating it below
  // finds the complete description.
  o->SetActive(false);
  Rope* rope = o->AddComponent<Rope>();
  rope->particleCount = kRopeElements + 1;
  rope->start = top;
  rope->end = bottom;
  rope->attachments = {{0, hook->transform(), RopeAttachmentType::Fixed},
                       {-1, ball->transform(), RopeAttachmentType::Dynamic}};
  o->SetActive(true);
  return rope;
}

// Relative to the whole rope: 4.04 m on a rest length of 4 m gives 0.01. A rope shorter than its
// rest length gives a negative value, which is why the caller takes the absolute value.
float Stretch(const Rope* rope) { return rope->CurrentLength() / rope->restLength() - 1; }

void BM_RopeHoldsBall(benchmark::State& state) {
  constexpr int kSteps = 500;  // 10 s of physics
  auto build = [](std::unique_ptr<Scene>& scene) {
    // The old scene goes before the new one is made. Rope pointers from an earlier build are dead
    // after this, so callers must take the returned one.
    scene.reset();
    scene = std::make_unique<Scene>();
    SceneObject* level = scene->CreateObject("Level");
    level->AddComponent<RopeSolver>();
    return HangBall(*scene, level->transform(), 0);
  };
  // Stretch over one untimed run; the timed loop repeats the same run.
  std::unique_ptr<Scene> scene;
  Rope* rope = build(scene);
  float worst = 0, resting = 0;
  for (int step = 1; step <= kSteps; ++step) {
    scene->Tick(kStep);
    const float s = std::abs(Stretch(rope));
    // The first 50 steps, one second, are left out while the ball settles on the rope. The resting
    // figure below takes only the last second, steps 451 to 500.
    if (step > 50) worst = std::max(worst, s);
    if (step > kSteps - 50) resting = std::max(resting, s);
  }
  int step = 0;
  rope = build(scene);
  for (auto _ : state) {
    // After 10 s of physics the scene is rebuilt off the clock, so the timed steps stay within the
    // stretch of time that the untimed run measured.
    if (step == kSteps) {
      state.PauseTiming();
      rope = build(scene);
      step = 0;
      state.ResumeTiming();
    }
    scene->Tick(kStep);
    ++step;
  }
  state.counters["stretch_max_pct"] = worst * 100;
  state.counters["stretch_rest_pct"] = resting * 100;
  (void)rope;
}
BENCHMARK(BM_RopeHoldsBall)->Unit(benchmark::kMicrosecond);

// The worst stretch of any one element, as a fraction of its rest length.
float WorstElementStretch(const Rope* rope) {
  // Starting from zero means that compressed elements do not count. An element of 0.21 m with a
  // rest length of 0.2 m gives 0.05.
  float worst = 0;
  for (const RopeElement& e : rope->elements()) {
    const float len = glm::distance(rope->ParticleWorldPosition(e.particle1), rope->ParticleWorldPosition(e.particle2));
    worst = std::max(worst, len / e.restLength - 1);
  }
  return worst;
}

// The ball's end of a rope from the hook, beyond the rope's rest length.
float Span(const Rope* rope) {
  // Relies on the elements running from the hook to the ball. The distance is a straight line, so
  // a bent rope gives a negative value even when its elements are stretched.
  const vec3 hook = rope->ParticleWorldPosition(rope->elements().front().particle1);
  const vec3 end = rope->ParticleWorldPosition(rope->elements().back().particle2);
  return glm::distance(hook, end) / rope->restLength() - 1;
}

// What the ropes do in motion, sampled every fixed step.
struct SwingFigures {
  // Fractions, turned into percentages only when reported. The span is shared by both pushes and
  // the cut V, while each of the other stretches belongs to one motion.
  float stretch15 = 0, stretch40 = 0, settle40 = 0, span = 0, stretchV = 0, stretchDrag = 0;
  int nan = 0;
};

struct SwingScene {
  // Must stay declared before the level, whose initialiser creates an object in this scene.
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  SceneObject* level = scene->CreateObject("Level");
  SwingScene() { level->AddComponent<RopeSolver>(); }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) scene->Tick(kStep);
  }
};

// One sample of a rope's stretch into `worst`, counting NaNs.
void Sample(const Rope* rope, float& worst, SwingFigures& f, bool span = true) {
  const float s = WorstElementStretch(rope);
  if (!std::isfinite(s)) {
    ++f.nan;
    return;
  }
  worst = std::max(worst, s);
  if (span) f.span = std::max(f.span, Span(rope));
}

// A hanging ball pushed sideways at `speed`: the worst stretch while it swings
// for 2 s, and from 1 s after the push on.
void Push(float speed, float& during, float* settled, SwingFigures& f) {
  SwingScene s;
  Rope* rope = HangBall(*s.scene, s.level->transform(), 0);
  // One second of hanging first, so the push starts from a settled rope.
  s.Step(50);
  // Attachment 1 is the ball's end, in the order HangBall lists them.
  rope->attachments[1].target->gameObject()->GetComponent<RigidBody>()->SetVelocity(vec3(speed, 0, 0));
  for (int step = 1; step <= 100; ++step) {
    s.Step();
    Sample(rope, during, f);
    // Step 50 is one second after the push. The caller passes null when it does not want this
    // second figure.
    if (settled && step >= 50) Sample(rope, *settled, f);
  }
}

// A ball held in a V by two ropes; one is cut in its middle and the ball
// swings away on the other.
void CutV(SwingFigures& f) {
  SwingScene s;
  Transform* level = s.level->transform();
  SceneObject* ball = Place(*s.scene, "Ball", vec3(0, 5, 0), level);
  ball->transform()->SetLocalScale(vec3(1.1f));
  ball->AddComponent<SphereCollider>()->SetRadius(1);
  ball->AddComponent<RigidBody>()->SetMass(kBallMass);
  // The ropes meet at the top of the ball, at y = 6.1. Each hook is 3 m to the side and 3.9 m
  // higher, so each rope covers about 4.92 m.
  const vec3 top(0, 5 + kBallRadius, 0);
  Rope* ropes[2];
  for (int side = 0; side < 2; ++side) {
    const vec3 hookAt(side ? 3.0f : -3.0f, kHookY, 0);
    SceneObject* hook = Place(*s.scene, "Hook", hookAt, level);
    SceneObject* o = s.scene->CreateObject("Rope", level);
    o->SetActive(false);
    Rope* rope = o->AddComponent<Rope>();
    rope->particleCount = kRopeElements + 1;
    rope->start = hookAt;
    rope->end = top;
    rope->attachments = {{0, hook->transform(), RopeAttachmentType::Fixed},
                         {-1, ball->transform(), RopeAttachmentType::Dynamic}};
    o->SetActive(true);
    ropes[side] = rope;
  }
  s.Step(50);
  // Rope 0 is the left one, with its hook at x = -3. The ball is left on rope 1, the only one
  // sampled below.
  ropes[0]->Tear(kRopeElements / 2);
  for (int step = 0; step < 100; ++step) {
    s.Step();
    Sample(ropes[1], f.stretchV, f);
  }
}

// A box carried sideways at 2 m/s into the middle of a hanging ball's rope:
// the rope is dragged over the box's face and corner, the ball pulled after it.
void Drag(SwingFigures& f) {
  SwingScene s;
  Rope* rope = HangBall(*s.scene, s.level->transform(), 0);
  // The box is 1 m wide, so its leading face starts at x = -1 and reaches the rope's line at x = 0
  // after 25 steps of 0.04 m. At y = 8 it meets the rope halfway between hook and ball.
  SceneObject* box = Place(*s.scene, "Box", vec3(-1.5f, 8, 0), s.level->transform());
  box->AddComponent<BoxCollider>()->SetSize(vec3(1, 1, 2));
  RigidBody* carried = box->AddComponent<RigidBody>();
  // Kinematic, so the box follows the positions set below and the rope cannot push it back.
  carried->SetKinematic(true);
  s.Step(50);
  for (int step = 0; step < 100; ++step) {
    box->transform()->SetPosition(box->transform()->position() + vec3(2 * kStep, 0, 0));
    s.Step();
    // The span is left out because the rope bends around the box, and a straight line from hook to
    // ball would understate its length.
    Sample(rope, f.stretchDrag, f, false);
  }
}

SwingFigures Swing() {
  SwingFigures f;
  Push(15, f.stretch15, nullptr, f);
  Push(40, f.stretch40, &f.settle40, f);
  CutV(f);
  Drag(f);
  return f;
}

// Stretch in motion, which a still hang cannot show.
void BM_RopeSwing(benchmark::State& state) {
  SwingFigures f;
  // Building the scenes and letting them settle is part of the measured time. The counters come
  // from the last iteration.
  for (auto _ : state) f = Swing();
  state.counters["stretch15_pct"] = f.stretch15 * 100;
  state.counters["stretch40_pct"] = f.stretch40 * 100;
  state.counters["settle40_pct"] = f.settle40 * 100;
  state.counters["span_pct"] = f.span * 100;
  state.counters["stretchV_pct"] = f.stretchV * 100;
  state.counters["stretchDrag_pct"] = f.stretchDrag * 100;
  state.counters["nan"] = f.nan;
}
BENCHMARK(BM_RopeSwing)->Unit(benchmark::kMillisecond);

// The level: ground, 10 pins of three colliders each, three balls on ropes;
// the ropes are cut after one second and the balls fall into the pins.
constexpr int kPins = 10;
constexpr int kBalls = 3;
// 250 steps of 0.02 s make an episode of 5 s, with the cut after 50 steps.
constexpr int kEpisode = 250;
constexpr int kCutAt = 50;
constexpr int kCutElement = 10;
const float kBallX[kBalls] = {-3, 0, 3};
// Ten pins 1 m apart, centred on the middle ball: from x = -4.5 for pin 0 to 4.5 for pin 9.
float PinX(int i) { return -4.5f + float(i); }

// Pin parts, in the pin's frame (its base on the ground).
struct PinPart {
  // The y is the part's centre. The cylinder, 0.8 high around 0.4, therefore stands on the ground.
  // A capsule's height includes its round ends, and a sphere ignores the height.
  ColliderShape::Kind kind;
  float y, radius, height;
};
const PinPart kPinParts[] = {
    {ColliderShape::Kind::Cylinder, 0.4f, 0.25f, 0.8f},
    {ColliderShape::Kind::Capsule, 0.95f, 0.12f, 0.5f},
    {ColliderShape::Kind::Sphere, 1.3f, 0.18f, 0},
};

struct LayerLevel {
  std::unique_ptr<Scene> scene;
  std::vector<Rope*> ropes;
  RopeSolver* solver = nullptr;

  void Build() {
    ropes.clear();
    scene.reset();
    scene = std::make_unique<Scene>();
    SceneObject* level = scene->CreateObject("Level");
    solver = level->AddComponent<RopeSolver>();
    SceneObject* ground = Place(*scene, "Ground", vec3(0, -0.5f, 0), level->transform());
    ground->AddComponent<BoxCollider>()->SetSize(vec3(40, 1, 40));
    for (int i = 0; i < kPins; ++i) {
      SceneObject* pin = Place(*scene, "Target", vec3(PinX(i), 0, 0), level->transform());
      pin->AddComponent<RigidBody>();
      for (const PinPart& part : kPinParts) {
        SceneObject* o = Place(*scene, "Part", vec3(PinX(i), part.y, 0), pin->transform());
        if (part.kind == ColliderShape::Kind::Cylinder) {
          auto* c = o->AddComponent<CylinderCollider>();
          c->SetRadius(part.radius);
          c->SetHeight(part.height);
        } else if (part.kind == ColliderShape::Kind::Capsule) {
          auto* c = o->AddComponent<CapsuleCollider>();
          c->SetRadius(part.radius);
          c->SetHeight(part.height);
        } else {
          o->AddComponent<SphereCollider>()->SetRadius(part.radius);
        }
      }
    }
    for (float x : kBallX) ropes.push_back(HangBall(*scene, level->transform(), x));
  }
  void Step(int step) {
    if (step == kCutAt)
      for (Rope* r : ropes) {
        r->Tear(kCutElement);
        r->RemoveElements(kCutElement, kRopeElements - kCutElement);
        r->RebuildConstraintsFromElements();
      }
    scene->Tick(kStep);
  }
};

// The rope substeps the level runs in each of Bullet's ticks (the solver
// spreads its substeps per fixed step over the world's ticks): the raw level
// runs as many, so that the two differ only by our layer.
int LevelRopeSubstepsPerTick() {
  LayerLevel level;
  level.Build();
  level.Step(0);
  return level.solver->simulation().substepsPerTick;
}

// The same bodies and rope solver without scene objects or components.
struct RawLevel {
  // Members are destroyed in reverse order, so the world goes before the solver, broadphase,
  // dispatcher and configuration that it points to.
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::unique_ptr<RopeSimulation> ropes;
  struct RopeData {
    int group;
    std::vector<RopeSimulation::Distance> distances;
    std::vector<RopeSimulation::Tether> tethers;
    std::vector<RopeSimulation::Pin> pins;
  };
  // Kept after Build because the cut shortens these lists and hands them to the simulation again.
  std::vector<RopeData> ropeData;

  ~RawLevel() { Clear(); }
  // Bullet owns neither bodies nor shapes. Bodies leave the world before they are deleted, and
  // shapes go last because bodies point to them. Before the first Build there is no world and
  // nothing to remove.
  void Clear() {
    if (world)
      for (auto& o : objects) world->removeCollisionObject(o.get());
    objects.clear();
    world.reset();
    shapes.clear();
  }

  btRigidBody* AddBody(btCollisionShape* shape, float mass, btVector3 inertia, const btTransform& pose) {
    // Without a motion state the pose has to be set on the body itself, as done below. A mass of 0
    // makes the body static, which the ground uses.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    auto body = std::make_unique<btRigidBody>(info);
    body->setCenterOfMassTransform(pose);
    // Bullet multiplies the frictions of two touching bodies by default, so 0.7746 on both gives
    // about 0.6.
    body->setFriction(0.7746f);
    body->setRestitution(0);
    // Bullet keeps (1 - damping) to the power of the tick time. With this value the spin decays as
    // exp(-0.05 t), whatever the tick length.
    body->setDamping(0, 1 - std::exp(-0.05f));
    body->setSleepingThresholds(0.15f, 0.15f);
    btRigidBody* raw = body.get();
    world->addRigidBody(raw);
    objects.push_back(std::move(body));
    return raw;
  }

  static void PreTick(btDynamicsWorld* w, float) { static_cast<RawLevel*>(w->getWorldUserInfo())->ropes->BeginTick(); }
  static void PostTick(btDynamicsWorld* w, float tick) {
    static_cast<RawLevel*>(w->getWorldUserInfo())->ropes->EndTick(tick);
  }

  void Build() {
    Clear();
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(btVector3(0, -9.81f, 0));
    world->getSolverInfo().m_numIterations = 6;
    world->setForceUpdateAllAabbs(false);
    world->setInternalTickCallback(&RawLevel::PreTick, this, true);
    world->setInternalTickCallback(&RawLevel::PostTick, this, false);

    shapes.push_back(std::make_unique<btBoxShape>(btVector3(20, 0.5f, 20)));
    AddBody(shapes.back().get(), 0, btVector3(0, 0, 0),
            btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));

    // Pins: the three parts around their volume-weighted centre.
    float volume = 0, com = 0;
    const float pi = 3.14159265f;
    float vols[3];
    vols[0] = pi * 0.25f * 0.25f * 0.8f;
    vols[1] = pi * 0.12f * 0.12f * 0.26f + 4.0f / 3 * pi * 0.12f * 0.12f * 0.12f;
    vols[2] = 4.0f / 3 * pi * 0.18f * 0.18f * 0.18f;
    for (int k = 0; k < 3; ++k) {
      volume += vols[k];
      com += vols[k] * kPinParts[k].y;
    }
    com /= volume;
    for (int i = 0; i < kPins; ++i) {
      auto compound = std::make_unique<btCompoundShape>(true, 3);
      auto cylinder = std::make_unique<btCylinderShape>(btVector3(0.25f, 0.4f, 0.25f));
      cylinder->setMargin(0.04f);
      auto capsule = std::make_unique<btCapsuleShape>(0.12f, 0.26f);
      auto sphere = std::make_unique<btSphereShape>(0.18f);
      btCollisionShape* parts[3] = {cylinder.get(), capsule.get(), sphere.get()};
      for (int k = 0; k < 3; ++k)
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, kPinParts[k].y - com, 0)),
                                parts[k]);
      btVector3 inertia;
      compound->calculateLocalInertia(1, inertia);
      btCompoundShape* c = compound.get();
      shapes.push_back(std::move(cylinder));
      shapes.push_back(std::move(capsule));
      shapes.push_back(std::move(sphere));
      shapes.push_back(std::move(compound));
      AddBody(c, 1, inertia, btTransform(btQuaternion::getIdentity(), btVector3(PinX(i), com, 0)));
    }

    ropes = std::make_unique<RopeSimulation>();
    static const int substeps = LevelRopeSubstepsPerTick();
    ropes->substepsPerTick = substeps;
    ropeData.clear();
    shapes.push_back(std::make_unique<btSphereShape>(kBallRadius));
    btCollisionShape* ballShape = shapes.back().get();
    for (float x : kBallX) {
      btVector3 inertia;
      ballShape->calculateLocalInertia(kBallMass, inertia);
      const vec3 centre(x, kHookY - kRopeLength - kBallRadius, 0);
      btRigidBody* ball = AddBody(ballShape, kBallMass, inertia, ToBt(centre, quat(1, 0, 0, 0)));
      RopeData r;
      r.group = ropes->CreateGroup();
      std::vector<int> p;
      for (int k = 0; k <= kRopeElements; ++k)
        p.push_back(ropes->AddParticle(vec3(x, kHookY - kRopeLength * float(k) / kRopeElements, 0), 10));
      const float rest = kRopeLength / kRopeElements;
      for (int k = 0; k < kRopeElements; ++k) {
        r.distances.push_back({p[k], p[k + 1], rest});
        r.tethers.push_back({p[k + 1], p[0], rest * float(k + 1)});
      }
      r.pins = {{p[0], nullptr, vec3(x, kHookY, 0)}, {p.back(), ball, vec3(0, kBallRadius, 0)}};
      ropes->SetConstraints(r.group, r.distances, r.tethers, r.pins);
      ropes->SetActive(r.group, true);
      ropeData.push_back(std::move(r));
    }
  }
  void Step(int step) {
    if (step == kCutAt)
      for (RopeData& r : ropeData) {
        // What the level's cut leaves: the hook end, without the torn part.
        r.distances.resize(kCutElement);
        r.tethers.resize(kCutElement);
        r.pins.resize(1);
        ropes->SetConstraints(r.group, r.distances, r.tethers, r.pins);
      }
    world->stepSimulation(kStep + 0.005f, 2, 0.01f);
  }
};

// Level must be default constructible and have Build() and Step(int). Build has to work
// repeatedly, since it also restarts the episode.
template <class Level>
void RunLevel(benchmark::State& state) {
  Level level;
  level.Build();
  int step = 0;
  for (auto _ : state) {
    // Steps run from 0 to 249, so each full episode contains the cut once. The reported time
    // averages hanging, falling and collisions, and the rebuild stays off the clock.
    if (step == kEpisode) {
      state.PauseTiming();
      level.Build();
      step = 0;
      state.ResumeTiming();
    }
    level.Step(step);
    ++step;
  }
}

void BM_LevelPhysics(benchmark::State& state) { RunLevel<LayerLevel>(state); }
void BM_RawBulletStep(benchmark::State& state) { RunLevel<RawLevel>(state); }
BENCHMARK(BM_LevelPhysics)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pincut
