// The program's command line, read strictly: a malformed number or size, an option it does not know
// or one written short, a missing value or a stray word stops it with status 2, a reason and the
// usage line, before anything is played; every well-formed one plays. Run on the program itself
// (and, in the browser build's tests, on its node runner, which takes the same options).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HeadlessExe.h"
#include "support/StoreFiles.h"
#include "support/TempDir.h"

namespace pq::test {
namespace {

struct Outcome {
  int status;
  std::string out, err;
};

/// The program with args after --headless and a store folder of its own, its script on standard
/// input.
Outcome run(const std::vector<std::string>& args, const std::string& script = "state\n") {
  TempDir dir;
  writeBytes(dir.path() / "script", script);
  std::string command = shellQuoted(headlessExe()) + " --headless --data-dir " + shellQuoted((dir.path() / "store").string());
  for (const auto& a : args) command += " " + shellQuoted(a);
  command += " <" + shellQuoted((dir.path() / "script").string()) + " 2>" + shellQuoted((dir.path() / "err").string());
  ProgramRun r = runCommand(command);
  return Outcome{r.status, r.out, readBytes(dir.path() / "err")};
}

TEST(ScriptDriverArguments, AMalformedCommandLineStopsWithStatusTwoAndTheUsageLine) {
  const std::vector<std::vector<std::string>> cases = {
      {"--script", "-", "--seed", "-1"},
      {"--script", "-", "--seed", " 12abc"},
      {"--script", "-", "--seed", "12abc"},
      {"--script", "-", "--seed", "12 "},
      {"--script", "-", "--seed", "+5"},
      {"--script", "-", "--seed", "0x10"},
      {"--script", "-", "--seed", "1.5"},
      {"--script", "-", "--seed", ""},
      {"--script", "-", "--seed", "18446744073709551616"},  // one past the largest
      {"--script", "-", "--seed=-1"},
      {"--script", "-", "--seed"},  // the value missing at the end
      {"--script", "-", "--window-size", "10x10junk"},
      {"--script", "-", "--window-size", " 10x10"},
      {"--script", "-", "--window-size", "10X10"},
      {"--script", "-", "--window-size", "10x"},
      {"--script", "-", "--window-size", "x10"},
      {"--script", "-", "--window-size", "0x10"},
      {"--script", "-", "--window-size", "-10x10"},
      {"--script", "-", "--window-size", "16385x10"},
      {"--script", "-", "--window-size", "10x10x10"},
      {"--script", "-", "--bogus"},
      {"--script", "-", "--sc", "-"},       // a name written short
      {"--script", "-", "--phone=yes"},     // a value for an option that takes none
      {"--script", "-", "-s"},              // no short options
      {"--script", "-", "stray"},           // a word that is no option
      {"--script", "-", "--", "stray"},
      {},                                   // --headless without a script
  };
  for (const auto& args : cases) {
    std::string shown;
    for (const auto& a : args) shown += "[" + a + "]";
    SCOPED_TRACE(shown);
    Outcome r = run(args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "") << "nothing is played";
    EXPECT_EQ(r.err.rfind("picquiz: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("\nusage: picquiz [--headless] [--script FILE|-]"), std::string::npos) << r.err;
  }
}

// The reason names the word at fault and what is wrong with it.
TEST(ScriptDriverArguments, TheReasonSaysWhatIsWrong) {
  const struct {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"--headlessx"}, "unknown option --headlessx"},  // a name with more after it is another name
      {{"--phone=yes"}, "--phone takes no value"},
      {{"--sc", "-"}, "unknown option --sc (options are written in full)"},
      {{"--seed"}, "a value is missing after --seed"},
      {{"stray"}, "unexpected argument 'stray'"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"--script", "-"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.reason);
    Outcome r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind(std::string("picquiz: ") + c.reason + "\n", 0), 0u) << r.err;
  }
}

TEST(ScriptDriverArguments, EveryWellFormedCommandLinePlays) {
  const std::vector<std::vector<std::string>> cases = {
      {"--script", "-"},
      {"--script=-"},
      {"--script", "-", "--seed", "0"},
      {"--script", "-", "--seed", "18446744073709551615"},
      {"--script", "-", "--seed", "007", "--seed", "8"},  // the last one counts
      {"--script", "-", "--arch", "ARM", "--phone"},
      {"--script", "-", "--window-size", "1x16384"},
      {"--script", "-", "--window-size=412x915"},
      {"--phone", "--script", "-", "--arch=desktop"},
  };
  for (const auto& args : cases) {
    std::string shown;
    for (const auto& a : args) shown += "[" + a + "]";
    SCOPED_TRACE(shown);
    Outcome r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("usage:"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.rfind("{\"addScoreList\"", 0), 0u) << "the script's state line: " << r.out;
  }
}

// A seed written with leading zeros, or after '=', is the same seed: the same questions come.
TEST(ScriptDriverArguments, ASeedReadsTheSameHoweverItIsWritten) {
  const std::string script = "wait 1000\ntap play_btn\ntap nextPG_btn\nwait 100\ntap gameStep1_mc.OK_btn\nwait 100\nstate\n";
  Outcome plain = run({"--script", "-", "--seed", "7"}, script);
  ASSERT_EQ(plain.status, 0) << plain.err;
  for (const std::vector<std::string>& other : {std::vector<std::string>{"--script", "-", "--seed", "007"},
                                                std::vector<std::string>{"--script", "-", "--seed=7"}}) {
    Outcome r = run(other, script);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, plain.out);
  }
  Outcome another = run({"--script", "-", "--seed", "8"}, script);
  EXPECT_NE(another.out, plain.out) << "the seed is read at all";
}

}  // namespace
}  // namespace pq::test
