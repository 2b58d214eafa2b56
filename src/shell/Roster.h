#pragma once
/// Roster: the players of one device, as the changes a grown-up made in the corner say. The changes
/// are kept in the data folder's log "players", one row each, never changed; the roster is what
/// they come to when applied oldest first. So two instances of the game that each change it lose
/// nothing of each other's, and every instance that reads the log finds the same players.
///
/// The first player is always there: today's store, in the data folder itself, until a grown-up
/// resets their progress. Every other player's progress lies in a folder of its own.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/RowLog.h"

namespace pq {

struct Player {
  std::string id;      ///< "1" for the first player; a fresh token for every other
  std::string name;
  int friendNo = 1;    ///< 1 to 4: the friend that stands for them
  std::string folder;  ///< where their progress is kept now ("" is the data folder)
  /// Where the progress from before their last reset is kept, until the next reset.
  std::optional<std::string> aside;
};

/// One change, as a row of the log.
struct RosterChange {
  enum class What { Add, Rename, Friend, Remove, Choose, Reset, BringBack };
  std::int64_t timeMs = 0;
  What what = What::Choose;
  std::string player;
  std::string name;    ///< Add, Rename
  int friendNo = 0;    ///< Add, Friend
  std::string folder;  ///< Add: their folder; Reset: the new one
};

class Roster {
 public:
  static constexpr std::size_t kMaxPlayers = 6;
  /// The longest name, in characters.
  static constexpr std::size_t kMaxName = 12;
  static constexpr const char* kFirst = "1";

  /// The first player alone, chosen.
  Roster();
  /// The roster the changes make, applied in order (those that make no sense change nothing).
  static Roster replay(const std::vector<RosterChange>& changes);

  /// Applies a change; false when it changes nothing (an unknown player, a full roster, a name
  /// that is empty or too long, the first player removed, nothing to bring back ...).
  bool apply(const RosterChange& change);
  /// The folder a change lets go of, before it is applied: a removed player's folders, the
  /// progress a reset drops (the one kept aside before). Never the data folder.
  std::vector<std::string> foldersFreedBy(const RosterChange& change) const;

  const std::vector<Player>& players() const { return players_; }
  const Player* find(const std::string& id) const;
  /// Who plays next: the player chosen last (the first player when none is left).
  const Player& chosen() const;
  /// Whether a folder belongs to any player, now or aside.
  bool holdsFolder(const std::string& folder) const;

  /// A name as the roster keeps it: blanks trimmed at both ends and inside made single; nothing
  /// when it is then empty or longer than kMaxName characters.
  static std::optional<std::string> cleanName(const std::string& name);

 private:
  Player* findMutable(const std::string& id);
  std::vector<Player> players_;
  std::string chosen_;
};

/// The log's table, and a change as its row and back (nothing for a row of another shape).
const RowSchema& rosterSchema();
Row toRow(const RosterChange& change);
std::optional<RosterChange> rosterChangeFrom(const Row& row);

}  // namespace pq
