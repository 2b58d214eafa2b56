/*
 * Rebuilds a device's players by applying changes one after another, and turns each change into a
 * log row and back. replay starts from the constructor's single player and passes each change to
 * apply, which looks the player up by id and either updates the roster or returns false and leaves
 * it as it was. Row decoding rejects only rows of the wrong shape or with an unknown change name;
 * whether a change makes sense depends on the roster at that moment, so order matters.
 * foldersFreedBy must be asked before apply, since it reads the state the change replaces.
 */
#include "shell/Roster.h"

#include <algorithm>
#include <iterator>


namespace pq {

namespace {

struct WhatName {
  RosterChange::What what;
  const char* name;
};
// Both directions of the row conversion use this table. A What without an entry would be written
// as "choose", and altering a name makes rows already logged under it unreadable.
constexpr WhatName kWhats[] = {{RosterChange::What::Add, "add"},       {RosterChange::What::Rename, "rename"},
                               {RosterChange::What::Friend, "friend"}, {RosterChange::What::Remove, "remove"},
                               {RosterChange::What::Choose, "choose"}, {RosterChange::What::Reset, "reset"},
                               {RosterChange::What::BringBack, "bring-back"}};

/// Characters of a UTF-8 text (code points, not bytes and not 16-bit units).
std::size_t characters(const std::string& s) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "é" (C3 A9) counts once.
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xc0) != 0x80; }));
}

}  // namespace

Roster::Roster() : players_{Player{kFirst, "Player 1", 1, "", std::nullopt}}, chosen_(kFirst) {}

Roster Roster::replay(const std::vector<RosterChange>& changes) {
  Roster r;
  for (const RosterChange& c : changes) r.apply(c);
  return r;
}

std::optional<std::string> Roster::cleanName(const std::string& name) {
  std::string out;
  bool blank = false;
  for (char c : name) {
    const bool isBlank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (isBlank) {
      // A blank is only remembered here and written before the next kept character, so leading and
      // trailing ones vanish: "  Ann   Lee " becomes "Ann Lee".
      blank = !out.empty();
      continue;
    }
    // Without the cast, a signed char would make every byte from 0x80 up negative, and accented
    // letters would be dropped as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) continue;  // no control characters
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  if (out.empty() || characters(out) > kMaxName) return std::nullopt;
  return out;
}

Player* Roster::findMutable(const std::string& id) {
  auto it = std::find_if(players_.begin(), players_.end(), [&](const Player& p) { return p.id == id; });
  return it == players_.end() ? nullptr : &*it;
}

const Player* Roster::find(const std::string& id) const {
  auto it = std::find_if(players_.begin(), players_.end(), [&](const Player& p) { return p.id == id; });
  return it == players_.end() ? nullptr : &*it;
}

const Player& Roster::chosen() const {
  const Player* p = find(chosen_);
  // Removing the chosen player leaves their id in chosen_, so the lookup can fail. front() is then
  // the first player, whom apply never removes.
  return p ? *p : players_.front();
}

bool Roster::holdsFolder(const std::string& folder) const {
  return std::any_of(players_.begin(), players_.end(),
                     [&](const Player& p) { return p.folder == folder || (p.aside && *p.aside == folder); });
}

std::vector<std::string> Roster::foldersFreedBy(const RosterChange& c) const {
  std::vector<std::string> out;
  const Player* p = find(c.player);
  if (!p) return out;
  auto add = [&out](const std::string& folder) {
    if (!folder.empty()) out.push_back(folder);
  };
  // The conditions repeat those in apply, so a change it would refuse frees no folder.
  if (c.what == RosterChange::What::Remove && p->id != kFirst) {
    add(p->folder);
    if (p->aside) add(*p->aside);
  } else if (c.what == RosterChange::What::Reset && p->aside && !c.folder.empty() && !holdsFolder(c.folder)) {
    // With folder "b" and aside "a", a reset to "c" moves "b" aside, and "a" is no longer
    // referenced.
    add(*p->aside);
  }
  return out;
}

bool Roster::apply(const RosterChange& c) {
  using What = RosterChange::What;
  // Points into players_, so it must not be used after a push_back or erase.
  Player* p = findMutable(c.player);
  switch (c.what) {
    case What::Add: {
      auto name = cleanName(c.name);
      // Here a found player is a refusal: ids stay unique, and the same Add replayed twice counts
      // once.
      if (p || !name || players_.size() >= kMaxPlayers || c.friendNo < 1 || c.friendNo > 4 || c.folder.empty() ||
          c.player.empty() || holdsFolder(c.folder))
        return false;
      players_.push_back(Player{c.player, *name, c.friendNo, c.folder, std::nullopt});
      return true;
    }
    case What::Rename: {
      auto name = cleanName(c.name);
      if (!p || !name || p->name == *name) return false;
      p->name = *name;
      return true;
    }
    case What::Friend:
      if (!p || c.friendNo < 1 || c.friendNo > 4 || p->friendNo == c.friendNo) return false;
      p->friendNo = c.friendNo;
      return true;
    case What::Remove:
      if (!p || p->id == kFirst) return false;
      players_.erase(players_.begin() + (p - players_.data()));
      return true;
    case What::Choose:
      if (!p || chosen_ == c.player) return false;
      chosen_ = c.player;
      return true;
    case What::Reset:
      if (!p || c.folder.empty() || holdsFolder(c.folder)) return false;
      p->aside = p->folder;
      p->folder = c.folder;
      return true;
    case What::BringBack:
      if (!p || !p->aside) return false;
      // Swapping keeps both folders, so a second BringBack undoes the first.
      std::swap(p->folder, *p->aside);
      return true;
  }
  return false;
}

const RowSchema& rosterSchema() {
  static const RowSchema schema{"players",
                                {{"time", false}, {"change", true}, {"player", true}, {"name", true},
                                 {"friend", false}, {"folder", true}}};
  return schema;
}

Row toRow(const RosterChange& c) {
  const char* what = "choose";
  for (const WhatName& w : kWhats)
    if (w.what == c.what) what = w.name;
  return {c.timeMs, std::string(what), c.player, c.name, std::int64_t{c.friendNo}, c.folder};
}

std::optional<RosterChange> rosterChangeFrom(const Row& row) {
  // Checked first because the columns are then read by position, in the order toRow writes them.
  if (row.size() != rosterSchema().columns.size()) return std::nullopt;
  const auto* time = std::get_if<std::int64_t>(&row[0]);
  const auto* what = std::get_if<std::string>(&row[1]);
  const auto* player = std::get_if<std::string>(&row[2]);
  const auto* name = std::get_if<std::string>(&row[3]);
  const auto* friendNo = std::get_if<std::int64_t>(&row[4]);
  const auto* folder = std::get_if<std::string>(&row[5]);
  if (!time || !what || !player || !name || !friendNo || !folder) return std::nullopt;
  RosterChange c;
  const auto known = std::find_if(std::begin(kWhats), std::end(kWhats), [&](const WhatName& w) { return *what == w.name; });
  if (known == std::end(kWhats)) return std::nullopt;  // a change a later version of the game knows
  c.what = known->what;
  c.timeMs = *time;
  c.player = *player;
  c.name = *name;
  // Clamped before narrowing so a huge value cannot wrap: 9 becomes 4, while -3 becomes 0, which
  // apply refuses for Add and Friend.
  c.friendNo = static_cast<int>(std::clamp<std::int64_t>(*friendNo, 0, 4));
  c.folder = *folder;
  return c;
}

}  // namespace pq
