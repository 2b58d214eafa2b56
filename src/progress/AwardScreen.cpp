// The "award" screen: the stored total, the award list of hat bars and its touch scroller.
#include "progress/AwardScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "progress/LtouchScroll.h"
#include "shell/ElementNames.h"
#include "shell/GameWords.h"
#include "shell/ReadAloud.h"
#include "shell/StoreKeys.h"
#include "shell/TagCloud.h"
#include "store/Store.h"

namespace pq {

AwardScreen::AwardScreen(TagCloud& tc) : tc_(tc) {}
AwardScreen::~AwardScreen() { stopThumb(); }

void AwardScreen::enter() {
  tc_.atStart = false;
  Store& s = tc_.store();
  std::optional<double> total = s.read(keys::kTotalScore);
  tc_.setText(names::award_totalScore_text, presenceTest(total) ? std::to_string(wholeValue(total)) : "0");
  tc_.wire(names::close_btn, "awardClose", [this] { awardClose(); });
  // A tap on a hat's bar says its line; a drag that scrolls the list says nothing.
  if (auto list = tc_.el(names::award_mc_Masked)) {
    list->addListener(PointerKind::Down, {this, "hatLineDown"}, [this](const PointerEvent& e) { downY_ = e.stageY; });
    list->addListener(PointerKind::Click, {this, "hatLine"}, [this](const PointerEvent& e) {
      if (std::abs(e.stageY - downY_) <= kTapSlop) sayHatLine(e.stageX, e.stageY);
    });
  }
}

void AwardScreen::sayHatLine(double x, double y) {
  for (int n = 1; n <= 4; ++n) {
    auto bar = tc_.el(names::award_bars[n - 1]);
    if (!bar || !bar->visible) continue;
    const double bx = bar->stageX(), by = bar->stageY();
    if (x < bx || y < by || x >= bx + bar->width || y >= by + bar->height) continue;
    const bool earned = flagTest(tc_.store().read(keys::charaClear(n)));
    tc_.voice().say({std::string(words::kHatOf[n - 1]), std::string(earned ? words::kHatEarned : words::kHatGoal)});
    return;
  }
}

void AwardScreen::awardClose() { tc_.enter("start"); }

void attachAwardList(Figure& list, TagCloud& tc, AwardScreen& award) {
  Figure* self = &list;
  constexpr std::string_view masked = names::part(names::award_mc, names::award_mc_Masked);
  // First state: the goal texts and the earned bars; the list then moves on by itself.
  list.setScript(1, [self, &tc] {
    Store& s = tc.store();
    const std::string goal = std::to_string(tc.hatScore) + "\u2191";
    for (int n = 1; n <= 4; ++n) {
      auto bar = self->findPath(names::part(names::award_mc, names::award_bars[n - 1]));
      if (!bar || bar->kind() != ElementKind::Figure) continue;
      auto& barFigure = static_cast<Figure&>(*bar);
      if (auto t = barFigure.childByName(names::part(names::award_bars[n - 1], names::award_bar_hatScore_texts[n - 1])); t && t->kind() == ElementKind::Text)
        static_cast<TextField&>(*t).text = goal;
      const bool earned = flagTest(s.read(keys::charaClear(n)));
      if (earned) barFigure.gotoAndStop(2);
      // The friend wears its hat once it is earned; until then the hat's outline marks the goal.
      if (auto hat = self->findPath(names::part(names::award_mc, names::king_hats[n - 1]))) hat->visible = earned;
      if (auto goal = self->findPath(names::part(names::award_mc, names::king_hat_goals[n - 1]))) goal->visible = !earned;
    }
  });
  // Second state: stay, and build the scroller.
  list.setScript(2, [self, &tc, &award, masked] {
    self->stop();
    auto scroll = std::make_shared<LtouchScroll>(tc.stage(), tc.platform().clock(), self->childByName(masked),
                                                 self->childByName(names::part(names::award_mc, names::award_mc_Mask)));
    scroll->LEFT(self->childByName(names::part(names::award_mc, names::award_mc_bnt_right)));
    scroll->RIGHT(self->childByName(names::part(names::award_mc, names::award_mc_bnt_left)));
    scroll->tween = 0.3;
    scroll->moveSetp = 100;
    scroll->autoMask(true);
    award.awardScroll = std::move(scroll);
    award.followWithThumb(*self);
  });
  // The scroller lives while its list is on the display.
  list.removedFromStage().add({&tc, "awardListLeft"}, [self, &award, masked] {
    auto& scroll = award.awardScroll;
    if (scroll && scroll->v_targetMC.lock() == self->childByName(masked)) {
      scroll.reset();
      award.stopThumb();
    }
  });
}

void AwardScreen::followWithThumb(Figure& list) {
  thumb_ = list.childByName(names::part(names::award_mc, names::award_mc_scrollThumb_mc));
  track_ = list.childByName(names::part(names::award_mc, names::award_mc_track));
  thumbClock_ = &tc_.platform().clock();
  thumbClock_->refresh().add({this, "awardThumb"}, [this] { moveThumb(); });
  moveThumb();
}

void AwardScreen::stopThumb() {
  if (thumbClock_) thumbClock_->refresh().remove({this, "awardThumb"});
  thumbClock_ = nullptr;
  thumb_.reset();
  track_.reset();
}

void AwardScreen::moveThumb() {
  auto thumb = thumb_.lock();
  auto track = track_.lock();
  auto content = awardScroll ? awardScroll->v_targetMC.lock() : nullptr;
  if (!thumb || !track || !content) return;
  const double span = awardScroll->LimitLeft - awardScroll->LimitRight;
  // A list that fits its window has nowhere to scroll: no thumb.
  thumb->visible = span > 0;
  if (span <= 0) return;
  double share = std::clamp((awardScroll->LimitLeft - content->y) / span, 0.0, 1.0);
  thumb->y = track->y + share * (track->height - thumb->height);
}

}  // namespace pq
