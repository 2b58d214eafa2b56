#pragma once
/// Players: who plays on this device, and where each one's progress lies. The roster is read from
/// the data folder's log "players" at start-up (Roster.h); the player chosen last plays until a
/// grown-up chooses another in the corner. The player who plays has their own "saveDava" (the
/// first player's is today's store, in the data folder; every other player's lies in a folder of
/// its own beside it, with the same keys and the same promises) and their own log of answers.
///
/// A device with one player that never saw the corner reads the roster's absent log and keeps
/// everything exactly where it was: no file is made until a grown-up changes something.

#include <cstdint>
#include <optional>
#include <string>

#include "core/ListenerList.h"
#include "shell/AnsweredQuestion.h"
#include "shell/Roster.h"
#include "store/Store.h"
#include "store/StoreFolders.h"

namespace pq {

class Platform;

class Players {
 public:
  explicit Players(Platform& platform);
  Players(const Players&) = delete;
  Players& operator=(const Players&) = delete;

  const Roster& roster() const { return roster_; }
  /// The player who plays now.
  const Player& current() const;
  /// Reads the log again: what another instance of the game changed since. The player who plays
  /// stays, unless they were removed.
  void reload();

  /// A player's "saveDava", opened now; the current player's by default.
  Store& store() { return storeOf(current()); }
  Store& storeOf(const Player& player);
  /// A player's answers, oldest first.
  std::vector<AnsweredQuestion> answersOf(const Player& player);
  /// Keeps an answer of the current player's.
  void recordAnswer(const AnsweredQuestion& answer);

  // ---- What a grown-up changes (each kept in the log at once) -------------------------------
  /// A new player; their id, or nothing when the roster is full or the name cannot be a name.
  std::optional<std::string> add(const std::string& name, int friendNo);
  bool rename(const std::string& id, const std::string& name);
  bool setFriend(const std::string& id, int friendNo);
  /// Removes a player and deletes their progress (never the first player's).
  bool remove(const std::string& id);
  /// Who plays from now on.
  bool choose(const std::string& id);
  /// Starts a player's progress afresh: what they had is kept aside (what was kept aside before
  /// is deleted), and can be brought back until the next reset.
  bool reset(const std::string& id);
  /// Swaps the progress kept aside with the player's progress since the reset.
  bool bringBack(const std::string& id);

  /// Told after the player who plays changed, or their stores did (a reset, a bring-back).
  ListenerList<>& changed() { return changed_; }

 private:
  bool change(RosterChange c);
  std::string freshFolder();
  std::uint64_t made_ = 0;  ///< folder names made so far
  StoreService& servicesOf(const Player& player);
  RowLog* historyOf(const Player& player);
  /// The name of the rows this instance writes (RowLog): its start on the device's clock.
  std::int64_t origin() const;

  Platform& platform_;
  StoreFolders& folders_;
  std::int64_t startMs_;
  RowLog* log_;  ///< the roster's changes; null when the data folder refuses it (memory then)
  Roster roster_;
  std::string current_;
  /// A player's stores when their folder cannot have any (never for a valid folder).
  MemoryStoreService fallback_;
  ListenerList<> changed_;
};

}  // namespace pq
