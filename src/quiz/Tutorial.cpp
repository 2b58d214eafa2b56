// The first-game tutorial: the step-1 panel's loop and OK, and the answer through the highlight.
#include "platform/display/Button.h"
#include "quiz/Answering.h"
#include "shell/Behaviours.h"
#include "shell/TagCloud.h"

namespace pq {

void attachTutorialStep1(Figure& panel, TagCloud& parent) {
  // The panel owns its scripts, so a script's pointer to the panel is valid whenever it runs.
  Figure* self = &panel;
  panel.setScript(121, [self] { self->gotoAndPlay(2); });
  panel.setScript(2, [self, &parent] {
    if (auto ok = self->childByName("OK_btn"))
      ok->addListener(PointerKind::Click, {&parent, "gameStep2_on"}, [&parent](const PointerEvent&) { parent.gameStep2_on(); });
  });
}

void TagCloud::gameStep2_on() {
  setVisible("gameStep1_mc", false);
  setVisible("gameStep2_mc", true);
  showAnsOption();
}

void TagCloud::firstAnsClick() {
  setVisible("unclickable_mc", true);
  ansTime = answerTime(*this);
  if (holder && holder->parent()) holder->parent()->removeChild(*holder);
  cloud = false;
  countOn = false;
  setVisible("gameStep2_mc", false);
  int k = questionNo;
  enter("success");
  setPoints(*this, k, 100 + 10 * ansTime);
  firstGame = false;
}

}  // namespace pq
