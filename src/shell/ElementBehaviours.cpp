/*
 * Matches each new element by layout path, or by name for the king figures, and hands it to the
 * function that attaches its behaviour.
 */
#include "shell/Behaviours.h"
#include "shell/TagCloud.h"

namespace pq {

void TagCloud::onElementCreated(Element& e) {
  if (e.layoutPath == "menu_btn") attachMenuOpener(e, *this);
  // The static_cast below relies on this test.
  if (e.kind() != ElementKind::Figure) return;
  auto& f = static_cast<Figure&>(e);
  const std::string& p = e.layoutPath;
  if (p == "menu_mc") attachMenuPanel(f, *this);
  else if (p == "ranking_mc") attachRankingPanel(f, *this);
  else if (p == "exit_mc") attachExitDialog(f, *this);
  else if (p == "endHint_mc") attachReplayDialog(f, *this);
  else if (p == "gameStep1_mc") attachTutorialStep1(f, *this);
  else if (p == "award_hat_notice_mc") attachHatNotice(f, *this);
  else if (p == "award_mc") attachAwardList(f, *this);
  else if (e.name.size() == 9 && e.name.rfind("king0", 0) == 0 && e.name.substr(6) == "_mc") {
    // The pattern puts the digit at index 5: "king03_mc" gives 3, while "king07_mc" matches but is
    // dropped by the range test.
    int n = e.name[5] - '0';
    if (n >= 1 && n <= 4) attachKingFigure(f, *this, n);
  }
}

}  // namespace pq
