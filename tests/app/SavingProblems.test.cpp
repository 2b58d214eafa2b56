// The game's own executable when its progress cannot be saved: it plays on, says so on one line of
// its error output however often saving fails, and ends with status 0.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/HeadlessExe.h"
#include "support/TempDir.h"

namespace pq::test {
namespace {

namespace fs = std::filesystem;

TEST(SavingProblems, OneLineOnTheErrorOutputAndTheGamePlaysOn) {
  TempDir tmp;
  std::ofstream(tmp.path() / "a file");
  const fs::path script = tmp.path() / "script.txt";
  std::ofstream(script) << "wait 1100\ntap play_btn\ntap nextPG_btn\nwait 100\ntap gameStep1_mc.OK_btn\ntap ans_btn\n"
                           "wait 100\ntap next_btn\nwait 1500\ntap ans1_btn\nstate\n";
  const std::string cmd = "'" PICQUIZ_EXE "' --headless --data-dir '" + (tmp.path() / "a file" / "data").string() +
                          "' --script '" + script.string() + "' 2>'" + (tmp.path() / "err.txt").string() + "'";
  const ProgramRun run = runCommand(cmd);
  const std::string& out = run.out;
  EXPECT_EQ(run.status, 0) << out;
  std::ifstream errFile(tmp.path() / "err.txt");
  const std::string err{std::istreambuf_iterator<char>(errFile), std::istreambuf_iterator<char>()};
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(err.rfind("picquiz: your progress cannot be saved right now: ", 0), 0u) << err;
  EXPECT_NE(out.find("\"screen\":"), std::string::npos) << out;
  EXPECT_NE(out.find("\"played\":1"), std::string::npos) << "the store plays on in memory: " << out;
}

}  // namespace
}  // namespace pq::test
