// Benchmarks live in the other files of this folder; this is their main().
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

// On a shared machine one run says little: every benchmark repeats five times
// and reports its median unless --benchmark_repetitions asks for another count.
int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  bool isCounted = false;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) isCounted = true;
  static char five[] = "--benchmark_repetitions=5";
  if (!isCounted) args.push_back(five);
  int count = int(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
