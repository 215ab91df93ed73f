/*
 * Keeps one process-wide generator state, seeded on first use or by InitState, and derives
 * integers and floats from its 32-bit outputs. Each draw advances that state, so the same seed and
 * the same order of calls repeat the same numbers.
 */
#include "engine/core/Random.h"

namespace pincut {
namespace {

// xoshiro128** with a splitmix64 seeding: small, fast and well distributed.
struct State {
  uint32_t s[4];
};

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

State Seeded(uint64_t seed) {
  State st;
  // SplitMix advances seed by reference, so the two draws differ; the state is then never all
  // zero, where xoshiro would stay stuck.
  uint64_t a = SplitMix(seed), b = SplitMix(seed);
  st.s[0] = uint32_t(a);
  st.s[1] = uint32_t(a >> 32);
  st.s[2] = uint32_t(b);
  st.s[3] = uint32_t(b >> 32);
  return st;
}

State& Global() {
  static State st = Seeded(0x70696e637574ull);
  return st;
}

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::InitState(uint64_t seed) { Global() = Seeded(seed); }

uint32_t Random::NextU32() {
  uint32_t* s = Global().s;
  const uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
  // Rejection keeps every value equally likely.
  const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
  uint64_t r;
  // For a span of 10 the limit is 4294967290: the top six draws are retried, as they would favour
  // 0 to 5.
  do {
    r = NextU32();
  } while (r >= limit);
  return int(int64_t(minInclusive) + int64_t(r % span));
}

float Random::Value() { return float(double(NextU32()) / 4294967295.0); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace pincut
