// Links against one room's library alone (LINK_ROOM names it): every operation it defines.
#include "corner/AnswersCsv.h"
#include "corner/Corner.h"
#include "corner/ProgressFigures.h"
#include "panels/Dialogs.h"
#include "panels/MenuPanel.h"
#include "panels/RankingPanel.h"
#include "progress/AwardScreen.h"
#include "progress/CharacterFigures.h"
#include "progress/EndScreen.h"
#include "progress/LtouchScroll.h"
#include "quiz/Banks.h"
#include "quiz/GameScreen.h"
#include "quiz/ResultScreens.h"

// Each address goes into a volatile object, so the compiler cannot fold the test away and the
// linker has to resolve every function named in the chosen branch.
int main() {
#if LINK_ROOM == 1  // quiz
  volatile auto a = &pq::GameScreen::getJSON;
  volatile auto b = &pq::SuccessScreen::runScore;
  volatile auto c = &pq::attachTutorialStep1;
  // makeBank is the one function here that really runs: an empty result for "food" ends the &&
  // chain early and the exit status is 1.
  return pq::makeBank("food") && a && b && c ? 0 : 1;
#elif LINK_ROOM == 2  // progress
  volatile auto a = &pq::EndScreen::okClick;
  volatile auto b = &pq::attachAwardList;
  volatile auto c = &pq::attachKingFigure;
  volatile auto d = &pq::LtouchScroll::autoMask;
  return a && b && c && d ? 0 : 1;
#elif LINK_ROOM == 4  // corner
  volatile auto a = &pq::Corner::open;
  volatile auto b = &pq::Gate::ok;
  volatile auto c = &pq::progressOf;
  volatile auto d = &pq::answersCsv;
  return a && b && c && d ? 0 : 1;
#else  // panels
  // Also the branch taken when LINK_ROOM is not defined, because the preprocessor reads an unknown
  // name as 0.
  volatile auto a = &pq::attachMenuPanel;
  volatile auto b = &pq::attachRankingPanel;
  volatile auto c = &pq::attachExitDialog;
  volatile auto d = &pq::attachReplayDialog;
  return a && b && c && d ? 0 : 1;
#endif
}
