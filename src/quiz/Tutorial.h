#pragma once
/// The first-game tutorial: the step-1 panel (gameStep1_mc) loops until its OK, then step 2 shows
/// the options with the right one highlighted (ans_btn), and the highlight answers the question.

namespace pq {

class Figure;
class GameScreen;
class TagCloud;

class Tutorial {
 public:
  Tutorial(TagCloud& tc, GameScreen& game) : tc_(tc), game_(game) {}

  /// The step-1 panel's OK: step 1 hidden, step 2 shown, options filled, countdown started; step 2
  /// then points at the highlighted option.
  void gameStep2_on();
  /// The highlight's press: the tutorial question answered right; the tutorial is over.
  void firstAnsClick();

 private:
  /// Moves step 2 to the highlight's row, as far from it as the layout draws them.
  void pointAtHighlight();
  TagCloud& tc_;
  GameScreen& game_;
};

/// The step-1 panel's scripts: back to step 2 at step 121, and its OK wired at step 2.
void attachTutorialStep1(Figure& panel, TagCloud& tc, Tutorial& tutorial);

}  // namespace pq
