#pragma once
/// The ranking panel (ranking_mc): four stored scores, read once per creation of the panel at its
/// second step, and a close control. Above them it shows what the child has really done here: the
/// best game, all games together and the hats earned.

#include <memory>
#include <optional>
#include <string>

namespace pq {

class Figure;
class TagCloud;

class RankingPanel : public std::enable_shared_from_this<RankingPanel> {
 public:
  explicit RankingPanel(Figure& panel);

  /// The controller, taken at step 2.
  TagCloud* myParent = nullptr;

  /// Step 2: stop, take the controller, fill the four fields and the real figures from the store,
  /// wire close_btn.
  void fill(TagCloud& parent);
  /// Sets the controller's own alpha_bg (when the current screen has one) to 0.7, then hides the panel.
  void ranking2Close();

 private:
  std::weak_ptr<Figure> panel_;
};

/// The ranking panel's figures of what the child has done here (best game, all games, hats earned),
/// read from the store now: each time the panel is shown, unlike its four stored fields.
void showRealFigures(TagCloud& tc);

/// A stored number as decimal text: whole numbers without a point ("1250"), others in shortest form.
std::string decimalText(double value);

/// The panel's script: fill at step 2.
void attachRankingPanel(Figure& panel, TagCloud& parent);

}  // namespace pq
