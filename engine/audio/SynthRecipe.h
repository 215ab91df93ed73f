#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace pincut {

// Sounds made from a short description instead of a recording, so the game
// ships its own effects as text. A recipe is JSON:
//
//   {
//     "sampleRate": 44100,            optional
//     "length": 0.4,                  optional: else where the last voice ends (plus the echo's tail)
//     "peak": 0.7,                    optional: the loudest sample is scaled to this
//     "seed": 1,                      optional: for the noise
//     "echo": {"delay": 0.11, "feedback": 0.3, "mix": 0.3},   optional
//     "loop": {"crossfade": 1.0},     optional: the end fades into the start, so it loops seamlessly
//     "voices": [ {
//       "wave": "sine" | "triangle" | "square" | "saw" | "noise",
//       "start": 0, "duration": 0.1,  when it starts and how long it is held (seconds)
//       "frequency": 440, "frequencyEnd": 220,   Hz; an exponential sweep over the duration
//       "volume": 0.5,
//       "attack": 0.005, "decay": 0.08, "sustain": 0.0, "release": 0.05,
//       "duty": 0.5,                  square only
//       "partials": [[1, 1], [2.76, 0.4, 0.5]],  sine only: [ratio, volume, decay factor]
//       "filter": {"type": "lowpass" | "highpass" | "bandpass", "cutoff": 2000, "cutoffEnd": 300, "resonance": 0.7},
//       "tremolo": {"rate": 0.25, "depth": 0.4},  loudness wobble (Hz, 0..1)
//       "vibrato": {"rate": 5, "depth": 0.01}     pitch wobble (Hz, fraction of the pitch)
//     } ]
//   }
//
// Every clip is mono. Bad recipes give null with an error that names the
// file, the JSON pointer of the fault and what was expected.
std::shared_ptr<AudioClip> RenderSynth(const std::string& json, const std::string& where);
std::shared_ptr<AudioClip> RenderSynthFile(const std::string& file);

}  // namespace pincut
