#include <exception>
#include <iostream>

#include "app/Options.h"
#include "app/Runner.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
  using namespace pincut;
  const ParsedCommandLine parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (parsed.outcome) {
    case ParsedCommandLine::Outcome::Help:
      std::cout << Usage();
      return 0;
    case ParsedCommandLine::Outcome::BadUsage:
      std::cerr << "pincut: " << parsed.message << "\n" << Usage();
      return 2;
    case ParsedCommandLine::Outcome::NotBuilt:
      std::cerr << "pincut: " << parsed.message << "\n";
      return 2;
    case ParsedCommandLine::Outcome::Run:
      break;
  }
  try {
    return RunProgram(parsed.options);
  } catch (const std::exception& e) {
    Log::Error(std::string("stopped: ") + e.what());
    return 1;
  }
}
