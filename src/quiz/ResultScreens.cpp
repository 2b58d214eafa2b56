// Judging a chosen option, the "success" and "failure" screens and the score counter.
#include <cstdint>

#include "platform/Store.h"
#include "progress/StoreKeys.h"
#include "quiz/Answering.h"
#include "quiz/QuestionBank.h"
#include "quiz/RecordText.h"
#include "shell/TagCloud.h"

namespace pq {

namespace {

/// After an answer (questionNo already advanced): the next-question message, or after the last
/// question no next button and the end delay.
void nextQuestionMessage(TagCloud& tc) {
  if (tc.questionNo > tc.questionNum) {
    tc.setVisible("next_btn", false);
    tc.endDelay = tc.platform().clock().delay(2000, [&tc] { tc.ending(); });
    return;
  }
  int remaining = tc.questionNum - (tc.questionNo - 1);
  const char* ending = tc.questionNo == tc.questionNum ? " Quiz) \u2193" : " Quizs) \u2193";
  tc.setText("msgTxt", "Next Quiz (Remaining " + std::to_string(remaining) + ending);
}

}  // namespace

void TagCloud::ansClick(int n) {
  setVisible("unclickable_mc", true);
  ansTime = answerTime(*this);
  const TextField* chosen = text("ans" + std::to_string(n) + "_text");
  userAns = chosen ? std::optional<std::string>(chosen->text) : std::nullopt;
  getAnsJSON();
}

void TagCloud::getAnsJSON() {
  if (holder && holder->parent()) holder->parent()->removeChild(*holder);
  cloud = false;
  countOn = false;
  correctAns = recordText(*decodeRecordShared(qa ? qa->getAnswer(getQu) : std::nullopt), "answer");
  int k = questionNo;
  if (userAns && correctAns && *userAns == *correctAns) {
    enter("success");
    setPoints(*this, k, 100 + 10 * ansTime);
  } else {
    enter("failure");
    setPoints(*this, k, 0);
  }
}

void TagCloud::successEntry() {
  scoreRunning = true;
  setVisible("next_btn", true);
  hideReplayText();
  setText("time2_text", std::to_string(ansTime));
  setText("msgTxt2", "");
  ++questionNo;
  nextQuestionMessage(*this);
  Store& s = store();
  s.write(keys::kPlayed, 1);
  s.flush();
  characterLook("chara_2_mc", charactor);
  setText("score2_text", std::to_string(score));
  score += 100 + 10 * ansTime;
  runScore();
  std::optional<double> best = s.read(keys::kHighscore);
  if (!presenceTest(best) || score > *best) {
    s.write(keys::kHighscore, score);
    s.write(keys::kHighscoreCharactor, charactor);
    s.flush();
    highScore = true;
  }
  wire("next_btn", "nextClick", [this] { nextClick(); });
  wire("home_btn", "homeClick", [this] { homeClick(); });
}

void TagCloud::failureEntry() {
  setVisible("next_btn", true);
  hideReplayText();
  countOn = false;
  setText("msgTxt2", "");
  ++questionNo;
  nextQuestionMessage(*this);
  store();
  characterLook("chara_3_mc", charactor);
  setText("score2_text", std::to_string(score));
  wire("next_btn", "nextClick", [this] { nextClick(); });
  wire("home_btn", "homeClick", [this] { homeClick(); });
}

void TagCloud::nextClick() {
  scoreRunning = false;
  setText("msgTxt", "");
  enter("game");
}

void TagCloud::runScore() {
  // Counters that have met their target are stopped; drop them here, never inside their own tick.
  std::erase_if(scoreTimers, [](const std::unique_ptr<Timer>& t) { return !t->running(); });

  struct Counter {
    std::int64_t newNum;
    std::int64_t num;
  };
  auto c = std::make_shared<Counter>(Counter{static_cast<std::uint32_t>(score), scoreTemp});
  if (!scoreRunning) c->newNum = c->num;
  auto timer = std::make_unique<Timer>(platform_.clock(), 20);
  Timer* self = timer.get();
  self->listeners().add({c.get(), "scoreTick"}, [this, c, self] {
    if (c->newNum < c->num) {
      c->num -= 10;
      if (scoreRunning) setText("score2_text", std::to_string(c->num));
    } else if (c->newNum > c->num) {
      c->num += 10;
      if (scoreRunning) {
        setText("score2_text", std::to_string(c->num));
        if ((c->num / 10) % 3 == 0) platform_.playSound("count");  // a soft tick every third step
      }
    } else {
      self->stop();
      self->listeners().remove({c.get(), "scoreTick"});
    }
    scoreTemp = score;
  });
  self->start();
  scoreTimers.push_back(std::move(timer));
}

}  // namespace pq
