// Feeds arbitrary bytes to the input script reader as one script file, and
// plays what it accepts on a bare scene for the frames it names (bounded).
#include <cstdint>
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pincut;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ScriptParseResult parsed = ScriptedInput::Parse(text, "fuzz.txt");
  if (!parsed.ok()) return 0;
  int64_t last = 0;
  for (const ScriptEvent& e : parsed.script.events) last = std::max(last, e.frame);
  // A script may name any frame: play the first ones, as a short run would.
  Scene scene;
  scene.MakeActive();
  ScriptedInput::Attach(scene, std::move(parsed.script));
  for (int64_t f = 0; f <= std::min<int64_t>(last + 2, 40); ++f) scene.Tick(1.0f / 60);
  return 0;
}
