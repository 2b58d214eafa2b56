// The first-game tutorial: the step-1 panel's loop and OK, and the answer through the highlight.
#include "quiz/Tutorial.h"

#include "engine/Figure.h"
#include "engine/Layout.h"
#include "quiz/Answering.h"
#include "quiz/GameScreen.h"
#include "shell/ElementNames.h"
#include "shell/TagCloud.h"

namespace pq {

void attachTutorialStep1(Figure& panel, TagCloud& tc, Tutorial& tutorial) {
  // The panel owns its scripts, so a script's pointer to the panel is valid whenever it runs.
  Figure* self = &panel;
  panel.setScript(121, [self] { self->gotoAndPlay(2); });
  panel.setScript(2, [self, &tc, &tutorial] {
    if (auto ok = self->childByName(names::part(names::gameStep1_mc, names::gameStep1_mc_OK_btn)))
      ok->addListener(PointerKind::Click, {&tc, "gameStep2_on"}, [&tutorial](const PointerEvent&) { tutorial.gameStep2_on(); });
  });
}

void Tutorial::gameStep2_on() {
  tc_.setVisible(names::gameStep1_mc, false);
  tc_.setVisible(names::gameStep2_mc, true);
  game_.showAnsOption();
  pointAtHighlight();
}

void Tutorial::pointAtHighlight() {
  // The layout draws step 2 beside the highlight's first place; it keeps that offset to wherever
  // showAnsOption laid the highlight (the last option with the answer's text).
  auto tag = tc_.el(names::gameStep2_mc);
  auto mark = tc_.el(names::ans_mc);
  const Layout& layout = tc_.stage().layout();
  const ElementSpec* tagSpec = layout.find(names::gameStep2_mc);
  const ElementSpec* markSpec = layout.find(names::ans_mc);
  if (!tag || !mark || !tagSpec || !markSpec || !mark->visible) return;
  tag->x = mark->x + (tagSpec->x - markSpec->x);
  tag->y = mark->y + (tagSpec->y - markSpec->y);
}

void Tutorial::firstAnsClick() {
  tc_.setVisible(names::unclickable_mc, true);
  tc_.ansTime = answerTime(tc_);
  tc_.removePicture();
  tc_.countOn = false;
  tc_.setVisible(names::gameStep2_mc, false);
  int k = tc_.questionNo;
  tc_.enter("success");
  setPoints(tc_, k, rightAnswerPoints(tc_.ansTime));
  // The highlight is the right answer: pressed, it is the one chosen.
  game_.recordAnswer(std::nullopt, rightAnswerPoints(tc_.ansTime));
  tc_.firstGame = false;
}

}  // namespace pq
