#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace pincut {

enum class ParticleShape : int32_t { Sphere = 0, Hemisphere = 1, Cone = 2 };
enum class ParticleSpace : int32_t { Local = 0, World = 1 };

}  // namespace pincut

PINCUT_ENUM_NAMES(pincut::ParticleShape, {0, "Sphere"}, {1, "Hemisphere"}, {2, "Cone"});
PINCUT_ENUM_NAMES(pincut::ParticleSpace, {0, "Local"}, {1, "World"});

namespace pincut {

struct ParticleBurst {
  float time = 0;  // seconds into each cycle of `duration`
  int32_t count = 10;
  void Fields(FieldVisitor& v) {
    Field(v, "time", time);
    Field(v, "count", count, FieldRange{0, 10000});
  }
};

// A straight fade from `start` to `end` over each particle's life, multiplied
// into its start colour.
struct ColorOverLifetime {
  bool enabled = false;
  Color start{1, 1, 1, 1};
  Color end{1, 1, 1, 0};
  void Fields(FieldVisitor& v) {
    Field(v, "enabled", enabled);
    Field(v, "start", start);
    Field(v, "end", end);
  }
};

// A straight change of a factor on each particle's start size over its life.
struct SizeOverLifetime {
  bool enabled = false;
  float start = 1;
  float end = 0;
  void Fields(FieldVisitor& v) {
    Field(v, "enabled", enabled);
    Field(v, "start", start);
    Field(v, "end", end);
  }
};

struct Particle {
  vec3 position{0};  // in the system's simulation space
  vec3 velocity{0};
  Color startColor{1};
  Color color{1};  // now, after colour over lifetime
  float startSize = 1;
  float size = 1;  // now, after size over lifetime
  float age = 0;
  float lifetime = 1;
};

// Effects simulated on the CPU in Update, with game (scaled) time, so that a run
// without a window sees the same particles as one with. Ranges are (min, max):
// each particle picks uniformly between them.
//
// One cycle lasts `duration`: particles are emitted at `rateOverTime` per second
// and in `bursts` at their times; a looping system starts the next cycle, any
// other stops emitting and stays playing until its last particle has died.
// Particles come from the emission shape: a sphere (outwards from the centre),
// a hemisphere (its +z half) or a cone (along +z from a disc of `shapeRadius`,
// opening by `shapeAngle` degrees at the rim).
class ParticleSystem : public Component {
 public:
  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  float startDelay = 0;
  vec2 startLifetime{5, 5};
  vec2 startSpeed{5, 5};
  vec2 startSize{1, 1};
  Color startColor{1, 1, 1, 1};
  float gravityModifier = 0;  // times (0, -9.81, 0)
  float drag = 0;             // speed lost per second, as a fraction
  ParticleSpace simulationSpace = ParticleSpace::Local;
  int32_t maxParticles = 1000;
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 1;
  float shapeAngle = 25;
  ColorOverLifetime colorOverLifetime;
  SizeOverLifetime sizeOverLifetime;
  // 0: a new seed from the game's random stream at every Play.
  int32_t randomSeed = 0;
  std::shared_ptr<Material> material;  // optional: the particles' texture and blending

  void Fields(FieldVisitor& v) override;

  // Starts a cycle from time 0 unless it is emitting already. With children,
  // the particle systems of active objects below start too.
  void Play(bool withChildren = true);
  // Stops emitting; particles alive live on unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  // Emits `count` particles at once, playing or not.
  void Emit(int count);
  // Advances the system by `seconds` (Update does this with Time::deltaTime()).
  void Simulate(float seconds);

  // Emitting, waiting for its start delay, or with particles alive.
  bool isPlaying() const { return isEmitting_ || !particles_.empty(); }
  bool isEmitting() const { return isEmitting_; }
  bool isStopped() const { return !isPlaying(); }
  int particleCount() const { return int(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Seconds into the current cycle.
  float time() const { return time_; }
  // A particle's position in the world.
  vec3 WorldPosition(const Particle& p) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnOriginShift(const glm::dvec3& by) override;

 private:
  void EmitOne();
  void EmitOver(float from, float to);
  float Uniform();
  float Between(vec2 range) { return range.x + (range.y - range.x) * Uniform(); }

  std::vector<Particle> particles_;
  bool isEmitting_ = false;
  float time_ = 0;
  float delayLeft_ = 0;
  double rateCarry_ = 0;
  uint32_t rng_ = 1;
  bool seeded_ = false;
};

}  // namespace pincut
