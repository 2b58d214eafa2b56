#pragma once
/// The "game" screen: drawing a question, its picture and its four options, the countdown, and
/// taking the chosen option to judgement. The first-game tutorial is a part of it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "quiz/Countdown.h"
#include "quiz/Tutorial.h"
#include "shell/Screen.h"

namespace pq {

class Bitmap;
class DecodedRecords;
class ImageLoader;
class LastRecord;
class TagCloud;

class GameScreen final : public Screen {
 public:
  explicit GameScreen(TagCloud& tc);
  ~GameScreen() override;
  /// Options hidden, best and game score shown, the character's look, then getJSON; wires the options.
  void enter() override;

  /// Uniform whole number from minNum to maxNum.
  int randRangeInt(int minNum, int maxNum);
  /// Draws the next question, starts its picture load, shows its options unless in the tutorial;
  /// tells the platform what the question after it will be (prepareAhead) when it can know.
  void getJSON();
  /// The record index the next getJSON will draw, read off the random stream without drawing it
  /// (nothing changes: that draw comes out the same); nothing when the platform cannot look
  /// ahead or nothing is left to draw.
  std::optional<int> nextDraw() const;
  /// Load completion: places the current question's picture and starts its reveal.
  void funDo(const std::shared_ptr<Bitmap>& picture, const ImageLoader* from);
  /// Fills the four options and starts the countdown.
  void showAnsOption();
  void hideAnsBtn(int n);
  void showAnsBtn(int n);
  /// ans1Click .. ans4Click: takes the chosen option's text and judges it.
  void ansClick(int n);
  /// Judges userAns against the record's answer, enters "success" or "failure", records the points.
  void getAnsJSON();
  /// Keeps the current question's answer in the player's history: the option chosen (nothing: the
  /// right one, through the tutorial's highlight) and the points.
  void recordAnswer(const std::optional<std::string>& chosen, int points);

  /// Option i (0 to 3) of the current question's record, decoded once for the question; nothing
  /// when the record has no such text.
  std::optional<std::string> option(std::size_t i);

  /// The current question's caption (the question printed on its picture); empty when none.
  std::string question() const;
  /// Says the question again (the picture's speaker), or option n's text (its speaker). Answers nothing.
  void sayQuestion();
  void sayOption(int n);
  /// Shows each option's speaker with its option, and the picture's with the options, while
  /// reading aloud is on (looking off while sound is off); hides them all otherwise.
  void refreshSpeakers();
  /// Option n (1 to 4) glows as it is read aloud; 0: none does.
  void readingAt(int n);

  /// Reads records through shared (records its owner's other games decoded); null: decodes its own.
  void shareRecords(std::shared_ptr<DecodedRecords> shared) { shared_ = std::move(shared); }

  Countdown countdown;
  Tutorial tutorial;

 private:
  TagCloud& tc_;
  /// Hands the platform the picture and texts of the question after this one, when there is one.
  void prepareNextQuestion();

  std::unique_ptr<LastRecord> record_;  ///< the current question's record, decoded once
  std::shared_ptr<DecodedRecords> shared_;
  bool optionsShown_ = false;            ///< showAnsOption ran for the current question
  std::int64_t gameStartMs_ = 0;         ///< when the current game's first question came
};

}  // namespace pq
