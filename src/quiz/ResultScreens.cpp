// Judged answers: the "success" and "failure" screens and the score counter.
#include "quiz/ResultScreens.h"

#include <cstdint>

#include "engine/Utf16.h"
#include "quiz/Answering.h"
#include "quiz/GameScreen.h"
#include "shell/ElementNames.h"
#include "shell/GameWords.h"
#include "shell/ReadAloud.h"
#include "shell/StoreKeys.h"
#include "shell/TagCloud.h"
#include "store/Store.h"

namespace pq {

namespace {
/// What a result screen says begins after its own sound (about half a second).
constexpr std::int64_t kAfterScreenSoundMs = 500;
}  // namespace

void ResultScreen::prepareEnd() {
  TagCloud& tc = tc_;
  // After the last answer the end screen follows: its words are got ready meanwhile, with this
  // screen's own.
  if (tc.questionNo <= tc.questionNum) return;
  std::vector<std::string> texts = words::endOfGame(tc.score, tc.highScore);
  texts.insert(texts.end(), words::kHatNotice.begin(), words::kHatNotice.end());
  texts.emplace_back(words::praise(tc.questionsDrawn));
  texts.emplace_back(words::kRightAnswerIs);
  if (tc.correctAns) texts.push_back(*tc.correctAns);
  tc.voice().prepare(texts);
}

void ResultScreen::nextQuestionMessage() {
  TagCloud& tc = tc_;
  if (tc.questionNo > tc.questionNum) {
    tc.setVisible(names::next_btn, false);
    tc.endDelay = tc.platform().clock().delay(2000, [&tc] { tc.ending(); }, &tc);
    return;
  }
  int remaining = tc.questionNum - (tc.questionNo - 1);
  const char* ending = tc.questionNo == tc.questionNum ? " Quiz) \u2193" : " Quizs) \u2193";
  tc.setText(names::msgTxt, "Next Quiz (Remaining " + std::to_string(remaining) + ending);
}

void ResultScreen::wireButtons() {
  TagCloud& tc = tc_;
  tc.wire(names::next_btn, "nextClick", [this] { nextClick(); });
  tc.wire(names::home_btn, "homeClick", [&tc] { tc.homeClick(); });
}

void ResultScreen::nextClick() {
  tc_.scoreRunning = false;
  tc_.setText(names::msgTxt, "");
  tc_.enter("game");
}

void SuccessScreen::enter() {
  TagCloud& tc = tc_;
  tc.scoreRunning = true;
  tc.setVisible(names::next_btn, true);
  tc.hideReplayText();
  tc.setText(names::time2_text, std::to_string(tc.ansTime));
  tc.setText(names::msgTxt2, "");
  ++tc.questionNo;
  nextQuestionMessage();
  Store& s = tc.store();
  s.write(keys::kPlayed, 1);
  s.flush();
  tc.characterLook(names::chara_2_mc, tc.charactor);
  tc.setText(names::score2_text, std::to_string(tc.score));
  tc.score += rightAnswerPoints(tc.ansTime);
  runScore();
  std::optional<double> best = s.read(keys::kHighscore);
  if (!presenceTest(best) || tc.score > *best) {
    s.write(keys::kHighscore, tc.score);
    s.write(keys::kHighscoreCharactor, tc.charactor);
    s.flush();
    tc.highScore = true;
  }
  wireButtons();
  tc.voice().say({std::string(words::praise(tc.questionsDrawn))}, {}, kAfterScreenSoundMs);
  prepareEnd();
}

void FailureScreen::enter() {
  TagCloud& tc = tc_;
  tc.setVisible(names::next_btn, true);
  tc.hideReplayText();
  tc.countOn = false;
  tc.setText(names::msgTxt2, "");
  ++tc.questionNo;
  nextQuestionMessage();
  tc.store();
  tc.characterLook(names::chara_3_mc, tc.charactor);
  tc.setText(names::score2_text, std::to_string(tc.score));
  wireButtons();
  showRightAnswer();
  prepareEnd();
}

void FailureScreen::showRightAnswer() {
  TagCloud& tc = tc_;
  Figure* card = tc.figure(names::rightAnswer_mc);
  if (!card) return;
  card->visible = false;
  if (!tc.correctAns || !tc.qa) return;
  for (int n = 1; n <= 4; ++n) {
    std::optional<std::string> option = game_.option(static_cast<std::size_t>(n - 1));
    if (!option || *option != *tc.correctAns) continue;
    // The option as the question showed it: its letter, shape and colour, and its text.
    card->gotoAndStop(std::string(1, static_cast<char>('A' + n - 1)));
    if (TextField* t = tc.text(names::rightAnswer_mc_rightAnswer_text)) {
      t->fontSize = static_cast<int>(utf16Length(*option)) > tc.textMax ? 12 : 14;
      t->text = *option;
    }
    card->visible = true;
    showPicture();
    tc.voice().say({std::string(words::kRightAnswerIs), *option}, {}, kAfterScreenSoundMs);
    return;
  }
}

void FailureScreen::showPicture() {
  TagCloud& tc = tc_;
  Element* box = tc.stage().lookup(names::rightAnswer_mc_answerPicture);
  if (!box || !box->isContainer() || !tc.holder) return;
  // The question's picture, if it had come: the game screen took its container off the display,
  // and the card shows the same picture, small, in its frame.
  ElementPtr picture;
  for (const auto& c : tc.holder->children())
    if (c->kind() == ElementKind::Bitmap) picture = c;
  if (!picture) return;
  picture->x = 0;
  picture->y = 0;
  picture->width = box->width;
  picture->height = box->height;
  picture->solid = false;  // part of the card, which takes no presses
  static_cast<Container*>(box)->addChild(picture);
}

void SuccessScreen::runScore() {
  TagCloud& tc = tc_;
  // Counters that have met their target are stopped; drop them here, never inside their own tick.
  std::erase_if(scoreTimers, [](const std::unique_ptr<Timer>& t) { return !t->running(); });

  struct Counter {
    std::int64_t newNum;
    std::int64_t num;
    std::uint64_t question;  ///< the question whose points it shows (TagCloud::questionsDrawn)
  };
  auto c = std::make_shared<Counter>(Counter{static_cast<std::uint32_t>(tc.score), tc.scoreTemp, tc.questionsDrawn});
  if (!tc.scoreRunning) c->newNum = c->num;
  // Writes while its own success screen shows: Next clears scoreRunning, and once the next
  // question is drawn a later success setting it again does not bring this counter's writes back.
  auto writes = [&tc, c] { return tc.scoreRunning && tc.questionsDrawn == c->question; };
  auto timer = std::make_unique<Timer>(tc.platform().clock(), 20);
  Timer* self = timer.get();
  self->listeners().add({c.get(), "scoreTick"}, [&tc, c, self, writes] {
    if (c->newNum < c->num) {
      c->num -= 10;
      if (writes()) tc.setText(names::score2_text, std::to_string(c->num));
    } else if (c->newNum > c->num) {
      c->num += 10;
      if (writes()) {
        tc.setText(names::score2_text, std::to_string(c->num));
        if ((c->num / 10) % 3 == 0) tc.platform().playSound("count");  // a soft tick every third step
      }
    } else {
      self->stop();
      self->listeners().remove({c.get(), "scoreTick"});
    }
    tc.scoreTemp = tc.score;
  });
  self->start();
  scoreTimers.push_back(std::move(timer));
}

}  // namespace pq
