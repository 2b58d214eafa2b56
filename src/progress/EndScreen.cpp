// The "end" screen: the ten question points, the game score, the best-score banner, the running
// total, the hat award with its notice, and the restart.
#include <string>

#include "platform/Store.h"
#include "progress/StoreKeys.h"
#include "shell/Behaviours.h"
#include "shell/TagCloud.h"

namespace pq {

namespace {

constexpr const char* kEndFigures[] = {"chara_4normal_mc", "chara_4highScore_mc"};
constexpr int kHatNoticeDelayMs = 250;

/// Both end figures to character n's hat look or plain look, without reading the store.
void endFiguresLook(TagCloud& tc, int n, bool hat) {
  for (const char* path : kEndFigures)
    if (Figure* f = tc.figure(path)) f->gotoAndStop("chara" + keys::twoDigits(n) + (hat ? "_xmas" : ""));
}

/// Drops a pending hat notice delay: it belongs to the "end" screen, and nothing of it may show
/// over the next screen. The flag was stored when the delay began.
void dropHatNotice(TagCloud& tc) {
  if (tc.hatNoticeDelay) tc.platform().clock().cancel(tc.hatNoticeDelay);
  tc.hatNoticeDelay = 0;
}

}  // namespace

void TagCloud::endEntry() {
  // 1. Notice, background, banner and dialog hidden.
  setVisible("award_hat_notice_mc", false);
  setVisible("notice_bg", false);
  setVisible("highScore_mc", false);
  setVisible("endHint_mc", false);
  // 2. The store.
  Store& s = store();
  // 3. Looks and the hat award, for characters 1 to 4 only.
  const int n = charactor;
  if (n >= 1 && n <= 4) {
    if (flagTest(s.read(keys::charaClear(n)))) {
      endFiguresLook(*this, n, true);
    } else {
      endFiguresLook(*this, n, false);
      if (score >= hatScore) {
        s.write(keys::charaClear(n), 1);
        s.flush();
        dropHatNotice(*this);
        hatNoticeDelay = platform().clock().delay(kHatNoticeDelayMs, [this] { award_hat_noticeShow(); });
        // Leaving "end" by any way (restart, the return-to-start dialog) drops the notice element
        // and with it the pending delay.
        if (auto notice = el("award_hat_notice_mc"))
          notice->removedFromStage().add({this, "dropHatNotice"}, [this] { dropHatNotice(*this); });
      }
    }
  }
  // 4. Banner and end figure.
  setVisible("highScore_mc", highScore);
  setVisible("chara_4highScore_mc", highScore);
  setVisible("chara_4normal_mc", !highScore);
  // 5. The points of questions 1 to 10, in order.
  for (int k = 1; k <= 10; ++k) {
    const auto& points = addScoreList[static_cast<std::size_t>(k - 1)];
    setText("No" + std::to_string(k) + "score_text", std::to_string(points.value_or(0)));
  }
  // 6. The game score.
  setText("no1_10Score_text", std::to_string(score));
  // 7. The running total, stored and flushed even for a score of 0.
  s.write(keys::kTotalScore, s.read(keys::kTotalScore).value_or(0) + score);
  s.flush();
  totalScore = wholeValue(s.read(keys::kTotalScore));
  setText("totalScore_text", std::to_string(totalScore));
  // 8. The two buttons.
  wire("home_btn", "homeClick", [this] { homeClick(); });
  wire("restart_btn", "restartClick", [this] { restartClick(); });
}

void TagCloud::award_hat_noticeShow() {
  hatNoticeDelay = 0;
  if (screen() != "end") return;  // the screen it belongs to is gone
  setVisible("award_hat_notice_mc", true);
  setVisible("notice_bg", true);
  platform_.playSound("fanfare");
}

void TagCloud::notice_bgHide() {
  auto notice = el("award_hat_notice_mc");
  if (!notice || !notice->visible) setVisible("notice_bg", false);
}

void TagCloud::okClick() {
  // 1. The played character (character 1 for any other number): hat look, flag stored again.
  const int n = charactor >= 1 && charactor <= 4 ? charactor : 1;
  endFiguresLook(*this, n, true);
  Store& s = store();
  s.write(keys::charaClear(n), 1);
  s.flush();
  // 2.-3. Notice and its background hidden.
  setVisible("award_hat_notice_mc", false);
  notice_bgHide();
}

void TagCloud::restartClick() {
  dropHatNotice(*this);
  clean();
  highScore = false;
  score = 0;
  scoreTemp = 0;
  questionNo = 1;
  enter("game");
}

void attachHatNotice(Figure& notice, TagCloud& parent) {
  // Created hidden with the "end" screen, it plays from its first step to its second and stays.
  Figure* self = &notice;
  notice.setScript(2, [self, &parent] {
    self->stop();
    if (auto ok = self->childByName("award_notice_OK_btn"))
      ok->addListener(PointerKind::Click, {&parent, "okClick"}, [&parent](const PointerEvent&) { parent.okClick(); });
  });
}

}  // namespace pq
