/*
 * Moves living particles and emits new ones from a per-cycle clock. Each frame Update hands the
 * scaled delta to Simulate, which ages, moves and removes particles first and only then spends the
 * same time on emission, so a newborn first moves on the next step. EmitOver turns a slice of the
 * cycle into a number of EmitOne calls, and EmitOne draws its random values through Uniform from
 * rng_. That state must be seeded before the first draw, which both Play and Emit see to.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace pincut {
namespace {
const vec3 kGravity(0, -9.81f, 0);
// A cycle shorter than this would spin the emission loop for nothing.
constexpr float kMinDuration = 0.05f;
constexpr float kPi = 3.14159265358979f;
}  // namespace

void ParticleSystem::Fields(FieldVisitor& v) {
  Field(v, "duration", duration);
  Field(v, "looping", looping);
  Field(v, "playOnAwake", playOnAwake);
  Field(v, "startDelay", startDelay);
  Field(v, "startLifetime", startLifetime);
  Field(v, "startSpeed", startSpeed);
  Field(v, "startSize", startSize);
  Field(v, "startColor", startColor);
  Field(v, "gravityModifier", gravityModifier);
  Field(v, "drag", drag);
  Field(v, "simulationSpace", simulationSpace);
  Field(v, "maxParticles", maxParticles, FieldRange{0, 10000});
  Field(v, "rateOverTime", rateOverTime, FieldRange{0, 10000});
  Field(v, "bursts", bursts);
  Field(v, "shape", shape);
  Field(v, "shapeRadius", shapeRadius);
  Field(v, "shapeAngle", shapeAngle);
  Field(v, "colorOverLifetime", colorOverLifetime);
  Field(v, "sizeOverLifetime", sizeOverLifetime);
  Field(v, "randomSeed", randomSeed);
  Field(v, "material", material);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play(false);
}

// Clears as well as stops, so a system enabled again starts without its old particles. Children
// are left alone.
void ParticleSystem::OnDisable() { Stop(false, true); }

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Play(bool withChildren) {
  // A call while emitting changes nothing here, but once emission has ended the clock restarts and
  // particles still alive stay.
  if (!isEmitting_) {
    isEmitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
    delayLeft_ = std::max(0.0f, startDelay);
    // Effects draw one number from the game's stream per play, so a seeded run
    // repeats exactly while the particles themselves use their own stream.
    rng_ = randomSeed != 0 ? uint32_t(randomSeed) : Random::NextU32();
    // Zero is a fixed point of the xorshift in Uniform: every later draw would be 0.
    if (rng_ == 0) rng_ = 0x9E3779B9u;
    seeded_ = true;
  }
  if (withChildren && gameObject())
    for (ParticleSystem* child : gameObject()->GetComponentsInChildren<ParticleSystem>())
      if (child != this) child->Play(false);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  isEmitting_ = false;
  delayLeft_ = 0;
  if (clear) particles_.clear();
  if (withChildren && gameObject())
    for (ParticleSystem* child : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
      if (child != this) child->Stop(false, clear);
}

void ParticleSystem::Clear(bool withChildren) {
  particles_.clear();
  if (withChildren && gameObject())
    for (ParticleSystem* child : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
      if (child != this) child->particles_.clear();
}

void ParticleSystem::Emit(int count) {
  if (!seeded_) {
    rng_ = randomSeed != 0 ? uint32_t(randomSeed) : (Random::NextU32() | 1u);
    seeded_ = true;
  }
  for (int i = 0; i < count; ++i) EmitOne();
}

// A xorshift step whose top 24 bits, which a float holds exactly, are divided by 2^24. The result
// lies in 0..1 and never reaches 1.
float ParticleSystem::Uniform() {
  uint32_t x = rng_;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  rng_ = x;
  return float(x >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::EmitOne() {
  // A full system returns before drawing anything, so a dropped particle does not advance the
  // random stream.
  if (particleCount() >= std::max(0, maxParticles)) return;
  vec3 position(0), direction(0, 0, 1);
  const float radius = std::max(0.0f, shapeRadius);
  if (shape == ParticleShape::Cone) {
    const float theta = 2 * kPi * Uniform();
    const float rho = std::sqrt(Uniform());  // even over the disc
    // Tilt grows with distance from the axis: at shapeAngle 25, rho 0.5 leans 12.5 degrees and the
    // centre goes straight along +z.
    const float tilt = glm::radians(glm::clamp(shapeAngle, 0.0f, 90.0f)) * rho;
    position = vec3(std::cos(theta), std::sin(theta), 0) * (radius * rho);
    direction = vec3(std::cos(theta) * std::sin(tilt), std::sin(theta) * std::sin(tilt), std::cos(tilt));
  } else {
    // A uniform direction, and a uniform point in the ball along it.
    const float z = 2 * Uniform() - 1;
    const float theta = 2 * kPi * Uniform();
    const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
    direction = vec3(ring * std::cos(theta), ring * std::sin(theta), z);
    if (shape == ParticleShape::Hemisphere) direction.z = std::abs(direction.z);
    // Volume grows with the cube of the radius, hence the cube root: a draw of 0.125 lands at half
    // the radius.
    position = direction * (radius * std::cbrt(Uniform()));
  }
  Particle p;
  p.position = position;
  p.velocity = direction * Between(startSpeed);
  // World particles take the object's pose once, at birth, and do not follow it afterwards.
  if (simulationSpace == ParticleSpace::World && transform()) {
    p.position = transform()->TransformPoint(position);
    p.velocity = transform()->rotation() * p.velocity;
  }
  // Keeps the division by lifetime in Simulate away from zero.
  p.lifetime = std::max(1e-4f, Between(startLifetime));
  p.startSize = Between(startSize);
  p.startColor = startColor;
  p.color = colorOverLifetime.enabled ? startColor * colorOverLifetime.start : startColor;
  p.size = sizeOverLifetime.enabled ? p.startSize * sizeOverLifetime.start : p.startSize;
  particles_.push_back(p);
}

void ParticleSystem::EmitOver(float from, float to) {
  // The fraction of a particle is carried over: at rate 10, a 0.25 s slice gives 2.5, so 2 are
  // emitted, and the next slice reaches 3.0 and emits 3.
  rateCarry_ += double(std::max(0.0f, rateOverTime)) * double(to - from);
  const int fromRate = int(std::floor(rateCarry_));
  rateCarry_ -= fromRate;
  for (int i = 0; i < fromRate; ++i) EmitOne();
  // The slice is half-open, so a burst on the border of two slices fires only in the later one,
  // and one at time 0 fires as the cycle begins.
  for (const ParticleBurst& b : bursts)
    if (b.time >= from && b.time < to)
      for (int i = 0; i < b.count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float seconds) {
  if (!(seconds > 0)) return;
  vec3 gravity = kGravity * gravityModifier;
  // Local velocities are in the object's frame, so gravity is turned into it to keep pulling down
  // in the world.
  if (simulationSpace == ParticleSpace::Local && transform()) gravity = glm::inverse(transform()->rotation()) * gravity;
  // Exponential decay makes two half steps slow a particle as much as one whole step; drag 1 keeps
  // about 37% of the speed after a second.
  const float keep = drag > 0 ? std::exp(-drag * seconds) : 1.0f;
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity = (p.velocity + gravity * seconds) * keep;
    p.position += p.velocity * seconds;
    const float t = glm::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    p.color = colorOverLifetime.enabled ? p.startColor * glm::mix(colorOverLifetime.start, colorOverLifetime.end, t)
                                        : p.startColor;
    p.size = sizeOverLifetime.enabled ? p.startSize * glm::mix(sizeOverLifetime.start, sizeOverLifetime.end, t)
                                      : p.startSize;
  }
  // Removing the dead before emitting frees their places under maxParticles for this step's
  // newborns.
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());

  if (!isEmitting_) return;
  float left = seconds;
  if (delayLeft_ > 0) {
    if (left < delayLeft_) {
      delayLeft_ -= left;
      return;
    }
    // Only the time beyond the delay emits: a 0.5 s step with 0.2 s of delay left emits over 0.3
    // s.
    left -= delayLeft_;
    delayLeft_ = 0;
  }
  const float cycle = std::max(kMinDuration, duration);
  // A step may cross cycle ends. With a cycle of 1, time_ 0.9 and a step of 0.3, it emits over 0.9
  // to 1, then, if looping, over 0 to 0.2.
  while (left > 0 && isEmitting_) {
    const float end = time_ + left;
    if (end < cycle) {
      EmitOver(time_, end);
      time_ = end;
      break;
    }
    EmitOver(time_, cycle);
    left = end - cycle;
    if (looping) {
      time_ = 0;
    } else {
      time_ = cycle;
      isEmitting_ = false;
    }
  }
}

vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (simulationSpace == ParticleSpace::Local && transform()) return transform()->TransformPoint(p.position);
  return p.position;
}

// Particles simulated in the world stay where they are in it.
void ParticleSystem::OnOriginShift(const glm::dvec3& by) {
  if (simulationSpace != ParticleSpace::World) return;
  // Subtracts in double and narrows afterwards, so a large shift loses less precision. Velocities
  // are unaffected by a pure translation.
  for (Particle& p : particles_) p.position = vec3(glm::dvec3(p.position) - by);
}

}  // namespace pincut
