/*
 * Runs the grown-ups' corner as one panel with five pages and a question box over them. Passing
 * the gate calls open, which builds the panel, reloads the players, wires the controls and shows
 * home. The page and the chosen player's id are the shared state: the actions look the player up
 * by that id, change the roster through Players, then fill the page again. Risky actions go
 * through ask, which stores what to do until answer runs or discards it. close drops the panel and
 * starts the start screen again.
 */
#include "corner/Corner.h"

#include "corner/AnswersCsv.h"
#include "corner/Overlay.h"
#include "engine/Figure.h"
#include "shell/ElementNames.h"
#include "shell/Players.h"
#include "shell/StoreKeys.h"
#include "shell/TagCloud.h"

namespace pq {

namespace {

constexpr const char* kPlaysNow = "plays now";

std::string child(const ElementName& parent, const char* part) { return std::string(parent.path) + "." + part; }

// The faces are labelled frames of one figure, so showing a friend means stopping on a frame.
// Nothing happens when the element is not a figure on the display.
void showFace(TagCloud& tc, const ElementName& face, int friendNo) {
  if (Figure* f = tc.figure(face)) f->gotoAndStop("chara" + keys::twoDigits(friendNo));
}

}  // namespace

// The gate gets open as its callback, so a passed gate leads straight into the corner. The
// callback holds this, which is one reason a Corner cannot be copied.
Corner::Corner(TagCloud& tc)
    : tc_(tc), gate_(tc, [this] { open(); }), editor_(tc), progress_(tc), settings_(tc) {}

// Dropped with the game's parts, after the controller: the display goes with the stage.
Corner::~Corner() = default;

void Corner::open() {
  if (panel_) return;
  // A missing layout entry leaves panel_ null, so the corner counts as closed and none of the
  // steps below run. The reload comes before showHome, since the rows are filled from the roster.
  panel_ = overlay::make(tc_, names::corner_mc);
  if (!panel_) return;
  // Another instance of the game may have changed the players since this one started.
  tc_.players().reload();
  onYes_ = nullptr;
  // Back undoes one layer at a time: an open question is answered no, then a page goes up, and on
  // the home page the corner closes. It returns true in each case. The gate has already cleared
  // its own handler by now, so this one stays in place.
  tc_.overlayBack = [this] {
    if (asking()) answer(false);
    else if (!back()) close();
    return true;
  };
  wire();
  showHome();
}

// A second call does nothing, so the start screen is not entered twice. startGame comes last, when
// isOpen is already false and the back handler is gone.
void Corner::close() {
  if (!panel_) return;
  progress_.clear();
  overlay::drop(tc_, panel_);
  panel_.reset();
  onYes_ = nullptr;
  tc_.overlayBack = nullptr;
  // The start screen again: the cups, the note of whose turn it is and the settings of the player
  // who plays now.
  tc_.startGame();
}

// Runs once per opening, because the listeners sit on the elements of a freshly made panel and go
// with it.
void Corner::wire() {
  const void* me = this;
  overlay::onClick(tc_, names::corner_mc_corner_close_btn, me, [this] { close(); });
  overlay::onClick(tc_, names::corner_mc_corner_back_btn, me, [this] { back(); });
  for (std::size_t i = 0; i < std::size(names::corner_player_rows); ++i)
    overlay::onClick(tc_, names::corner_player_rows[i], me, [this, i] {
      // The row's player is looked up at the click, not when wiring, since adding or removing
      // players changes who stands in a row. The size test covers rows beyond the end of the list.
      const auto& list = tc_.players().roster().players();
      if (i < list.size()) showPlayer(list[i].id);
    });
  overlay::onClick(tc_, names::corner_mc_home_mc_add_btn, me, [this] { showEdit(true); });
  overlay::onClick(tc_, names::corner_mc_home_mc_settings_btn, me, [this] { showSettings(); });
  overlay::onClick(tc_, names::corner_mc_player_mc_playAs_btn, me, [this] { playNext(); });
  overlay::onClick(tc_, names::corner_mc_player_mc_progress_btn, me, [this] { showProgress(); });
  overlay::onClick(tc_, names::corner_mc_player_mc_rename_btn, me, [this] { showEdit(false); });
  overlay::onClick(tc_, names::corner_mc_player_mc_export_btn, me, [this] { exportAnswers(); });
  overlay::onClick(tc_, names::corner_mc_player_mc_remove_btn, me, [this] { askRemove(); });
  overlay::onClick(tc_, names::corner_mc_player_mc_reset_btn, me, [this] { askReset(); });
  overlay::onClick(tc_, names::corner_mc_player_mc_bringBack_btn, me, [this] { bringBack(); });
  overlay::onClick(tc_, names::corner_mc_confirm_mc_yes_btn, me, [this] { answer(true); });
  overlay::onClick(tc_, names::corner_mc_confirm_mc_no_btn, me, [this] { answer(false); });
  editor_.wire(me, [this] { editDone(); }, [this] { back(); });
  progress_.wire(me);
  settings_.wire(me);
}

// Looks the player up by id at each call, so an action sees the roster as it is now; null when
// nobody has that id.
const Player* Corner::player() const { return tc_.players().roster().find(player_); }

void Corner::showPage(Page page, const std::string& title) {
  page_ = page;
  const std::pair<Page, ElementName> pages[] = {{Page::Home, names::corner_mc_home_mc},
                                                {Page::Player, names::corner_mc_player_mc},
                                                {Page::Edit, names::corner_mc_edit_mc},
                                                {Page::Progress, names::corner_mc_progress_mc},
                                                {Page::Settings, names::corner_mc_settings_mc}};
  // Goes through the five pages and leaves just the wanted one visible, so callers need not know
  // which page showed before.
  for (const auto& [p, name] : pages) tc_.setVisible(name, p == page);
  tc_.setVisible(names::corner_mc_confirm_mc, false);
  tc_.setVisible(names::corner_mc_corner_back_btn, page != Page::Home);
  tc_.setText(names::corner_mc_corner_title_text, title);
}

void Corner::showHome() {
  if (!panel_) return;
  progress_.clear();
  showPage(Page::Home, "Grown-ups");
  fillHome();
}

void Corner::fillHome() {
  const Players& players = tc_.players();
  const auto& list = players.roster().players();
  // The layout has a fixed number of rows. Those past the last player are hidden and skipped,
  // since list[i] would not exist for them.
  for (std::size_t i = 0; i < std::size(names::corner_player_rows); ++i) {
    const ElementName row = names::corner_player_rows[i];
    tc_.setVisible(row, i < list.size());
    if (i >= list.size()) continue;
    const Player& p = list[i];
    tc_.setText(ElementName(child(row, "name_text")), p.name);
    tc_.setText(ElementName(child(row, "turn_text")), p.id == players.current().id ? kPlaysNow : "");
    showFace(tc_, ElementName(child(row, "face_mc")), p.friendNo);
  }
  tc_.setVisible(names::corner_mc_home_mc_add_btn, list.size() < Roster::kMaxPlayers);
}

// An unknown id leaves the present page as it is. The status line is emptied here, so a caller
// with something to report must set it after this call, as askReset and bringBack do.
void Corner::showPlayer(const std::string& id) {
  if (!panel_ || !tc_.players().roster().find(id)) return;
  progress_.clear();
  player_ = id;
  showPage(Page::Player, "Player");
  tc_.setText(names::corner_mc_player_mc_status_text, "");
  fillPlayer();
}

// Fills the page without touching the status line or the page choice, so playNext can refresh it
// in place. Remove is hidden for the first player, and askRemove tests the same rule again; Bring
// back shows while a progress is kept aside.
void Corner::fillPlayer() {
  const Player* p = player();
  if (!p) return;
  const bool now = p->id == tc_.players().current().id;
  tc_.setText(names::corner_mc_player_mc_name_text, p->name);
  tc_.setText(names::corner_mc_player_mc_turn_text, now ? "Plays now" : "");
  showFace(tc_, names::corner_mc_player_mc_face_mc, p->friendNo);
  tc_.setText(names::corner_mc_player_mc_playAs_btn_label_text, now ? p->name + " plays next" : "Let " + p->name + " play next");
  tc_.setVisible(names::corner_mc_player_mc_remove_btn, p->id != Roster::kFirst);
  tc_.setVisible(names::corner_mc_player_mc_bringBack_btn, p->aside.has_value());
}

void Corner::showEdit(bool adding) {
  if (!panel_) return;
  // Home hides its add button when the roster is full, and this test holds the same limit for
  // other callers.
  if (adding && tc_.players().roster().players().size() >= Roster::kMaxPlayers) return;
  const Player* p = adding ? nullptr : player();
  if (!adding && !p) return;
  // Remembered because editDone and back behave differently for a new player and for a renamed
  // one.
  adding_ = adding;
  showPage(Page::Edit, adding ? "New player" : "Rename");
  // A new player gets the first friend no one has yet.
  int friendNo = 1;
  if (adding) {
    // Counting down lets the lowest free friend be the last one written. With 1 and 3 taken,
    // friendNo becomes 4, then 2, and stays 2. With all four taken it keeps its starting value, 1.
    for (int n = 4; n >= 1; --n) {
      bool taken = false;
      for (const Player& other : tc_.players().roster().players()) taken = taken || other.friendNo == n;
      if (!taken) friendNo = n;
    }
  }
  editor_.start(p ? p->name : "", p ? p->friendNo : friendNo);
}

// Saves what the editor holds. A name that cleanName refuses, or a player that cannot be added,
// leaves the page open with the typing intact. After adding, player_ moves to the new id, so the
// page shown next is the new player's.
void Corner::editDone() {
  Players& players = tc_.players();
  const auto name = Roster::cleanName(editor_.name());
  if (!name) return;  // nothing typed yet: the page stays
  if (adding_) {
    const auto id = players.add(*name, editor_.friendNo());
    if (!id) return;
    player_ = *id;
  } else {
    players.rename(player_, *name);
    players.setFriend(player_, editor_.friendNo());
  }
  showPlayer(player_);
}

void Corner::showProgress() {
  const Player* p = player();
  if (!panel_ || !p) return;
  // A copy, so the calls below do not lean on a pointer into the roster.
  const Player shown = *p;
  showPage(Page::Progress, "Progress");
  progress_.show(tc_.players().answersOf(shown), tc_.players().storeOf(shown));
}

void Corner::showSettings() {
  if (!panel_) return;
  showPage(Page::Settings, "Settings");
  settings_.show();
}

// False means there was nowhere to go up to, which the back handler takes as the sign to close.
// The editor's Cancel comes here too: it leads home when adding, as there is no new player to show
// yet, and to the player's page when renaming.
bool Corner::back() {
  if (!panel_) return false;
  switch (page_) {
    case Page::Home:
      return false;
    case Page::Edit:
      if (adding_) showHome();
      else showPlayer(player_);
      return true;
    case Page::Progress:
      showPlayer(player_);
      return true;
    case Page::Player:
    case Page::Settings:
      showHome();
      return true;
  }
  return false;
}

void Corner::playNext() {
  if (!player()) return;
  tc_.players().choose(player_);
  // Filling again turns "Let X play next" into "X plays next" and shows the "Plays now" mark.
  fillPlayer();
}

// The player's name goes into the rows while the id goes into the file name. An empty result from
// exportFile becomes a message on the page, so a failed export is not silent.
void Corner::exportAnswers() {
  const Player* p = player();
  if (!p) return;
  Platform& device = tc_.platform();
  const std::string csv = answersCsv(p->name, tc_.players().answersOf(*p), device.utcOffsetMinutes());
  const auto where = device.exportFile(exportFileName(p->id, device.wallTimeMs(), device.utcOffsetMinutes()), csv);
  tc_.setText(names::corner_mc_player_mc_status_text,
              where ? "The answers are in " + *where : "The answers could not be saved as a file.");
}

void Corner::askRemove() {
  const Player* p = player();
  if (!p || p->id == Roster::kFirst) return;
  // The action reads player_ when yes is pressed, not when the question is asked. It ends at home
  // because the page's player is gone by then.
  ask("Remove " + p->name + " and all their progress?", [this] {
    tc_.players().remove(player_);
    showHome();
  });
}

void Corner::askReset() {
  const Player* p = player();
  if (!p) return;
  // A progress already kept aside would be replaced by this reset, so the question gains a second
  // warning.
  const std::string more = p->aside ? " What was kept from the last reset goes." : "";
  ask("Start " + p->name + "'s progress again? It is kept aside until the next reset." + more, [this] {
    tc_.players().reset(player_);
    showPlayer(player_);
    tc_.setText(names::corner_mc_player_mc_status_text, "Progress starts again. \"Bring back\" returns what was there.");
  });
}

void Corner::bringBack() {
  // Needs a progress kept aside. It runs without a question, unlike reset and remove.
  if (!player() || !player()->aside) return;
  tc_.players().bringBack(player_);
  showPlayer(player_);
  tc_.setText(names::corner_mc_player_mc_status_text,
              "The progress from before the reset is back; the newer one is kept aside.");
}

void Corner::ask(const std::string& question, std::function<void()> yes) {
  // A stored action is what makes asking() true, so yes must not be empty. A new question replaces
  // one still waiting.
  onYes_ = std::move(yes);
  tc_.setText(names::corner_mc_confirm_mc_question_text, question);
  tc_.setVisible(names::corner_mc_confirm_mc, true);
}

void Corner::answer(bool yes) {
  // The action is moved out and the member cleared before it runs, so the action may ask another
  // question or close the corner without destroying itself midway.
  auto act = std::move(onYes_);
  onYes_ = nullptr;
  tc_.setVisible(names::corner_mc_confirm_mc, false);
  if (yes && act) act();
}

}  // namespace pq
