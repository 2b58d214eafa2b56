#pragma once
/// The menu panel (menu_mc): resume, home, ranking and the sound switch over the current screen,
/// and switches for reading aloud and for less movement on screen (both remembered in the store). It opens along steps 1 to
/// 16, waits there with its controls wired, and closes along 17 to 31.

#include <memory>
#include <string_view>

#include "engine/Element.h"

namespace pq {

class Figure;
class Layout;
class TagCloud;
struct ElementSpec;

class MenuPanel : public std::enable_shared_from_this<MenuPanel> {
 public:
  explicit MenuPanel(Figure& panel);

  /// The controller, taken at step 2; null before the panel first reaches it.
  TagCloud* myParent = nullptr;

  /// Step 2: take the controller, refresh, play on.
  void takeParent(TagCloud& parent);
  /// Step 16: stop, refresh, wire the five controls (wiring again adds nothing).
  void opened();
  /// Step 31: stop, refresh, hide the panel.
  void closed();
  /// Hides the sound-off control while sound is on (never shows it); hides the home control while
  /// at the start or in a game, else shows it, and the rows below it close up into its place; the
  /// resume control says "Keep playing" once a game has begun, else "Close"; the read-aloud and
  /// motion switches show their state; "Grown-ups" shows on the start screen only.
  void refresh();

  void backPlayClick();
  void menu_homeClick();
  void menu_rankingClick();
  void menu_soundClick();
  /// Less movement on or off: every motion stands still or moves again, at once and in later runs.
  void menu_motionClick();
  /// Reading aloud on or off (menu_voice_On_btn / menu_voice_Off_btn): flips and stores it.
  void menu_voiceClick();
  /// "Grown-ups", on the start screen: closes the menu and opens the corner's gate.
  void menu_cornerClick();

 private:
  void closeUp(bool homeHidden);
  /// A part of the panel by its path from the stage.
  ElementPtr part(std::string_view path) const;
  std::weak_ptr<Figure> panel_;
  /// The layout's entries closeUp reads (the stage's layout never changes), found at its first run.
  const Layout* closeUpLayout_ = nullptr;
  const ElementSpec* closeUpSpecs_[9] = {};
};

/// The panel's scripts: take the controller at step 2, opened at 16, closed at 31.
void attachMenuPanel(Figure& panel, TagCloud& parent);
/// The menu button on every screen but the splash: shows the menu panel and runs its steps from the first.
void attachMenuOpener(Element& button, TagCloud& parent);

}  // namespace pq
