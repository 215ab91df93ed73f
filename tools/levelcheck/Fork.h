#pragma once
// A forked copy of this process is a snapshot of the whole game as it is now:
// the search plays each cut plan in a copy taken where the plan leaves the
// path its parent is on, so a shared beginning is played once, and the copy's
// state is exactly the parent's (same memory, same floats).
#include <functional>
#include <string>

namespace pincut::levelcheck {

// Runs `body` in a copy of this process and waits for it to end. What the copy
// writes to the descriptor it is given comes back as the result; empty when it
// failed or crashed (`ok` tells which, when asked for).
std::string InCopy(const std::function<void(int out)>& body, bool* ok = nullptr);

// Writes all of `text` to `fd` (a pipe: lines up to PIPE_BUF stay whole
// among several writers).
void WriteAll(int fd, const std::string& text);

}  // namespace pincut::levelcheck
