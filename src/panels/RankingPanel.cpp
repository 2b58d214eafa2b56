/*
 * Shows stored scores in a panel's text fields. When the figure reaches step 2, its script calls
 * fill(), which stops it there, writes the fields listed in kFields, has showRealFigures() write
 * three more and wires the close control. showRealFigures() needs only the controller, so it can
 * run again at a later showing without fill().
 */
#include "panels/RankingPanel.h"

#include <cmath>
#include <cstdio>

#include "engine/Figure.h"
#include "engine/TextField.h"
#include "shell/ElementNames.h"
#include "shell/StoreKeys.h"
#include "shell/TagCloud.h"
#include "store/Store.h"

namespace pq {

namespace {
constexpr int kFillStep = 2;
constexpr double kBackdropAlpha = 0.7;

struct Field {
  const char* key;
  ElementName text;
};
constexpr Field kFields[] = {{keys::kTennisScore, names::ranking_mc_tennisScore_txt},
                             {keys::kNBAScore, names::ranking_mc_NBAScore_txt},
                             {keys::kPGAScore, names::ranking_mc_PGAScore_txt},
                             {keys::kMLBScore, names::ranking_mc_MLBScore_txt}};
}  // namespace

std::string decimalText(double value) {
  // 1250.0 gives "1250" and 2.5 gives "2.5". The bound keeps the cast well within long long: 1e15
  // itself goes to snprintf and comes out as "1e+15", and infinity and NaN go the same way.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
    return std::to_string(static_cast<long long>(value));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", value);
  return buf;
}

RankingPanel::RankingPanel(Figure& panel) : panel_(std::static_pointer_cast<Figure>(panel.shared_from_this())) {}

void RankingPanel::fill(TagCloud& parent) {
  auto panel = panel_.lock();
  if (!panel) return;
  panel->stop();
  myParent = &parent;
  Store& store = parent.store();
  for (const Field& f : kFields) {
    auto value = store.read(f.key);
    if (!presenceTest(value)) continue;  // the field keeps the text it was drawn with
    auto e = panel->findPath(names::part(names::ranking_mc, f.text));
    // The kind is checked before the cast, as static_cast itself would not notice another type of
    // element.
    if (e && e->kind() == ElementKind::Text) static_cast<TextField&>(*e).text = decimalText(*value);
  }
  showRealFigures(parent);
  if (auto close = panel->findPath(names::part(names::ranking_mc, names::ranking_mc_close_btn)))
    close->addListener(PointerKind::Click, {this, "ranking2Close"},
                       [self = shared_from_this()](const PointerEvent&) { self->ranking2Close(); });
}

void showRealFigures(TagCloud& tc) {
  Figure* panel = tc.figure(names::ranking_mc);
  if (!panel) return;
  Store& store = tc.store();
  int hats = 0;
  // Flags set for 1 and 3 only make hats 2, shown as "2 of 4".
  for (int n = 1; n <= 4; ++n) hats += flagTest(store.read(keys::charaClear(n))) ? 1 : 0;
  const std::pair<ElementName, std::string> figures[] = {
      {names::ranking_mc_rankingBest_txt, std::to_string(wholeValue(store.read(keys::kHighscore)))},
      {names::ranking_mc_rankingTotal_txt, std::to_string(wholeValue(store.read(keys::kTotalScore)))},
      {names::ranking_mc_rankingHats_txt, std::to_string(hats) + " of 4"}};
  for (const auto& [path, value] : figures) {
    auto e = panel->findPath(names::part(names::ranking_mc, path));
    if (e && e->kind() == ElementKind::Text) static_cast<TextField&>(*e).text = value;
  }
}

void RankingPanel::ranking2Close() {
  // The controller's backdrop, a direct child of the stage, not the panel's own alpha_bg.
  if (myParent)
    if (auto backdrop = myParent->el(names::alpha_bg)) backdrop->alpha = kBackdropAlpha;
  if (auto panel = panel_.lock()) panel->visible = false;
}

void attachRankingPanel(Figure& panel, TagCloud& parent) {
  // The script and the close listener share the panel object, which holds the figure only weakly,
  // so no ownership cycle forms.
  auto ranking = std::make_shared<RankingPanel>(panel);
  panel.setScript(kFillStep, [ranking, &parent] { ranking->fill(parent); });
}

}  // namespace pq
