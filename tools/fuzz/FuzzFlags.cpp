// Feeds arbitrary bytes to the command line parser: the input is the argument
// list, one argument per NUL-separated piece.
#include <cstdint>
#include <string>
#include <vector>

#include "app/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size && args.size() < 64; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += char(data[i]);
    }
  }
  const pincut::ParsedCommandLine parsed = pincut::ParseCommandLine(args);
  if (parsed.outcome == pincut::ParsedCommandLine::Outcome::Help) (void)pincut::Usage();
  return 0;
}
