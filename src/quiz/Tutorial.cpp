// The first-game tutorial: the step-1 panel's loop and OK, and the answer through the highlight.
#include "quiz/Tutorial.h"

#include "platform/display/Figure.h"
#include "quiz/Answering.h"
#include "quiz/GameScreen.h"
#include "shell/TagCloud.h"

namespace pq {

void attachTutorialStep1(Figure& panel, TagCloud& tc, Tutorial& tutorial) {
  // The panel owns its scripts, so a script's pointer to the panel is valid whenever it runs.
  Figure* self = &panel;
  panel.setScript(121, [self] { self->gotoAndPlay(2); });
  panel.setScript(2, [self, &tc, &tutorial] {
    if (auto ok = self->childByName("OK_btn"))
      ok->addListener(PointerKind::Click, {&tc, "gameStep2_on"}, [&tutorial](const PointerEvent&) { tutorial.gameStep2_on(); });
  });
}

void Tutorial::gameStep2_on() {
  tc_.setVisible("gameStep1_mc", false);
  tc_.setVisible("gameStep2_mc", true);
  game_.showAnsOption();
}

void Tutorial::firstAnsClick() {
  tc_.setVisible("unclickable_mc", true);
  tc_.ansTime = answerTime(tc_);
  tc_.removePicture();
  tc_.countOn = false;
  tc_.setVisible("gameStep2_mc", false);
  int k = tc_.questionNo;
  tc_.enter("success");
  setPoints(tc_, k, rightAnswerPoints(tc_.ansTime));
  tc_.firstGame = false;
}

}  // namespace pq
