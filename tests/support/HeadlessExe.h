#pragma once
/// The program the process tests run with --headless: the desktop program, or another build of the
/// same driver named by PICQUIZ_HEADLESS_EXE (the browser build's node runner, web/test).

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace pq::test {

inline std::string headlessExe() {
  const char* other = std::getenv("PICQUIZ_HEADLESS_EXE");
  return other && *other ? other : PICQUIZ_EXE;
}

/// What a shell command printed on its standard output, and its exit status (-1 when it did not
/// exit by itself).
struct ShellRun {
  int status = -1;
  std::string out;
};

inline ShellRun runShell(const std::string& command) {
  ShellRun r;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

}  // namespace pq::test
