/*
 * Keeps who plays and hands out each player's store and answer log. The roster is rebuilt by
 * replaying its log, and every edit goes through change, which applies it, logs it, drops freed
 * folders and tells listeners when the current player or their folder differs. The current
 * player's id is held apart from the roster's chosen one, so another instance's choice does not
 * switch this one.
 */
#include "shell/Players.h"


#include "platform/Platform.h"
#include "shell/Scramble.h"
#include "shell/StoreKeys.h"

namespace pq {

namespace {

// A null log gives no changes, and rows that do not parse as a change are skipped.
std::vector<RosterChange> changesIn(RowLog* log) {
  std::vector<RosterChange> out;
  if (!log) return out;
  for (const Row& row : log->rows())
    if (auto c = rosterChangeFrom(row)) out.push_back(std::move(*c));
  return out;
}

}  // namespace

// Members initialise in declaration order, which matters here: origin() reads startMs_, the roster
// replays log_, and current_ comes from the roster.
Players::Players(Platform& platform)
    : platform_(platform),
      folders_(platform.folders()),
      startMs_(platform.wallTimeMs()),
      log_(folders_.rows("", rosterSchema(), {}, origin())),
      roster_(Roster::replay(changesIn(log_))),
      current_(roster_.chosen().id) {}

const Player& Players::current() const {
  const Player* p = roster_.find(current_);
  return p ? *p : roster_.chosen();
}

void Players::reload() {
  // A copy, not a reference, because replacing the roster would leave a reference dangling.
  const Player before = current();
  roster_ = Roster::replay(changesIn(log_));
  if (!roster_.find(current_)) current_ = roster_.chosen().id;
  const Player& now = current();
  if (now.id != before.id || now.folder != before.folder) changed_.dispatch();
}

StoreService& Players::servicesOf(const Player& player) {
  StoreService* s = folders_.stores(player.folder);
  // One in-memory service stands in for every player whose folder yields no stores.
  return s ? *s : fallback_;
}

Store& Players::storeOf(const Player& player) { return servicesOf(player).open(keys::kStoreName); }

// The shift clears the top bit, so the result is never negative as a signed number.
std::int64_t Players::origin() const { return static_cast<std::int64_t>(scramble(static_cast<std::uint64_t>(startMs_)) >> 1); }

RowLog* Players::historyOf(const Player& player) {
  return folders_.rows(player.folder, answersSchema(), answersLimits(), origin());
}

std::vector<AnsweredQuestion> Players::answersOf(const Player& player) {
  std::vector<AnsweredQuestion> out;
  if (RowLog* log = historyOf(player))
    for (const Row& row : log->rows())
      if (auto q = answeredFrom(row)) out.push_back(std::move(*q));
  return out;
}

void Players::recordAnswer(const AnsweredQuestion& answer) {
  // Without a log the answer is dropped silently.
  if (RowLog* log = historyOf(current())) log->append(toRow(answer));
}

std::string Players::freshFolder() {
  static constexpr char kHex[] = "0123456789abcdef";
  for (;;) {
    // The time of the change and how many names this instance made: another instance making one
    // in the same millisecond is the one way two could meet, and the roster refuses a folder
    // someone has.
    std::uint64_t v = scramble(static_cast<std::uint64_t>(platform_.wallTimeMs()) ^ scramble(++made_ + static_cast<std::uint64_t>(startMs_)));
    std::string token;
    // Sixteen steps of four bits use up all 64 bits, lowest first: a value ending in hex 2f starts
    // the token with "f2".
    for (int k = 0; k < 16; ++k, v >>= 4) token += kHex[v & 15];
    std::string folder = "players/" + token;
    if (!roster_.holdsFolder(folder)) return folder;
  }
}

bool Players::change(RosterChange c) {
  c.timeMs = platform_.wallTimeMs();
  // Asked before apply, while the roster still shows which folders the change would give up.
  const std::vector<std::string> freed = roster_.foldersFreedBy(c);
  const Player before = current();
  // A refused change returns here, with nothing logged, deleted or announced.
  if (!roster_.apply(c)) return false;
  if (log_) log_->append(toRow(c));
  for (const std::string& folder : freed) folders_.drop(folder);
  if (!roster_.find(current_)) current_ = roster_.chosen().id;
  const Player& now = current();
  // The folder is compared too, since a reset keeps the id but moves the player to a new folder.
  if (now.id != before.id || now.folder != before.folder) changed_.dispatch();
  return true;
}

std::optional<std::string> Players::add(const std::string& name, int friendNo) {
  RosterChange c;
  c.what = RosterChange::What::Add;
  c.folder = freshFolder();
  // The id is the folder's last part, so "players/" plus a token gives the token alone.
  c.player = c.folder.substr(c.folder.rfind('/') + 1);
  c.name = name;
  c.friendNo = friendNo;
  if (!change(c)) return std::nullopt;
  return c.player;
}

bool Players::rename(const std::string& id, const std::string& name) {
  RosterChange c;
  c.what = RosterChange::What::Rename;
  c.player = id;
  c.name = name;
  return change(c);
}

bool Players::setFriend(const std::string& id, int friendNo) {
  RosterChange c;
  c.what = RosterChange::What::Friend;
  c.player = id;
  c.friendNo = friendNo;
  return change(c);
}

bool Players::remove(const std::string& id) {
  RosterChange c;
  c.what = RosterChange::What::Remove;
  c.player = id;
  return change(c);
}

bool Players::choose(const std::string& id) {
  if (!roster_.find(id)) return false;
  RosterChange c;
  c.what = RosterChange::What::Choose;
  c.player = id;
  // The roster keeps who was chosen last (it may be them already, chosen in another instance);
  // this instance plays as them from now on either way.
  change(c);
  // While the current player is still on the roster, change leaves current_ alone, so the switch
  // and its notice happen here. Choosing whoever already plays tells nobody.
  if (current_ != id) {
    current_ = id;
    changed_.dispatch();
  }
  return true;
}

bool Players::reset(const std::string& id) {
  RosterChange c;
  c.what = RosterChange::What::Reset;
  c.player = id;
  // A new folder gives the player an empty start without touching the files they had.
  c.folder = freshFolder();
  return change(c);
}

bool Players::bringBack(const std::string& id) {
  RosterChange c;
  c.what = RosterChange::What::BringBack;
  c.player = id;
  return change(c);
}

}  // namespace pq
