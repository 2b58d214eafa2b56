#pragma once
/// The corner's progress page of one player, drawn with the game's own display list: games and time
/// played and the hats, the last 30 days as bar charts of games and points ("Days"), right answers
/// per kind of question as bars ("Kinds"), and the ten questions missed most, each with its picture
/// and right answer ("Missed").

#include <memory>
#include <string>
#include <vector>

#include "corner/ProgressFigures.h"
#include "engine/ElementName.h"

namespace pq {

class ImageLoader;
class Store;
class TagCloud;

class ProgressPage {
 public:
  enum class Tab { Days, Kinds, Missed };

  explicit ProgressPage(TagCloud& tc);
  ~ProgressPage();
  ProgressPage(const ProgressPage&) = delete;
  ProgressPage& operator=(const ProgressPage&) = delete;

  void wire(const void* owner);
  /// Fills every tab from the player's answers and store (their hats), and shows "Days".
  void show(const std::vector<AnsweredQuestion>& answers, Store& store);
  void showTab(Tab tab);
  Tab tab() const { return tab_; }
  const ProgressFigures& figures() const { return figures_; }
  /// Lets go of the pictures still loading (the page is closing).
  void clear();

 private:
  void fillDays(Store& store);
  void fillKinds();
  void fillMissed();
  /// Shows a bar of value out of most: its drawing moved down behind its chart's edge (area) so that
  /// only value/most of its height shows; a bar of 0 is hidden.
  void bar(const ElementName& name, const ElementName& area, double value, double most, bool across);

  TagCloud& tc_;
  Tab tab_ = Tab::Days;
  ProgressFigures figures_;
  std::vector<std::unique_ptr<ImageLoader>> loaders_;
};

}  // namespace pq
