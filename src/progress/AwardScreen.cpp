// The "award" screen: the stored total, the award list of hat bars and its touch scroller.
#include "progress/AwardScreen.h"

#include <string>

#include "platform/Store.h"
#include "progress/LtouchScroll.h"
#include "shell/StoreKeys.h"
#include "shell/TagCloud.h"

namespace pq {

AwardScreen::AwardScreen(TagCloud& tc) : tc_(tc) {}
AwardScreen::~AwardScreen() = default;

void AwardScreen::enter() {
  tc_.atStart = false;
  Store& s = tc_.store();
  std::optional<double> total = s.read(keys::kTotalScore);
  tc_.setText("award_totalScore_text", presenceTest(total) ? std::to_string(wholeValue(total)) : "0");
  tc_.wire("close_btn", "awardClose", [this] { awardClose(); });
}

void AwardScreen::awardClose() { tc_.enter("start"); }

void attachAwardList(Figure& list, TagCloud& tc, AwardScreen& award) {
  Figure* self = &list;
  // First state: the goal texts and the earned bars; the list then moves on by itself.
  list.setScript(1, [self, &tc] {
    Store& s = tc.store();
    const std::string goal = std::to_string(tc.hatScore) + "\u2191";
    for (int n = 1; n <= 4; ++n) {
      auto bar = self->findPath("Masked.award_bar_chara" + keys::twoDigits(n) + "Hat_mc");
      if (!bar || bar->kind() != ElementKind::Figure) continue;
      auto& barFigure = static_cast<Figure&>(*bar);
      if (auto t = barFigure.childByName("hatScore_text"); t && t->kind() == ElementKind::Text)
        static_cast<TextField&>(*t).text = goal;
      if (flagTest(s.read(keys::charaClear(n)))) barFigure.gotoAndStop(2);
    }
  });
  // Second state: stay, and build the scroller.
  list.setScript(2, [self, &tc, &award] {
    self->stop();
    auto scroll = std::make_shared<LtouchScroll>(tc.stage(), tc.platform().clock(), self->childByName("Masked"),
                                                 self->childByName("Mask"));
    scroll->LEFT(self->childByName("bnt_right"));
    scroll->RIGHT(self->childByName("bnt_left"));
    scroll->tween = 0.3;
    scroll->moveSetp = 100;
    scroll->autoMask(true);
    award.awardScroll = std::move(scroll);
  });
  // The scroller lives while its list is on the display.
  list.removedFromStage().add({&tc, "awardListLeft"}, [self, &award] {
    auto& scroll = award.awardScroll;
    if (scroll && scroll->v_targetMC.lock() == self->childByName("Masked")) scroll.reset();
  });
}

}  // namespace pq
