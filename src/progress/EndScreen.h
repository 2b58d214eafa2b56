#pragma once
/// The "end" screen: the ten question points, the game score, the best-score banner, the running
/// total, the hat award with its notice, and the restart.

#include "shell/Screen.h"

namespace pq {

class Figure;
class TagCloud;

class EndScreen final : public Screen {
 public:
  explicit EndScreen(TagCloud& tc) : tc_(tc) {}
  void enter() override;

  /// The hat notice delay: shows the notice and its background, while "end" is still shown.
  void award_hat_noticeShow();
  /// Hides the notice background when no notice is shown.
  void notice_bgHide();
  /// The notice's OK: the played character's hat look, stored again; the notice hidden.
  void okClick();
  /// A new game with the same character and category, straight to "game".
  void restartClick();

 private:
  /// Drops a pending hat notice delay.
  void dropHatNotice();
  TagCloud& tc_;
};

/// The hat notice's scripts: it stops at its second step and wires its OK there.
void attachHatNotice(Figure& notice, TagCloud& tc, EndScreen& end);

}  // namespace pq
