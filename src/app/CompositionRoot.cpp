/*
 * Builds the game's screens and gives the layout's elements their behaviour as they appear.
 * addScreens hands each screen to the controller and keeps a plain pointer to it; elementCreated
 * picks an attach function by layout path and passes some of them those screens. So addScreens has
 * to run before an element that needs the game, end or award screen is created.
 */
#include "app/CompositionRoot.h"

#include "corner/Corner.h"
#include "engine/Figure.h"
#include "panels/Dialogs.h"
#include "panels/MenuPanel.h"
#include "panels/RankingPanel.h"
#include "progress/AwardScreen.h"
#include "progress/CharacterFigures.h"
#include "progress/EndScreen.h"
#include "quiz/Banks.h"
#include "quiz/GameScreen.h"
#include "quiz/ResultScreens.h"
#include "shell/CharactorScreen.h"
#include "shell/ElementNames.h"
#include "shell/SplashScreen.h"
#include "shell/StartScreen.h"
#include "shell/TagCloud.h"

namespace pq {

namespace {

template <class S, class... More>
S* add(TagCloud& tc, const std::string& id, More&... more) {
  auto screen = std::make_unique<S>(tc, more...);
  // Taken before the move empties the unique_ptr; good only as long as the controller keeps the
  // screen.
  S* raw = screen.get();
  tc.addScreen(id, std::move(screen));
  return raw;
}

}  // namespace

void CompositionRoot::addScreens(TagCloud& tc) {
  splash = add<SplashScreen>(tc, "");
  start = add<StartScreen>(tc, "start");
  award = add<AwardScreen>(tc, "award");
  charactor = add<CharactorScreen>(tc, "charactor");
  game = add<GameScreen>(tc, "game");
  game->shareRecords(records);
  success = add<SuccessScreen>(tc, "success");
  // The failure screen is given the game screen by reference, so game has to be made first.
  failure = add<FailureScreen>(tc, "failure", *game);
  end = add<EndScreen>(tc, "end");
}

void CompositionRoot::elementCreated(Element& e, TagCloud& tc) {
  // Tested before the kind, so the menu button need not be a figure.
  if (e.layoutPath() == names::menu_btn) attachMenuOpener(e, tc);
  if (e.kind() != ElementKind::Figure) return;
  auto& f = static_cast<Figure&>(e);
  const std::string& p = e.layoutPath();
  if (p == names::menu_mc) attachMenuPanel(f, tc);
  else if (p == names::ranking_mc) attachRankingPanel(f, tc);
  else if (p == names::exit_mc) attachExitDialog(f, tc);
  else if (p == names::endHint_mc) attachReplayDialog(f, tc);
  else if (p == names::gameStep1_mc) attachTutorialStep1(f, tc, game->tutorial);
  else if (p == names::award_hat_notice_mc) attachHatNotice(f, tc, *end);
  else if (p == names::award_mc) attachAwardList(f, tc, *award);
  else
    for (int n = 1; n <= 4; ++n)
      if (p == names::king_mcs[n - 1]) attachKingFigure(f, tc, n);
}

CompositionRoot::CompositionRoot() = default;
// Defined here because destroying the unique_ptr to Corner needs the whole class, which the header
// only declares.
CompositionRoot::~CompositionRoot() = default;

void CompositionRoot::openCorner(TagCloud& tc) {
  if (!corner) corner = std::make_unique<Corner>(tc);
  corner->openGate();
}

std::unique_ptr<QuestionBank> CompositionRoot::makeBank(std::string_view key) { return pq::makeBank(key); }

}  // namespace pq
