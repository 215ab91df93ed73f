/*
 * Turns a JSON sound recipe into a mono clip. RenderSynthFile reads the text and RenderSynth
 * parses it; ReadRecipe and ReadVoice then check it through Readers, stopping at the first fault,
 * which is logged. Render sizes the buffer, has RenderVoice add each voice to it, and applies
 * echo, loop crossfade and gain in that order. Noise depends only on the recipe's seed and the
 * voice's index, so a recipe gives the same sound each time.
 */
#include "engine/audio/SynthRecipe.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace pincut {
namespace {
using nlohmann::json;
constexpr double kTwoPi = 6.283185307179586;
// Limits each time field of a voice and also the finished clip, so a voice that starts at 20 s and
// lasts 15 s is cut at 30.
constexpr double kMaxSeconds = 30;

// The order must match the name lists in ReadVoice, which casts the index of the chosen name to
// the enum.
enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

// ratio multiplies the voice's frequency and decayFactor its decay time.
struct Partial {
  double ratio = 1, volume = 1, decayFactor = 1;
};

// Times are in seconds, frequencies and cutoffs in hertz. The release follows the duration, so a
// voice lasts for the sum of both. An end value equal to its start value means no sweep, and a
// depth of 0 turns tremolo or vibrato off.
struct Voice {
  Wave wave = Wave::Sine;
  double start = 0, duration = 0.1;
  double frequency = 440, frequencyEnd = 440;
  double volume = 0.5;
  double attack = 0.005, decay = 0, sustain = 1, release = 0.05;
  double duty = 0.5;
  std::vector<Partial> partials;
  FilterType filter = FilterType::None;
  double cutoff = 1000, cutoffEnd = 1000, resonance = 0.707;
  double tremoloRate = 0, tremoloDepth = 0;
  double vibratoRate = 0, vibratoDepth = 0;
};

// A negative length or peak means the recipe gave none: the length then follows from the voices
// and the echo, and the level is not scaled to a peak.
struct Recipe {
  int sampleRate = 44100;
  double length = -1;
  double peak = -1;
  uint32_t seed = 1;
  double echoDelay = 0, echoFeedback = 0, echoMix = 0;
  double crossfade = 0;
  std::vector<Voice> voices;
};

// Reads one JSON object, remembering where it is for the error message. The
// first fault wins; later reads after a fault do nothing.
class Reader {
 public:
  // Keeps references to the JSON, `where` and `ok`, which must outlive the reader. Sharing `ok`
  // lets a fault in a nested reader silence its parent too.
  Reader(const json& j, std::string pointer, const std::string& where, bool& ok)
      : j_(j), pointer_(std::move(pointer)), where_(where), ok_(ok) {
    if (ok_ && !j_.is_object()) Fail(pointer_, "an object");
  }

  // Unknown keys are faults, so a misspelt name is reported and does not quietly leave the default
  // in place.
  void OnlyKeys(std::initializer_list<const char*> allowed) {
    if (!ok_) return;
    for (auto& item : j_.items()) {
      const std::string& key = item.key();
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return key == k; })) {
        Fail(pointer_ + "/" + key, "no such key here");
        return;
      }
    }
  }

  double Number(const char* key, double fallback, double lo, double hi) {
    // The fallback is not checked against the range, which is how length can default to -1 though
    // its range begins at 0.001. The contains test must come before the lookup, as indexing a
    // const json with a missing key is undefined.
    if (!ok_ || !j_.contains(key)) return fallback;
    const json& v = j_[key];
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi) {
      std::ostringstream what;
      what << "a number from " << lo << " to " << hi;
      Fail(pointer_ + "/" + key, what.str());
      return fallback;
    }
    return v.get<double>();
  }

  // Returns the position of the value in `names`, matched exactly; a value that is not a string
  // goes straight to the error.
  int Choice(const char* key, int fallback, std::initializer_list<const char*> names) {
    if (!ok_ || !j_.contains(key)) return fallback;
    const json& v = j_[key];
    int i = 0;
    if (v.is_string())
      for (const char* n : names) {
        if (v.get<std::string>() == n) return i;
        ++i;
      }
    std::string list;
    for (const char* n : names) list += (list.empty() ? "" : ", ") + std::string("\"") + n + "\"";
    Fail(pointer_ + "/" + key, "one of " + list);
    return fallback;
  }

  // Null stands for both an absent key and a faulty one; `ok_` tells them apart.
  const json* Child(const char* key, bool isArray) {
    if (!ok_ || !j_.contains(key)) return nullptr;
    const json& v = j_[key];
    if (isArray ? !v.is_array() : !v.is_object()) {
      Fail(pointer_ + "/" + key, isArray ? "a list" : "an object");
      return nullptr;
    }
    return &v;
  }

  std::string Pointer(const char* key) const { return pointer_ + "/" + key; }

  void Fail(const std::string& pointer, const std::string& expected) {
    if (!ok_) return;
    ok_ = false;
    Log::Error("sound recipe " + where_ + " " + (pointer.empty() ? "/" : pointer) + ": expected " + expected);
  }

 private:
  const json& j_;
  std::string pointer_;
  const std::string& where_;
  bool& ok_;
};

// False after a fault, with `v` perhaps partly filled.
bool ReadVoice(const json& j, const std::string& pointer, const std::string& where, Voice& v) {
  bool ok = true;
  Reader r(j, pointer, where, ok);
  r.OnlyKeys({"wave", "start", "duration", "frequency", "frequencyEnd", "volume", "attack", "decay", "sustain",
              "release", "duty", "partials", "filter", "tremolo", "vibrato"});
  v.wave = Wave(r.Choice("wave", 0, {"sine", "triangle", "square", "saw", "noise"}));
  v.start = r.Number("start", 0, 0, kMaxSeconds);
  v.duration = r.Number("duration", 0.1, 0, kMaxSeconds);
  v.frequency = r.Number("frequency", 440, 1, 20000);
  // Defaults to the frequency just read, so a recipe that gives only that one holds its pitch.
  v.frequencyEnd = r.Number("frequencyEnd", v.frequency, 1, 20000);
  v.volume = r.Number("volume", 0.5, 0, 4);
  v.attack = r.Number("attack", 0.005, 0, kMaxSeconds);
  v.decay = r.Number("decay", 0, 0, kMaxSeconds);
  // With a decay the voice dies away unless told otherwise; without one it holds full level.
  v.sustain = r.Number("sustain", v.decay > 0 ? 0 : 1, 0, 1);
  v.release = r.Number("release", 0.05, 0, kMaxSeconds);
  v.duty = r.Number("duty", 0.5, 0.01, 0.99);
  if (const json* partials = r.Child("partials", true)) {
    if (v.wave != Wave::Sine) r.Fail(r.Pointer("partials"), "partials only on a sine voice");
    for (size_t i = 0; ok && i < partials->size(); ++i) {
      const json& p = (*partials)[i];
      const bool shape = p.is_array() && (p.size() == 2 || p.size() == 3) &&
                         std::all_of(p.begin(), p.end(), [](const json& n) { return n.is_number(); });
      // `shape` is tested first, so the numbers are read only from a list known to hold them. An
      // entry [2, 0.5] sounds at twice the voice's frequency with half the volume and an unchanged
      // decay.
      if (!shape || p[0].get<double>() <= 0 || p[0].get<double>() > 64 || p[1].get<double>() < 0 ||
          (p.size() == 3 && p[2].get<double>() <= 0)) {
        r.Fail(r.Pointer("partials") + "/" + std::to_string(i),
               "[ratio > 0, volume >= 0] or [ratio, volume, decay factor > 0]");
        break;
      }
      v.partials.push_back({p[0].get<double>(), p[1].get<double>(), p.size() == 3 ? p[2].get<double>() : 1.0});
    }
  }
  if (const json* f = r.Child("filter", false)) {
    Reader fr(*f, r.Pointer("filter"), where, ok);
    fr.OnlyKeys({"type", "cutoff", "cutoffEnd", "resonance"});
    // Choice counts from 0 while None takes 0 in the enum, hence the 1: "highpass" is index 1 and
    // becomes 2. A filter without a type is a lowpass.
    v.filter = FilterType(1 + fr.Choice("type", 0, {"lowpass", "highpass", "bandpass"}));
    v.cutoff = fr.Number("cutoff", 1000, 10, 20000);
    v.cutoffEnd = fr.Number("cutoffEnd", v.cutoff, 10, 20000);
    v.resonance = fr.Number("resonance", 0.707, 0.1, 20);
  }
  if (const json* t = r.Child("tremolo", false)) {
    Reader tr(*t, r.Pointer("tremolo"), where, ok);
    tr.OnlyKeys({"rate", "depth"});
    v.tremoloRate = tr.Number("rate", 4, 0, 100);
    v.tremoloDepth = tr.Number("depth", 0.3, 0, 1);
  }
  if (const json* t = r.Child("vibrato", false)) {
    Reader vr(*t, r.Pointer("vibrato"), where, ok);
    vr.OnlyKeys({"rate", "depth"});
    v.vibratoRate = vr.Number("rate", 5, 0, 100);
    v.vibratoDepth = vr.Number("depth", 0.01, 0, 0.5);
  }
  return ok;
}

bool ReadRecipe(const json& doc, const std::string& where, Recipe& recipe) {
  bool ok = true;
  Reader r(doc, "", where, ok);
  r.OnlyKeys({"sampleRate", "length", "peak", "seed", "echo", "loop", "voices"});
  recipe.sampleRate = int(r.Number("sampleRate", 44100, 8000, 96000));
  recipe.length = r.Number("length", -1, 0.001, kMaxSeconds);
  recipe.peak = r.Number("peak", -1, 0.01, 1);
  // The upper bound is the largest uint32_t, so the cast cannot overflow.
  recipe.seed = uint32_t(r.Number("seed", 1, 0, 4294967295.0));
  if (const json* e = r.Child("echo", false)) {
    Reader er(*e, "/echo", where, ok);
    er.OnlyKeys({"delay", "feedback", "mix"});
    recipe.echoDelay = er.Number("delay", 0.1, 0.001, 2);
    recipe.echoFeedback = er.Number("feedback", 0.3, 0, 0.9);
    recipe.echoMix = er.Number("mix", 0.3, 0, 1);
  }
  if (const json* l = r.Child("loop", false)) {
    Reader lr(*l, "/loop", where, ok);
    lr.OnlyKeys({"crossfade"});
    recipe.crossfade = lr.Number("crossfade", 0.5, 0, 10);
  }
  const json* voices = r.Child("voices", true);
  // The one key a recipe must have.
  if (ok && (!voices || voices->empty() || voices->size() > 64)) r.Fail("/voices", "a list of 1 to 64 voices");
  for (size_t i = 0; ok && voices && i < voices->size(); ++i) {
    Voice v;
    ok = ReadVoice((*voices)[i], "/voices/" + std::to_string(i), where, v);
    recipe.voices.push_back(v);
  }
  return ok;
}

// A state-variable filter in its trapezoidal form: stays stable while its
// cutoff sweeps.
class Filter {
 public:
  // Filters one sample. The state carries over from call to call, so each voice needs a Filter of
  // its own, fed in time order. The tangent grows without bound towards half the sample rate, so
  // the cutoff stops at 0.45 of the rate: at 8000, a cutoff of 20000 acts as 3600.
  double Process(double in, FilterType type, double cutoff, double q, double rate) {
    const double g = std::tan(3.141592653589793 * std::min(cutoff, rate * 0.45) / rate);
    const double k = 1 / q;
    const double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    const double v3 = in - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    switch (type) {
      case FilterType::Lowpass:
        return v2;
      case FilterType::Highpass:
        return in - k * v1 - v2;
      case FilterType::Bandpass:
        return v1;
      default:
        return in;
    }
  }

 private:
  double ic1_ = 0, ic2_ = 0;
};

// Smooths the jumps of square and saw waves, which would otherwise fold back
// into harsh tones.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// Level at `t` seconds into the voice: a linear attack, an exponential decay towards sustain, then
// the release. `decayScale` stretches the decay alone.
double Envelope(const Voice& v, double t, double decayScale) {
  auto held = [&](double at) {
    if (at < v.attack) return v.attack > 0 ? at / v.attack : 1.0;
    const double decay = v.decay * decayScale;
    if (decay <= 0) return 1.0;
    // After the decay time about 0.7% of the way to sustain is left, as exp(-5) is 0.0067.
    return v.sustain + (1 - v.sustain) * std::exp(-5 * (at - v.attack) / decay);
  };
  if (t < v.duration) return held(t);
  if (v.release <= 0) return 0;
  const double u = (t - v.duration) / v.release;
  if (u >= 1) return 0;
  // Starts from the level reached at the end of the duration, so a voice released in mid-attack
  // does not jump. exp(-4) alone would leave 1.8% at the end; the factor 1 - u brings it to
  // exactly 0.
  return held(v.duration) * std::exp(-4 * u) * (1 - u);
}

// Adds the voice to what `out` already holds; samples beyond the buffer's end are dropped.
void RenderVoice(const Voice& v, const Recipe& recipe, uint32_t seed, std::vector<float>& out) {
  const double rate = recipe.sampleRate;
  const size_t first = size_t(std::llround(v.start * rate));
  const size_t count = size_t(std::ceil((v.duration + v.release) * rate));
  const double sweepTime = v.duration > 0 ? v.duration : 1;
  const double totalTime = std::max(1e-6, v.duration + v.release);
  Filter filter;
  // Scatters the seeds, since neighbouring voices differ by just one.
  uint32_t noise = seed * 2654435761u + 0x6D2B79F5u;
  double phase = 0;
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = double(i) / rate;
    // The pitch glides by equal ratios in equal times: from 440 to 880 in 1 s it passes 622 at 0.5
    // s. It arrives at the end of the duration and holds through the release.
    double f = v.frequencyEnd == v.frequency
                   ? v.frequency
                   : v.frequency * std::pow(v.frequencyEnd / v.frequency, std::min(1.0, t / sweepTime));
    if (v.vibratoDepth > 0) f *= 1 + v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t);
    // At most half a cycle per sample, so the two ranges in PolyBlep cannot overlap.
    const double dt = std::min(0.5, f / rate);
    double s = 0;
    switch (v.wave) {
      case Wave::Sine:
        if (v.partials.empty()) {
          s = std::sin(kTwoPi * phase) * Envelope(v, t, 1);
        } else {
          // Each partial has its own envelope, so a decay factor below 1 lets it fade sooner than
          // the others.
          for (const Partial& p : v.partials)
            s += p.volume * std::sin(kTwoPi * phase * p.ratio) * Envelope(v, t, p.decayFactor);
        }
        break;
      case Wave::Triangle: {
        const double p = phase - std::floor(phase);
        // Runs from -1 at p = 0 up to 1 at p = 0.5 and back.
        s = (1 - 4 * std::abs(p - 0.5)) * Envelope(v, t, 1);
        break;
      }
      case Wave::Square: {
        const double p = phase - std::floor(phase);
        double q = p < v.duty ? 1 : -1;
        q += PolyBlep(p, dt);
        // Shifts the phase so that the falling edge at `duty` lands on 0, where PolyBlep expects a
        // jump. With duty 0.25, p = 0.25 gives 1, which wraps to 0.
        const double shifted = p + 1 - v.duty;
        q -= PolyBlep(shifted - std::floor(shifted), dt);
        s = q * Envelope(v, t, 1);
        break;
      }
      case Wave::Saw: {
        const double p = phase - std::floor(phase);
        // The saw jumps down at the wrap, so the correction is subtracted: at p = 0 the result is
        // 0, midway between 1 and -1.
        s = (2 * p - 1 - PolyBlep(p, dt)) * Envelope(v, t, 1);
        break;
      }
      case Wave::Noise:
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        s = (double(noise) / 2147483648.0 - 1) * Envelope(v, t, 1);
        break;
    }
    if (v.filter != FilterType::None) {
      // The cutoff sweep spans the release as well, unlike the pitch sweep.
      const double fc = v.cutoffEnd == v.cutoff
                            ? v.cutoff
                            : v.cutoff * std::pow(v.cutoffEnd / v.cutoff, std::min(1.0, t / totalTime));
      s = filter.Process(s, v.filter, fc, v.resonance, rate);
    }
    // Tremolo only lowers the level: a depth of 0.3 swings it between 1 and 0.7.
    if (v.tremoloDepth > 0) s *= 1 - v.tremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * v.tremoloRate * t));
    out[first + i] += float(s * v.volume);
    // The phase is summed up step by step, so a changing pitch bends the wave without a jump. It
    // is left unwrapped because a partial at ratio 1.5 would jump if the phase went back to 0
    // after each cycle.
    phase += f / rate;
  }
}

std::shared_ptr<AudioClip> Render(const Recipe& recipe, const std::string& where) {
  double end = 0;
  for (const Voice& v : recipe.voices) end = std::max(end, v.start + v.duration + v.release);
  if (recipe.echoMix > 0 && recipe.echoDelay > 0) {
    // Counts the repeats until the echo has fallen to 1%: a feedback of 0.3 needs 4. A feedback of
    // 0.9 would need 44, which the next line cuts to 40.
    const int repeats = recipe.echoFeedback > 0 ? int(std::ceil(std::log(0.01) / std::log(recipe.echoFeedback))) : 1;
    end += recipe.echoDelay * std::min(repeats, 40);
  }
  const double length = std::min(kMaxSeconds, recipe.length > 0 ? recipe.length : end);
  const double rate = recipe.sampleRate;
  const size_t frames = std::max<size_t>(1, size_t(std::llround(length * rate)));
  // The crossfade can be no longer than the clip. That many extra frames are rendered past the
  // end, to be folded over the start below.
  const size_t fade = std::min(frames, size_t(std::llround(recipe.crossfade * rate)));
  std::vector<float> mix(frames + fade, 0.0f);
  for (size_t i = 0; i < recipe.voices.size(); ++i)
    RenderVoice(recipe.voices[i], recipe, recipe.seed + uint32_t(i), mix);
  if (recipe.echoMix > 0) {
    const size_t delay = std::max<size_t>(1, size_t(std::llround(recipe.echoDelay * rate)));
    std::vector<float> echo(mix.size(), 0.0f);
    // Each echo sample draws on an earlier one, so the loop must run forwards. With feedback 0.3 a
    // single click of 1 returns as 1, 0.3, 0.09 and so on, before echoMix scales it.
    for (size_t i = delay; i < mix.size(); ++i) echo[i] = mix[i - delay] + float(recipe.echoFeedback) * echo[i - delay];
    for (size_t i = 0; i < mix.size(); ++i) mix[i] += float(recipe.echoMix) * echo[i];
  }
  if (fade > 0) {
    // What plays past the end is laid over the start, with equal-power weights,
    // so the last sample runs on into the first.
    for (size_t i = 0; i < fade; ++i) {
      // At i = 0 the weight is 0, so the first frame is purely mix[frames], the one that follows
      // the last.
      const double w = double(i) / double(fade);
      mix[i] = float(mix[i] * std::sqrt(w) + mix[frames + i] * std::sqrt(1 - w));
    }
    mix.resize(frames);
  }
  float loudest = 0;
  for (float s : mix) loudest = std::max(loudest, std::abs(s));
  // A peak raises quiet sounds as well as lowering loud ones: loudest 0.25 with peak 0.5 gives a
  // gain of 2. Silence keeps a gain of 1, which avoids dividing by zero.
  const float gain = recipe.peak > 0 && loudest > 0 ? float(recipe.peak) / loudest : 1.0f;
  for (float& s : mix) s = std::clamp(s * gain, -1.0f, 1.0f);
  // Created with no frames, since the mix is moved in whole.
  auto clip = AudioClip::Create(where, 0, 1, recipe.sampleRate);
  if (!clip) return nullptr;
  clip->data = std::move(mix);
  return clip;
}

}  // namespace

std::shared_ptr<AudioClip> RenderSynth(const std::string& text, const std::string& where) {
  // With exceptions turned off, a syntax error comes back as a discarded value.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    Log::Error("sound recipe " + where + ": not valid JSON");
    return nullptr;
  }
  Recipe recipe;
  if (!ReadRecipe(doc, where, recipe)) return nullptr;
  return Render(recipe, where);
}

std::shared_ptr<AudioClip> RenderSynthFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("sound recipe " + file + ": cannot open it");
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  return RenderSynth(text.str(), file);
}

}  // namespace pincut
