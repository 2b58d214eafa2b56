#pragma once
/// The two result screens after an answer: "success" (points added, score counted up, best score
/// stored) and "failure". Both show how many questions remain and lead to the next question, or
/// after the tenth to the end screen 2000 ms later.

#include <memory>
#include <vector>

#include "core/Clock.h"
#include "shell/Screen.h"

namespace pq {

class GameScreen;
class TagCloud;

/// What both result screens share: the next-question message and the next button.
class ResultScreen : public Screen {
 public:
  explicit ResultScreen(TagCloud& tc) : tc_(tc) {}
  /// Clears scoreRunning, empties msgTxt, enters "game".
  void nextClick();

 protected:
  /// After an answer (questionNo already advanced): the next-question message, or after the last
  /// question no next button and the end delay.
  void nextQuestionMessage();
  /// The next and home buttons.
  void wireButtons();
  /// After the last answer: the end screen's words got ready (fetched, decoded) meanwhile.
  void prepareEnd();
  TagCloud& tc_;
};

class SuccessScreen final : public ResultScreen {
 public:
  using ResultScreen::ResultScreen;
  void enter() override;
  /// The score counter: from scoreTemp to score in steps of 10 every 20 ms; stops itself.
  void runScore();

  /// Live score counter timers (each stops itself when it meets its target).
  std::vector<std::unique_ptr<Timer>> scoreTimers;
};

class FailureScreen final : public ResultScreen {
 public:
  /// game: the screen whose question this one answers (its record, decoded once, is read here).
  FailureScreen(TagCloud& tc, GameScreen& game) : ResultScreen(tc), game_(game) {}
  void enter() override;

 private:
  GameScreen& game_;
  /// Shows the right option kindly, as the question showed it (letter, shape, text), and says it;
  /// nothing when no option holds the answer.
  void showRightAnswer();
  /// The question's picture, small, on the card beside the right option (when it had come).
  void showPicture();
};

}  // namespace pq
