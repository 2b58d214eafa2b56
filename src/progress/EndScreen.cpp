#include "progress/EndScreen.h"

#include <string>

#include "shell/ElementNames.h"
#include "shell/GameWords.h"
#include "shell/ReadAloud.h"
#include "shell/StoreKeys.h"
#include "shell/TagCloud.h"
#include "store/Store.h"

namespace pq {

namespace {

constexpr ElementName kEndFigures[] = {names::chara_4normal_mc, names::chara_4highScore_mc};
constexpr int kHatNoticeDelayMs = 250;

/// Both end figures to character n's hat look or plain look, without reading the store.
void endFiguresLook(TagCloud& tc, int n, bool hat) {
  for (const ElementName& path : kEndFigures)
    if (Figure* f = tc.figure(path)) f->gotoAndStop("chara" + keys::twoDigits(n) + (hat ? "_xmas" : ""));
}

}  // namespace

// The pending notice belongs to the "end" screen, and nothing of it may show over the next screen.
// The flag was stored when the delay began.
void EndScreen::dropHatNotice() {
  if (tc_.hatNoticeDelay) tc_.platform().clock().cancel(tc_.hatNoticeDelay);
  tc_.hatNoticeDelay = 0;
}

void EndScreen::enter() {
  TagCloud& tc = tc_;
  // A "Back to the start?" opened on the last answer's screen waits for its answer: the end
  // screen comes under it, on time, and the dialog stays until the player answers.
  const auto dialog = tc.el(names::endHint_mc);
  const bool asked = dialog && dialog->visible;
  // 1. Notice, background, banner and dialog hidden.
  tc.setVisible(names::award_hat_notice_mc, false);
  tc.setVisible(names::notice_bg, false);
  tc.setVisible(names::highScore_mc, false);
  tc.setVisible(names::endHint_mc, false);
  // 2. The store.
  Store& s = tc.store();
  // 3. Looks and the hat award, for characters 1 to 4 only.
  const int n = tc.charactor;
  if (n >= 1 && n <= 4) {
    if (flagTest(s.read(keys::charaClear(n)))) {
      endFiguresLook(tc, n, true);
    } else {
      endFiguresLook(tc, n, false);
      if (tc.score >= tc.hatScore) {
        s.write(keys::charaClear(n), 1);
        s.flush();
        dropHatNotice();
        tc.hatNoticeDelay = tc.platform().clock().delay(kHatNoticeDelayMs, [this] { award_hat_noticeShow(); }, &tc);
        // Leaving "end" by any way (restart, the return-to-start dialog) drops the notice element
        // and with it the pending delay.
        if (auto notice = tc.el(names::award_hat_notice_mc))
          notice->removedFromStage().add({&tc, "dropHatNotice"}, [this] { dropHatNotice(); });
      }
    }
  }
  // 4. Banner and end figure.
  tc.setVisible(names::highScore_mc, tc.highScore);
  tc.setVisible(names::chara_4highScore_mc, tc.highScore);
  tc.setVisible(names::chara_4normal_mc, !tc.highScore);
  // 5. The points of questions 1 to 10, in order.
  for (int k = 1; k <= 10; ++k) {
    const auto& points = tc.addScoreList[static_cast<std::size_t>(k - 1)];
    tc.setText(names::No_score_texts[k - 1], std::to_string(points.value_or(0)));
  }
  // 6. The game score.
  tc.setText(names::no1_10Score_text, std::to_string(tc.score));
  // 7. The running total, stored and flushed even for a score of 0.
  s.write(keys::kTotalScore, s.read(keys::kTotalScore).value_or(0) + tc.score);
  s.flush();
  tc.totalScore = wholeValue(s.read(keys::kTotalScore));
  tc.setText(names::totalScore_text, std::to_string(tc.totalScore));
  // 8. The two buttons.
  tc.wire(names::home_btn, "homeClick", [&tc] { tc.homeClick(); });
  tc.wire(names::restart_btn, "restartClick", [this] { restartClick(); });
  if (asked) {
    dialog->visible = true;
    // The screen change cut its question off: asked again, over the new screen.
    tc.voice().say({std::string(words::kBackToTheStart)});
  } else {
    // The game's points as a number, and the banner's words when it shows.
    tc.voice().say(words::endOfGame(tc.score, tc.highScore));
  }
}

void EndScreen::award_hat_noticeShow() {
  TagCloud& tc = tc_;
  tc.hatNoticeDelay = 0;
  if (tc.screen() != "end") return;  // the screen it belongs to is gone
  tc.setVisible(names::award_hat_notice_mc, true);
  tc.setVisible(names::notice_bg, true);
  tc.platform().playSound("fanfare");
  // Said after the points, unless a dialog waits for its answer over the notice.
  if (auto dialog = tc.el(names::endHint_mc); !dialog || !dialog->visible)
    tc.voice().then(words::texts({words::kHatNotice.begin(), words::kHatNotice.end()}));
}

void EndScreen::notice_bgHide() {
  auto notice = tc_.el(names::award_hat_notice_mc);
  if (!notice || !notice->visible) tc_.setVisible(names::notice_bg, false);
}

void EndScreen::okClick() {
  TagCloud& tc = tc_;
  // 1. The played character (character 1 for any other number): hat look, flag stored again.
  const int n = tc.charactor >= 1 && tc.charactor <= 4 ? tc.charactor : 1;
  endFiguresLook(tc, n, true);
  Store& s = tc.store();
  s.write(keys::charaClear(n), 1);
  s.flush();
  // 2.-3. Notice and its background hidden.
  tc.setVisible(names::award_hat_notice_mc, false);
  notice_bgHide();
}

void EndScreen::restartClick() {
  TagCloud& tc = tc_;
  dropHatNotice();
  tc.clean();
  tc.highScore = false;
  tc.score = 0;
  tc.scoreTemp = 0;
  tc.questionNo = 1;
  tc.enter("game");
}

void attachHatNotice(Figure& notice, TagCloud& tc, EndScreen& end) {
  // Created hidden with the "end" screen, it plays from its first step to its second and stays.
  Figure* self = &notice;
  notice.setScript(2, [self, &tc, &end] {
    self->stop();
    if (auto ok = self->childByName(names::part(names::award_hat_notice_mc, names::award_hat_notice_mc_award_notice_OK_btn)))
      ok->addListener(PointerKind::Click, {&tc, "okClick"}, [&end](const PointerEvent&) { end.okClick(); });
  });
}

}  // namespace pq
