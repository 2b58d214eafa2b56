#pragma once
/// The menu panel (menu_mc): resume, home, ranking, the sound switch and the read-aloud switch over
/// the current screen.
/// It opens along steps 1 to 16, waits there with its controls wired, and closes along 17 to 31.

#include <memory>
#include <string_view>

#include "platform/display/Element.h"

namespace pq {

class Figure;
class TagCloud;

class MenuPanel : public std::enable_shared_from_this<MenuPanel> {
 public:
  explicit MenuPanel(Figure& panel);

  /// The controller, taken at step 2; null before the panel first reaches it.
  TagCloud* myParent = nullptr;

  /// Step 2: take the controller, refresh, play on.
  void takeParent(TagCloud& parent);
  /// Step 16: stop, refresh, wire the five controls and the read-aloud pair (wiring again adds nothing).
  void opened();
  /// Step 31: stop, refresh, hide the panel.
  void closed();
  /// Hides the sound-off control while sound is on (never shows it); hides the home control while
  /// at the start or in a game, else shows it; shows the read-aloud-off control while it is off.
  void refresh();

  void backPlayClick();
  void menu_homeClick();
  void menu_rankingClick();
  void menu_soundClick();
  /// The read-aloud switch (menu_voice_On_btn / menu_voice_Off_btn): flips and stores it.
  void menu_voiceClick();

 private:
  /// A part of the panel by its path from the stage.
  ElementPtr part(std::string_view path) const;
  std::weak_ptr<Figure> panel_;
};

/// The panel's scripts: take the controller at step 2, opened at 16, closed at 31.
void attachMenuPanel(Figure& panel, TagCloud& parent);
/// The menu button on every screen but the splash: shows the menu panel and runs its steps from the first.
void attachMenuOpener(Element& button, TagCloud& parent);

}  // namespace pq
