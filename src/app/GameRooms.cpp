/*
 * Creates the screens for the controller and attaches panels, dialogs and figure behaviour to
 * elements as they are created. The screen pointers kept by addScreens are used again in
 * elementCreated, which dereferences game, end and award for the tutorial, the hat notice and the
 * award list, so the screens have to be added first.
 */
#include "app/GameRooms.h"

#include "panels/Dialogs.h"
#include "panels/MenuPanel.h"
#include "panels/RankingPanel.h"
#include "platform/display/Figure.h"
#include "progress/AwardScreen.h"
#include "progress/CharacterFigures.h"
#include "progress/EndScreen.h"
#include "quiz/Banks.h"
#include "quiz/GameScreen.h"
#include "quiz/ResultScreens.h"
#include "shell/CharactorScreen.h"
#include "shell/SplashScreen.h"
#include "shell/StartScreen.h"
#include "shell/TagCloud.h"

namespace pq {

namespace {

template <class S>
S* add(TagCloud& tc, const std::string& id) {
  auto screen = std::make_unique<S>(tc);
  // The controller takes ownership on the next line; this pointer stays valid only while it keeps
  // the screen.
  S* raw = screen.get();
  tc.addScreen(id, std::move(screen));
  return raw;
}

}  // namespace

void GameRooms::addScreens(TagCloud& tc) {
  splash = add<SplashScreen>(tc, "");
  start = add<StartScreen>(tc, "start");
  award = add<AwardScreen>(tc, "award");
  charactor = add<CharactorScreen>(tc, "charactor");
  game = add<GameScreen>(tc, "game");
  success = add<SuccessScreen>(tc, "success");
  failure = add<FailureScreen>(tc, "failure");
  end = add<EndScreen>(tc, "end");
}

void GameRooms::elementCreated(Element& e, TagCloud& tc) {
  if (e.layoutPath == "menu_btn") attachMenuOpener(e, tc);
  // Guards the cast below: only a Figure may go further.
  if (e.kind() != ElementKind::Figure) return;
  auto& f = static_cast<Figure&>(e);
  const std::string& p = e.layoutPath;
  if (p == "menu_mc") attachMenuPanel(f, tc);
  else if (p == "ranking_mc") attachRankingPanel(f, tc);
  else if (p == "exit_mc") attachExitDialog(f, tc);
  else if (p == "endHint_mc") attachReplayDialog(f, tc);
  else if (p == "gameStep1_mc") attachTutorialStep1(f, tc, game->tutorial);
  else if (p == "award_hat_notice_mc") attachHatNotice(f, tc, *end);
  else if (p == "award_mc") attachAwardList(f, tc, *award);
  else if (e.name.size() == 9 && e.name.rfind("king0", 0) == 0 && e.name.substr(6) == "_mc") {
    // The digit sits at index 5: king03_mc has nine characters and gives 3. The name test does not
    // check that character, so king07_mc gets this far and is dropped by the range check.
    int n = e.name[5] - '0';
    if (n >= 1 && n <= 4) attachKingFigure(f, tc, n);
  }
}

std::unique_ptr<QuestionBank> GameRooms::makeBank(std::string_view key) { return pq::makeBank(key); }

}  // namespace pq
