#pragma once
#include <string>
#include <vector>

#include "app/Runner.h"

namespace pincut {

// The whole program for a command line (without the program's name): usage,
// refusals and the run; returns the exit code. The executable's main and the
// library a host app embeds both come here.
int RunCommandLine(const std::vector<std::string>& args, AfterRun after = AfterRun::Returns);

}  // namespace pincut
