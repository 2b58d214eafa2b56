#pragma once
/// The "charactor" screen: settles the tutorial flag and the stored total, shows the chosen
/// character in its look, and begins the game.

#include "shell/Screen.h"

namespace pq {

class TagCloud;

class CharactorScreen final : public Screen {
 public:
  explicit CharactorScreen(TagCloud& tc) : tc_(tc) {}
  void enter() override;

  void backStart();
  /// Resets the game counters and enters "game".
  void nextPage();
  /// chara01Click .. chara04Click: chooses character n, moves the marker onto its button.
  void charaClick(int n);

 private:
  TagCloud& tc_;
};

}  // namespace pq
