#pragma once
/// The program the process tests run with --headless: the desktop program, or another build of the
/// same driver named by PICQUIZ_HEADLESS_EXE (the browser build's node runner, web/test); and one
/// way to run it, or any command, and collect what it printed.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace pq::test {

inline std::string headlessExe() {
  const char* other = std::getenv("PICQUIZ_HEADLESS_EXE");
  return other && *other ? other : PICQUIZ_EXE;
}

/// What a program printed on its standard output, and its exit status (-1 when it did not exit).
struct ProgramRun {
  int status = -1;
  std::string out;
};

/// A word for the shell, in single quotes.
inline std::string shellQuoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

/// Runs a shell command line to its end.
inline ProgramRun runCommand(const std::string& command) {
  ProgramRun r;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

/// The headless game playing a script file on a data folder, with more arguments (already quoted
/// for the shell) and its error output after its standard output.
inline ProgramRun runHeadless(const std::filesystem::path& script, const std::filesystem::path& dataDir,
                              const std::string& more = "") {
  return runCommand(shellQuoted(headlessExe()) + " --headless --script " + shellQuoted(script.string()) +
                    " --data-dir " + shellQuoted(dataDir.string()) + " " + more + " 2>&1");
}

/// The same, with the script given as text; it is written beside the data folder first.
inline ProgramRun runHeadlessText(const std::string& script, const std::filesystem::path& dataDir,
                                  const std::string& more = "") {
  const std::filesystem::path file = dataDir.string() + ".script";
  std::ofstream(file, std::ios::binary) << script;
  return runHeadless(file, dataDir, more);
}

}  // namespace pq::test
