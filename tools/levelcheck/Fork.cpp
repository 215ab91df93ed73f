/*
 * Runs a function in a forked child and carries what it writes back through a pipe, which the
 * parent drains before it waits for the child.
 */
#include "tools/levelcheck/Fork.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace pincut::levelcheck {

void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += size_t(n);
  }
}

std::string InCopy(const std::function<void(int out)>& body, bool* ok) {
  if (ok) *ok = false;
  int fds[2];
  if (pipe(fds) != 0) return {};
  // Text still buffered at the fork would exist in both processes and be printed twice.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return {};
  }
  if (pid == 0) {
    close(fds[0]);
    body(fds[1]);
    std::fflush(nullptr);
    // No destructors, no atexit: the game's objects belong to the parent.
    _exit(0);
  }
  // While the parent held this write end open, read would never report end of file and the loop
  // below would hang.
  close(fds[1]);
  std::string out;
  char buffer[1 << 14];
  while (true) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buffer, size_t(n));
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (ok) *ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return out;
}

}  // namespace pincut::levelcheck
