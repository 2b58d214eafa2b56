#pragma once
/// The "start" screen: prepares a fresh game (drawn-index set emptied, best-score flag cleared, a
/// leftover picture removed, the "Tavimo" bank rebuilt), shows the cups, and offers play, the award
/// screen and the sound switch; on a device with several players, whose turn it is.

#include "shell/Screen.h"

namespace pq {

class TagCloud;

class StartScreen final : public Screen {
 public:
  explicit StartScreen(TagCloud& tc) : tc_(tc) {}
  void enter() override;

  void playClick();
  void awardClick();
  /// Sound off when on (volume 0, sound_Off_btn shown), on when off.
  void soundClick();
  /// Whose turn it is (their name and friend), shown only when the device has several players.
  void showTurn();

 private:
  TagCloud& tc_;
};

}  // namespace pq
