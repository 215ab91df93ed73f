#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/Program.h"

// The sanitizers report from the exit handlers (the leak check): those builds
// end as any program does, with everything taken apart first.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PINCUT_ENDS_WITH_EXIT_HANDLERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define PINCUT_ENDS_WITH_EXIT_HANDLERS 1
#endif
#endif

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
#ifdef PINCUT_ENDS_WITH_EXIT_HANDLERS
  return pincut::RunCommandLine(args);
#else
  // The store is closed and the report written by now; what is left (the
  // window, the GL context, caches) the OS takes back faster than freeing it
  // piece by piece would, and no exit handler has anything to save.
  const int code = pincut::RunCommandLine(args, pincut::AfterRun::EndsProcess);
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  _exit(code);
#endif
}
