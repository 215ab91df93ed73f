#include <string>
#include <vector>

#include "app/Program.h"

int main(int argc, char** argv) { return pincut::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc)); }
