// Renders the game's sound recipes into WAV files at build time, so that
// start-up reads finished samples instead of synthesising every effect and the
// music (which costs more than the rest of the start-up together).
//
//   soundbake --out DIR RECIPE.json...
//
// Each recipe's samples go to DIR/<recipe name>.wav. A content path finds
// them there when the content folder has no WAV of that name (ContentPath's
// baked folder), so the recipe stays the source and the WAV a copy.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/SynthRecipe.h"
#include "engine/audio/WavFile.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::string out;
  std::vector<std::string> recipes;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc)
      out = argv[++i];
    else
      recipes.push_back(a);
  }
  if (out.empty()) {
    std::fprintf(stderr, "soundbake: --out DIR is required\n");
    return 1;
  }
  fs::create_directories(out);
  int failed = 0;
  for (const auto& recipe : recipes) {
    auto clip = pincut::RenderSynthFile(recipe);
    const fs::path wav = fs::path(out) / fs::path(recipe).filename().replace_extension(".wav");
    if (!clip || !pincut::WriteWavFile(*clip, wav.string())) {
      // A broken recipe keeps no stale copy: the game then reports the recipe itself.
      std::error_code ec;
      fs::remove(wav, ec);
      std::fprintf(stderr, "soundbake: %s: not baked\n", recipe.c_str());
      ++failed;
    }
  }
  std::printf("soundbake: %zu sounds\n", recipes.size() - size_t(failed));
  return 0;
}
