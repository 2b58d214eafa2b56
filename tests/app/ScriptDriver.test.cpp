// The script driver through the real executable: one JSON line per `state`, status 2 on a bad line.
#include <gtest/gtest.h>

#include "support/HeadlessExe.h"
#include "support/TempDir.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using pq::test::ProgramRun;

// Each call has a store folder of its own, so no run sees another's progress. The folder lives
// until the program has ended, as dir is destroyed only after the result is made.
ProgramRun runScript(const std::string& script, const std::string& extra = "") {
  pq::test::TempDir dir;
  return pq::test::runHeadlessText(script, dir.path() / "data", extra);
}

TEST(ScriptDriver, StatePrintsOneJsonLine) {
  ProgramRun r = runScript("wait 10\nstate\n");
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  // With false as the last argument a parse error throws nothing but gives a discarded value,
  // which the next line checks.
  auto j = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << r.out;
  // 10 ms in, no screen has been entered yet, so its name is null.
  EXPECT_TRUE(j["screen"].is_null());
  EXPECT_EQ(j["atStart"], true);
}

TEST(ScriptDriver, BadLinesStopWithStatusTwoNamingTheLine) {
  struct Case {
    const char* script;
    const char* says;
  } cases[] = {
      {"bogus\n", "line 1"},
      {"# fine\nwait 5\ntap nowhere_btn\n", "line 3"},
      {"wait 1000\ntap back_btn\n", "line 2"},  // known, but not on "start"
      {"wait x\n", "line 1"},
      {"key sideways\n", "line 1"},
      // A command with a word too many or too few is refused, not half read.
      {"wait 10 20\n", "line 1: wait needs"},
      {"wait -1\n", "line 1: wait needs"},
      {"tap 1 2 3\n", "line 1: tap needs"},
      {"key back now\n", "line 1: key needs"},
      {"state now\n", "line 1: state takes nothing"},
      {"deactivate now\n", "line 1: deactivate takes nothing"},
      {"element\n", "line 1: element needs"},
  };
  for (const auto& c : cases) {
    ProgramRun r = runScript(c.script);
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
}

TEST(ScriptDriver, PlayAndPickACharacter) {
  ProgramRun r = runScript("wait 1000\ntap play_btn\ntap chara02_btn\nstate\nelement chara_mc\n");
  ASSERT_EQ(r.status, 0) << r.out;
  // state and element print a line each, so the first newline parts the two JSON texts.
  auto nl = r.out.find('\n');
  auto state = nlohmann::json::parse(r.out.substr(0, nl), nullptr, false);
  auto element = nlohmann::json::parse(r.out.substr(nl + 1), nullptr, false);
  EXPECT_EQ(state["screen"], "charactor");
  EXPECT_EQ(state["charactor"], 2);
  EXPECT_EQ(state["store"]["totalScore"], 0);
  EXPECT_EQ(element["look"], "chara02");
  EXPECT_EQ(element["onDisplay"], true);
}

TEST(ScriptDriver, DamagedStoreFileIsKeptAsideAndTheGamePlaysOn) {
  pq::test::TempDir tmp;
  const std::string dir = (tmp.path() / "data").string();
  // fopen creates the file but not the folder it lies in.
  std::filesystem::create_directories(dir);
  std::string store = dir + "/saveDava.sqlite";
  {
    FILE* f = fopen(store.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const char garbage[] = "this is not a database, just crumbs \x01\x02\x03";
    // sizeof counts the closing zero byte too, so 40 bytes are written 200 times: 8000 bytes with
    // no SQLite header at their start.
    for (int i = 0; i < 200; ++i) fwrite(garbage, 1, sizeof garbage, f);
    fclose(f);
  }
  // Run on the prepared folder directly, as runScript above would make a fresh one.
  pq::test::ProgramRun run = pq::test::runHeadlessText("state\nwait 1000\ntap play_btn\nstate\n", dir);
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string& out = run.out;
  auto nl = out.find('\n');
  auto before = nlohmann::json::parse(out.substr(0, nl), nullptr, false);
  auto after = nlohmann::json::parse(out.substr(nl + 1), nullptr, false);
  // The first state is taken before any wait and shows an empty store; once play has begun, a new
  // store with a total of 0 is in use.
  EXPECT_EQ(before["store"], nlohmann::json::object());
  EXPECT_EQ(after["screen"], "charactor");
  EXPECT_EQ(after["store"]["totalScore"], 0);
  std::string aside = dir + "/saveDava.sqlite.damaged-1";
  FILE* kept = fopen(aside.c_str(), "rb");
  EXPECT_NE(kept, nullptr) << "damaged file not kept aside";
  // The check above does not end the test, and fclose must not be given a null pointer.
  if (kept) fclose(kept);
}

}  // namespace
