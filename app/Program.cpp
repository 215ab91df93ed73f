/*
 * Parses the arguments, then either prints and returns or hands the options to RunProgram and
 * passes its exit code on. Requested text goes to stdout with code 0, refusals to stderr with code
 * 2.
 */
#include "app/Program.h"

#include <exception>
#include <iostream>

#include "app/Options.h"
#include "app/Runner.h"
#include "engine/core/Log.h"

namespace pincut {

int RunCommandLine(const std::vector<std::string>& args, AfterRun after) {
  const ParsedCommandLine parsed = ParseCommandLine(args);
  switch (parsed.outcome) {
    case ParsedCommandLine::Outcome::Help:
      std::cout << Usage() << HowToPlay();
      return 0;
    case ParsedCommandLine::Outcome::Version:
      std::cout << "pincut " << PINCUT_VERSION << "\n";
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
  // An exception from the session, including one rethrown from its start thread, becomes a logged
  // error and code 1.
  try {
    return RunProgram(parsed.options, after);
  } catch (const std::exception& e) {
    Log::Error(std::string("stopped: ") + e.what());
    return 1;
  }
}

}  // namespace pincut
