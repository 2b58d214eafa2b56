#pragma once
/// TagCloud: the game controller. One exists for the whole run; it holds the game state (GameState,
/// with the state table's names), enters screens, and offers the services screens and panels share.
/// Each screen's entry actions and handlers live in that screen's class, in its own room.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/Clock.h"
#include "engine/ElementName.h"
#include "engine/Figure.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "platform/Platform.h"
#include "shell/GameState.h"
#include "shell/Screen.h"

namespace pq {

class DeviceHooks;
class Players;
class ReadAloud;
class GameParts;
class Store;

class TagCloud : public GameState {
 public:
  /// Construction: fields, screens (from parts), no built-in context menu, device hooks on ARM,
  /// advertising start-up, then the splash screen. parts must outlive the controller.
  TagCloud(Platform& platform, Stage& stage, GameParts& parts);
  ~TagCloud();
  TagCloud(const TagCloud&) = delete;
  TagCloud& operator=(const TagCloud&) = delete;

  // ---- Screens and flow --------------------------------------------------------------------
  /// Registers the screen entered by id ("" is the splash screen); called by GameParts::addScreens.
  void addScreen(const std::string& id, std::unique_ptr<Screen> screen);
  /// Enters a screen by identifier: keep / create / drop, then its entry actions, at once.
  void enter(const std::string& id);
  /// Current screen identifier; "splash" on the splash screen.
  const std::string& screen() const { return stage_.screen(); }
  void startGame();
  void ending();
  void homeClick();
  /// Shows the return-to-start dialog; one that opens asks its question aloud.
  void showReplayText();
  void hideReplayText();
  /// Shows the exit dialog; one that opens asks its question aloud.
  void showExitDialog();
  /// Chooses the bank and picture folder of a category key.
  void gameInit(const std::string& gameName);
  /// Empties the drawn-index set.
  void clean();
  /// Return-to-start dialog's yes: drops the question picture, the countdown and the game's pending
  /// delays, hides the menu panel, enters "start".
  void removeCloud();
  void exitGame();
  /// The menu's "Grown-ups": the corner's gate over the start screen.
  void openCorner();

  // ---- Services for the screens and panels -------------------------------------------------
  Platform& platform() { return platform_; }
  Stage& stage() { return stage_; }
  /// The "saveDava" of the player who plays now (the data folder's own for the first player).
  Store& store();
  /// Who plays on this device, and where each one's progress lies.
  Players& players() { return *players_; }
  /// The game's voice: questions, options and tutorial steps spoken aloud.
  ReadAloud& voice() { return *voice_; }
  // Elements by name (a path of the game's names, found once per shape of the display).
  ElementPtr el(const ElementName& name) const { return stage_.find(name); }
  TextField* text(const ElementName& name) const;
  Figure* figure(const ElementName& name) const;
  void setVisible(const ElementName& name, bool visible) const;
  void setText(const ElementName& name, const std::string& value) const;
  /// Wires a press on name to op; wiring the same op again adds nothing, from whichever screen.
  template <class Fn>
  void wire(const ElementName& name, std::string op, Fn fn) {
    // The handler itself goes into the listener (no function wrapped in a function).
    if (Element* e = stage_.lookup(name))
      e->addListener(PointerKind::Click, {this, std::move(op)}, [fn](const PointerEvent&) { fn(); });
  }
  /// Takes the question picture's container off the display, when it is on it, and clears `cloud`.
  void removePicture();
  /// Shows character n's look on a figure: hat look when its flag test holds, else plain.
  void characterLook(const ElementName& figure, int n);
  /// Shows or hides a cup by character n's flag test.
  void cupRule(Element* cup, int n);
  /// Shows the saving notice while the store says the progress cannot be saved (its own words when
  /// what is saved is a newer version's), hides it else; while it shows, saving is tried again
  /// every kSavingRetryMs.
  void savingNotice();
  static constexpr std::int64_t kSavingRetryMs = 2000;

  /// The sound switch: the global volume, `soundOn`, and on the start screen its sound_Off_btn.
  void setSound(bool on);
  /// Less movement on or off, at once and in later runs (kept in the store, with a flush).
  void setReducedMotion(bool still);

  /// While a panel of the corner is open over the start screen: the phone's back key goes to it
  /// (true when it took the key) instead of opening the exit dialog beneath it.
  std::function<bool()> overlayBack;

  /// Pending one-shot delays of the current game (end delay, hat notice delay).
  DelayId endDelay = 0;
  DelayId hatNoticeDelay = 0;

 private:
  Platform& platform_;
  Stage& stage_;
  GameParts& parts_;
  // Before everything that reads the store.
  std::unique_ptr<Players> players_;
  // Before the screens: they listen to the voice, so it must outlive them.
  std::unique_ptr<ReadAloud> voice_;
  std::map<std::string, std::unique_ptr<Screen>> screens_;
  std::unique_ptr<DeviceHooks> hooks_;
  Store* saving_ = nullptr;  ///< the store whose saving the notice tells of
  /// Another player plays now, or their stores changed: the notice watches their store, the
  /// tutorial is offered again until their store says they played, their movement setting holds.
  void playerChanged();
  void watchSaving();
  /// Less movement as the player's store says, or until it does, as the device asks.
  void readMotion();
  void showDialog(const ElementName& dialog, std::string_view question);
  DelayId savingRetry_ = 0;  ///< the next retry while the notice shows
};

}  // namespace pq
