#pragma once
/// Corner: the grown-ups' corner, behind its gate, over the start screen. Its home page lists the
/// players (who plays now is marked) and leads to adding a player and to the settings; a player's
/// page chooses them to play next, shows their progress, renames them or picks their friend,
/// exports their answers, resets their progress (or brings it back) and removes them. Whatever
/// could lose progress asks first.
///
/// It is made from the layout when it opens and dropped when it closes, and closing enters the
/// start screen again, so that it shows the player who plays now. Nothing else leads here.

#include <functional>
#include <memory>
#include <string>

#include "corner/Gate.h"
#include "corner/NameEditor.h"
#include "corner/ProgressPage.h"
#include "corner/SettingsPage.h"
#include "engine/Element.h"

namespace pq {

class TagCloud;
struct Player;

class Corner {
 public:
  enum class Page { Home, Player, Edit, Progress, Settings };

  explicit Corner(TagCloud& tc);
  ~Corner();
  Corner(const Corner&) = delete;
  Corner& operator=(const Corner&) = delete;

  /// The gate first; the corner once it is passed.
  void openGate() { gate_.open(); }
  Gate& gate() { return gate_; }

  void open();
  void close();
  bool isOpen() const { return panel_ != nullptr; }
  Page page() const { return page_; }
  /// The player whose page (or progress, or name) shows.
  const std::string& playerId() const { return player_; }

  void showHome();
  void showPlayer(const std::string& id);
  /// The name page, for a new player (adding) or for the player whose page showed (renaming).
  void showEdit(bool adding);
  void showProgress();
  void showSettings();
  /// One page up: to the player's page from what belongs to them, else home; true when it went.
  bool back();

  // The player page's actions.
  void playNext();
  void exportAnswers();
  void askRemove();
  void askReset();
  void bringBack();
  /// The name page's Done: adds or renames, then shows the player's page.
  void editDone();

  /// A question before something that cannot be undone at once; yes runs after it hides.
  void ask(const std::string& question, std::function<void()> yes);
  void answer(bool yes);
  bool asking() const { return static_cast<bool>(onYes_); }
  /// What the progress page shows now.
  const ProgressFigures& figures() const { return progress_.figures(); }

 private:
  void wire();
  void showPage(Page page, const std::string& title);
  void fillHome();
  void fillPlayer();
  const Player* player() const;

  TagCloud& tc_;
  Gate gate_;
  ElementPtr panel_;
  Page page_ = Page::Home;
  std::string player_;
  bool adding_ = false;
  std::function<void()> onYes_;
  NameEditor editor_;
  ProgressPage progress_;
  SettingsPage settings_;
};

}  // namespace pq
