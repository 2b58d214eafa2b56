// The roster is what its changes come to, applied oldest first: every instance that reads the log
// finds the same players. Changes that make no sense change nothing.
#include <gtest/gtest.h>

#include "shell/Roster.h"

namespace pq {
namespace {

using What = RosterChange::What;

// The folder follows from the id, so add("a1", "Ann") claims "players/a1". Later tests rely on
// this when they expect that folder to be taken, kept aside or freed.
RosterChange add(const std::string& id, const std::string& name, int friendNo = 2) {
  return {0, What::Add, id, name, friendNo, "players/" + id};
}
// For the other kinds of change; fields that a kind has no use for keep their empty or zero
// defaults.
RosterChange change(What what, const std::string& id, const std::string& name = "", int friendNo = 0,
                    const std::string& folder = "") {
  return {0, what, id, name, friendNo, folder};
}

TEST(Roster, TheFirstPlayerIsAlwaysThereInTheDataFolder) {
  const Roster r;
  ASSERT_EQ(r.players().size(), 1u);
  EXPECT_EQ(r.players()[0].id, Roster::kFirst);
  EXPECT_EQ(r.players()[0].folder, "");
  EXPECT_EQ(r.chosen().id, Roster::kFirst);
  Roster changed = r;
  EXPECT_FALSE(changed.apply(change(What::Remove, Roster::kFirst)));
  EXPECT_EQ(changed.players().size(), 1u);
}

TEST(Roster, ChangesApplyInOrder) {
  // The first player holds index 0, so Ann is at 1 and Ben at 2, and c3 is added and removed
  // again. The reset gives Ann the folder players/a9 and moves her former players/a1 aside.
  const Roster r = Roster::replay({add("a1", "Ann"), add("b2", "Ben", 3), change(What::Rename, "a1", "Anna"),
                                   change(What::Friend, "b2", "", 4), change(What::Choose, "b2"),
                                   change(What::Reset, "a1", "", 0, "players/a9"), add("c3", "Cy"),
                                   change(What::Remove, "c3")});
  ASSERT_EQ(r.players().size(), 3u);
  EXPECT_EQ(r.players()[1].name, "Anna");
  EXPECT_EQ(r.players()[1].folder, "players/a9");
  EXPECT_EQ(r.players()[1].aside, std::optional<std::string>("players/a1"));
  EXPECT_EQ(r.players()[2].friendNo, 4);
  EXPECT_EQ(r.chosen().id, "b2");
  EXPECT_EQ(r.find("c3"), nullptr);
  // A folder kept aside still counts as held, so no new player can be given it; removing c3
  // released that player's folder.
  EXPECT_TRUE(r.holdsFolder("players/a1"));
  EXPECT_FALSE(r.holdsFolder("players/c3"));
}

TEST(Roster, ChangesThatMakeNoSenseChangeNothing) {
  Roster r = Roster::replay({add("a1", "Ann")});
  const struct {
    const char* why;
    RosterChange c;
  } cases[] = {
      {"the same player twice", add("a1", "Again")},
      {"a folder someone has", {0, What::Add, "z9", "Zed", 1, "players/a1"}},
      {"the data folder", {0, What::Add, "z9", "Zed", 1, ""}},
      {"an empty name", add("z9", "   ")},
      {"a name too long", add("z9", "Abcdefghijklm")},
      {"a friend that is not one", add("z9", "Zed", 5)},
      {"no friend", add("z9", "Zed", 0)},
      {"renaming no one", change(What::Rename, "nobody", "X")},
      {"renaming to nothing", change(What::Rename, "a1", "")},
      {"a friend out of range", change(What::Friend, "a1", "", 9)},
      {"choosing no one", change(What::Choose, "nobody")},
      {"bringing back what was never kept", change(What::BringBack, "a1")},
      {"a reset to a folder someone has", change(What::Reset, "a1", "", 0, "players/a1")},
      {"a reset to no folder", change(What::Reset, "a1", "", 0, "")},
  };
  // All cases run against the same roster, so a refused change must leave it untouched for the
  // next one. apply reports the refusal by returning false.
  for (const auto& c : cases) EXPECT_FALSE(r.apply(c.c)) << c.why;
  EXPECT_EQ(r.players().size(), 2u);
  EXPECT_EQ(r.players()[1].name, "Ann");
}

TEST(Roster, HoldsAtMostSixPlayers) {
  Roster r;
  // The first player takes one of the places, so not even kMaxPlayers of these ten get in; the
  // additions beyond that are refused.
  for (int i = 0; i < 10; ++i) r.apply(add("p" + std::to_string(i), "P" + std::to_string(i)));
  EXPECT_EQ(r.players().size(), Roster::kMaxPlayers);
}

TEST(Roster, AResetKeepsOneProgressAsideAndBringingBackSwapsThem) {
  Roster r = Roster::replay({add("a1", "Ann")});
  const RosterChange first = change(What::Reset, "a1", "", 0, "players/r1");
  // foldersFreedBy has to be asked before the change is applied, because it answers from what is
  // kept aside at that moment.
  EXPECT_TRUE(r.foldersFreedBy(first).empty()) << "nothing was kept aside yet";
  ASSERT_TRUE(r.apply(first));
  // Bringing back swaps the two folders: players/a1 is in use again and players/r1 goes aside. The
  // second reset therefore pushes out r1, puts a1 aside and starts on r2.
  ASSERT_TRUE(r.apply(change(What::BringBack, "a1")));
  EXPECT_EQ(r.find("a1")->folder, "players/a1");
  EXPECT_EQ(r.find("a1")->aside, std::optional<std::string>("players/r1"));
  const RosterChange second = change(What::Reset, "a1", "", 0, "players/r2");
  EXPECT_EQ(r.foldersFreedBy(second), std::vector<std::string>{"players/r1"});
  ASSERT_TRUE(r.apply(second));
  EXPECT_EQ(r.find("a1")->aside, std::optional<std::string>("players/a1"));
  // A removed player frees both their folders; the first player's data folder is never freed.
  EXPECT_EQ(r.foldersFreedBy(change(What::Remove, "a1")), (std::vector<std::string>{"players/r2", "players/a1"}));
  // The first reset puts the data folder aside and the second replaces it there with players/f1,
  // so a third reset would free only f1.
  Roster first1 = Roster::replay({change(What::Reset, "1", "", 0, "players/f1"), change(What::Reset, "1", "", 0, "players/f2")});
  EXPECT_EQ(first1.find("1")->aside, std::optional<std::string>("players/f1"));
  EXPECT_TRUE(first1.foldersFreedBy(change(What::Reset, "1", "", 0, "players/f3")) == std::vector<std::string>{"players/f1"});
}

TEST(Roster, NamesAreTrimmedAndKeptShort) {
  // Outer blanks go and inner runs shrink to one space. Twelve letters pass, but thirteen give no
  // name at all instead of a shortened one. A control character is dropped; its literal is split
  // in two because B is a hex digit and would otherwise be read as part of the escape.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"Ann", "Ann"},           {"  Ann   Lee ", "Ann Lee"}, {"", std::nullopt},
      {" \t ", std::nullopt},   {"Abcdefghijkl", "Abcdefghijkl"}, {"Abcdefghijklm", std::nullopt},
      {"Zoë", "Zoë"},           {"A\x01" "B", "AB"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Roster::cleanName(in), out) << in;
}

TEST(Roster, AChangeGoesThroughItsRowUnchanged) {
  // Every field has a value other than its default, so one that is lost on the way through the row
  // shows up below.
  const RosterChange c{1234, What::Reset, "a1", "Ann", 3, "players/x"};
  const auto back = rosterChangeFrom(toRow(c));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->timeMs, 1234);
  EXPECT_EQ(back->what, What::Reset);
  EXPECT_EQ(back->player, "a1");
  EXPECT_EQ(back->name, "Ann");
  EXPECT_EQ(back->friendNo, 3);
  EXPECT_EQ(back->folder, "players/x");
  // A change a later version may write is passed over, not misread.
  Row later = toRow(c);
  // Column 1 holds the kind of change. A word there that is not known makes the whole row yield no
  // value.
  later[1] = std::string("merge");
  EXPECT_FALSE(rosterChangeFrom(later));
}

}  // namespace
}  // namespace pq
