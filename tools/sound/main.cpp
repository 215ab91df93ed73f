// pincut_sound: writes the game's sounds as WAV files to listen to.
//
//   pincut_sound [--assets DIR] CLIP OUT.wav   CLIP: a content path ("Sounds/Win"),
//                                              a recipe (.json) or a .wav file
//   pincut_sound [--assets DIR] --all OUTDIR   every recipe in DIR/Sounds
//
// Each clip written prints its length, rate, peak and loudness.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthRecipe.h"
#include "engine/audio/WavFile.h"
#include "engine/core/ContentPath.h"

namespace fs = std::filesystem;
using namespace pincut;

namespace {

// Returns 2, so a script can tell a wrong command line from a clip that could not be opened or
// written, for which main returns 1.
int Usage() {
  std::fprintf(stderr,
               "usage: pincut_sound [--assets DIR] CLIP OUT.wav\n"
               "       pincut_sound [--assets DIR] --all OUTDIR\n"
               "CLIP is a content path (Sounds/Win), a recipe .json file or a .wav file.\n");
  return 2;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  // The size test comes first because the unsigned subtraction would wrap for a string shorter
  // than the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The ending picks the loader and the match is case-sensitive: "Win.WAV" is looked up as a content
// path. main takes a null result as a failure.
std::shared_ptr<AudioClip> Open(const std::string& what) {
  if (EndsWith(what, ".json")) return RenderSynthFile(what);
  if (EndsWith(what, ".wav")) return ReadWavFile(what);
  return AudioClip::Load(what);
}

// Prints only after the file is written, so a printed line stands for a finished WAV. Peak and rms
// run over the samples of all channels together.
bool Write(const AudioClip& clip, const std::string& out, const std::string& label) {
  if (!WriteWavFile(clip, out)) return false;
  float peak = 0;
  double sum = 0;
  for (float s : clip.data) {
    peak = std::max(peak, std::abs(s));
    sum += double(s) * s;
  }
  // An empty clip reports 0 instead of dividing 0 by 0.
  const double rms = clip.data.empty() ? 0 : std::sqrt(sum / double(clip.data.size()));
  std::printf("%-24s %6.3f s  %5d Hz  %d ch  peak %.3f  rms %.3f  -> %s\n", label.c_str(), clip.length(),
              clip.frequency, clip.channels, peak, rms, out.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The option counts only in first place; once it is erased, both modes have exactly two
  // arguments left.
  if (args.size() >= 2 && args[0] == "--assets") {
    ContentPath::SetRoot(args[1]);
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() != 2) return Usage();
  if (args[0] == "--all") {
    const fs::path dir = fs::path(ContentPath::Root()) / "Sounds";
    std::error_code ec;
    fs::create_directories(args[1], ec);
    std::vector<fs::path> recipes;
    for (const auto& entry : fs::directory_iterator(dir, ec))
      if (entry.path().extension() == ".json") recipes.push_back(entry.path());
    if (ec || recipes.empty()) {
      std::fprintf(stderr, "pincut_sound: no recipes in %s\n", dir.c_str());
      return 1;
    }
    // Directory order is unspecified, so sorting keeps the report the same from run to run.
    std::sort(recipes.begin(), recipes.end());
    bool ok = true;
    for (const fs::path& recipe : recipes) {
      auto clip = RenderSynthFile(recipe.string());
      const std::string out = (fs::path(args[1]) / recipe.stem()).string() + ".wav";
      // `ok` stands last so that an earlier failure does not short-circuit the writing of later
      // clips.
      ok = clip && Write(*clip, out, recipe.stem().string()) && ok;
    }
    return ok ? 0 : 1;
  }
  auto clip = Open(args[0]);
  if (!clip) return 1;
  return Write(*clip, args[1], args[0]) ? 0 : 1;
}
