/*
 * Turns a player's answers into the texts, bars and thumbnails of a page whose elements are looked
 * up by name. show() works out the figures once, keeps them in figures_, and the fill methods
 * write all three tabs from them; only the hats are read from the store. Choosing a tab afterwards
 * just changes what is visible. Pictures are delivered through callbacks, so their loaders stay in
 * loaders_ until clear(), the next show() or the page's end.
 */
#include "corner/ProgressPage.h"

#include <algorithm>
#include <cmath>

#include "corner/AnswersCsv.h"
#include "corner/Overlay.h"
#include "engine/Bitmap.h"
#include "engine/Layout.h"
#include "shell/ElementNames.h"
#include "shell/StoreKeys.h"
#include "shell/TagCloud.h"
#include "store/Store.h"

namespace pq {

namespace {

constexpr double kThumbW = 64, kThumbH = 46;
constexpr double kUnearnedHat = 0.35;

// Indexed by the value of Tab, as is kPages: both must keep the order Days, Kinds, Missed.
const ElementName kTabs[] = {names::corner_mc_progress_mc_tabDays_btn, names::corner_mc_progress_mc_tabKinds_btn,
                             names::corner_mc_progress_mc_tabMissed_btn};
const ElementName kPages[] = {names::corner_mc_progress_mc_days_mc, names::corner_mc_progress_mc_kinds_mc,
                              names::corner_mc_progress_mc_missed_mc};

std::string child(const ElementName& parent, const char* part) { return std::string(parent.path) + "." + part; }

/// "3 Feb": a day (days since 1970) as a grown-up reads it.
std::string dayText(std::int64_t day) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The day number is already on the device's calendar, so the offset here is 0; applying the
  // device's offset again could land on a neighbouring day.
  const std::string iso = isoTime(day * 86'400'000, 0);  // yyyy-mm-dd...
  const int month = std::stoi(iso.substr(5, 2));
  const int date = std::stoi(iso.substr(8, 2));
  // Month 1 gives index 0 and month 12 gives 11; stoi has already dropped a leading zero, so "03"
  // reads as 3.
  return std::to_string(date) + " " + kMonths[(month + 11) % 12];
}

}  // namespace

ProgressPage::ProgressPage(TagCloud& tc) : tc_(tc) {}

// Defined here because the header only declares ImageLoader, and destroying the unique_ptrs in
// loaders_ needs the complete type.
ProgressPage::~ProgressPage() = default;

void ProgressPage::clear() { loaders_.clear(); }

// The handlers capture this page, so it has to outlive them.
void ProgressPage::wire(const void* owner) {
  overlay::onClick(tc_, kTabs[0], owner, [this] { showTab(Tab::Days); });
  overlay::onClick(tc_, kTabs[1], owner, [this] { showTab(Tab::Kinds); });
  overlay::onClick(tc_, kTabs[2], owner, [this] { showTab(Tab::Missed); });
}

void ProgressPage::show(const std::vector<AnsweredQuestion>& answers, Store& store) {
  // fillMissed() appends to this list, so without clearing it the loaders of earlier calls would
  // pile up.
  loaders_.clear();
  // Must come before the fill methods, which read figures_ and take no figures of their own.
  figures_ = progressOf(answers, tc_.platform().wallTimeMs(), tc_.platform().utcOffsetMinutes());
  fillDays(store);
  fillKinds();
  fillMissed();
  showTab(Tab::Days);
}

void ProgressPage::showTab(Tab tab) {
  tab_ = tab;
  const int at = static_cast<int>(tab);
  for (int i = 0; i < 3; ++i) tc_.setVisible(kPages[i], i == at);
  auto mark = tc_.el(names::corner_mc_progress_mc_tabMark_mc);
  auto under = tc_.el(kTabs[at]);
  // Centres the mark on the chosen tab: a tab at 100 that is 80 wide puts a mark 20 wide at 130.
  if (mark && under) mark->x = under->x + (under->width - mark->width) / 2;
}

void ProgressPage::bar(const ElementName& name, const ElementName& area, double value, double most, bool across) {
  auto e = tc_.el(name);
  const ElementSpec* spec = tc_.stage().layout().find(name);
  if (!e || !spec) return;
  // Also keeps the division by most below away from zero.
  e->visible = value > 0 && most > 0;
  if (!e->visible) return;
  // The bar is shifted, not resized, so the mask has to hide the part that leaves the chart.
  e->mask = tc_.el(area);
  const double full = across ? spec->w : spec->h;
  // Whole design units, and at least two, so that a small value still shows.
  const double shown = std::clamp(std::round(full * value / most), 2.0, full);
  if (across) {
    // Measured from the layout's position, not the current one, so repeated calls don't add up.
    // With a full width of 100 and 3 right of 4, 75 shows and the bar sits 25 to the left.
    e->x = spec->x - (full - shown);
  } else {
    e->y = spec->y + (full - shown);
  }
}

void ProgressPage::fillDays(Store& store) {
  const ProgressFigures& f = figures_;
  tc_.setText(names::corner_mc_progress_mc_days_mc_summary_text,
              std::to_string(f.games) + (f.games == 1 ? " game, " : " games, ") + playedText(f.playedMs) + " played\n" +
                  std::to_string(f.right) + " of " + std::to_string(f.answers) + " answers right");
  int hats = 0;
  for (int n = 1; n <= 4; ++n) {
    const bool hat = flagTest(store.read(keys::charaClear(n)));
    // Counted before the figure is looked up, so the total is right even if a face is absent.
    hats += hat ? 1 : 0;
    if (Figure* face = tc_.figure(names::corner_hats[n - 1])) {
      face->gotoAndStop("chara" + keys::twoDigits(n) + (hat ? "_xmas" : ""));
      face->alpha = hat ? 1 : kUnearnedHat;
    }
  }
  tc_.setText(names::corner_mc_progress_mc_days_mc_hats_text, std::to_string(hats) + " of 4 hats");
  // Each chart is scaled to its own best day: 2 games reach half height when the best day had 4.
  // With no games at all the maximum stays 0 and bar() hides every bar.
  int mostGames = 0, mostPoints = 0;
  for (const DayFigure& d : f.days) {
    mostGames = std::max(mostGames, d.games);
    mostPoints = std::max(mostPoints, d.points);
  }
  for (int i = 0; i < ProgressFigures::kDays; ++i) {
    const DayFigure& d = f.days[static_cast<std::size_t>(i)];
    bar(names::corner_games_bars[i], names::corner_mc_progress_mc_days_mc_gamesArea_mc, d.games, mostGames, false);
    bar(names::corner_points_bars[i], names::corner_mc_progress_mc_days_mc_pointsArea_mc, d.points, mostPoints, false);
  }
  tc_.setText(names::corner_mc_progress_mc_days_mc_gamesMax_text, mostGames ? "best day: " + std::to_string(mostGames) : "none yet");
  tc_.setText(names::corner_mc_progress_mc_days_mc_pointsMax_text, mostPoints ? "best day: " + std::to_string(mostPoints) : "none yet");
  tc_.setText(names::corner_mc_progress_mc_days_mc_firstDay_text, dayText(f.days.front().day));
  tc_.setText(names::corner_mc_progress_mc_days_mc_lastDay_text, "today");
}

void ProgressPage::fillKinds() {
  const auto& kinds = figures_.kinds;
  tc_.setVisible(names::corner_mc_progress_mc_kinds_mc_kindsNone_text, kinds.empty());
  const int rows = static_cast<int>(std::size(names::corner_kind_rows));
  // Kinds beyond the available rows are left out; the list is sorted by most asked, so those are
  // the least asked.
  for (int i = 0; i < rows; ++i) {
    const ElementName row = names::corner_kind_rows[i];
    const bool used = i < static_cast<int>(kinds.size());
    tc_.setVisible(row, used);
    if (!used) continue;
    const KindFigure& k = kinds[static_cast<std::size_t>(i)];
    tc_.setText(ElementName(child(row, "label_text")), k.kind);
    tc_.setText(ElementName(child(row, "count_text")), std::to_string(k.right) + "/" + std::to_string(k.asked));
    // The length is the share right within this kind, so 3 of 4 and 30 of 40 draw alike.
    bar(ElementName(child(row, "bar_mc")), names::corner_mc_progress_mc_kinds_mc_kindsArea_mc, k.right, k.asked, true);
  }
}

void ProgressPage::fillMissed() {
  const auto& missed = figures_.missed;
  tc_.setVisible(names::corner_mc_progress_mc_missed_mc_missedNone_text, missed.empty());
  const int slots = static_cast<int>(std::size(names::corner_missed));
  for (int i = 0; i < slots; ++i) {
    const ElementName slot = names::corner_missed[i];
    const bool used = i < static_cast<int>(missed.size());
    tc_.setVisible(slot, used);
    if (!used) continue;
    const MissedFigure& m = missed[static_cast<std::size_t>(i)];
    tc_.setText(ElementName(child(slot, "answer_text")), m.right);
    tc_.setText(ElementName(child(slot, "count_text")),
                "missed " + std::to_string(m.missed) + " of " + std::to_string(m.asked));
    auto holder = std::dynamic_pointer_cast<Container>(tc_.el(ElementName(child(slot, "pic_mc"))));
    if (!holder || m.picture.empty()) continue;
    // A weak reference, so a pending load doesn't keep the slot alive; if the slot is gone when
    // the picture comes, the callback drops it.
    std::weak_ptr<Container> into = holder;
    auto loader = tc_.platform().createImageLoader();
    loader->load("examBase/" + m.bank + "/" + m.picture, [into](std::shared_ptr<Bitmap> picture) {
      auto box = into.lock();
      if (!box || !picture) return;
      picture->x = 0;
      picture->y = 0;
      picture->width = kThumbW;
      picture->height = kThumbH;
      box->addChild(picture);
    });
    // Keeps the loader past this pass of the loop, whose end would otherwise destroy it.
    loaders_.push_back(std::move(loader));
  }
}

}  // namespace pq
