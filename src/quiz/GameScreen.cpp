// The "game" screen: drawing a question, its picture and its four options.
#include "quiz/GameScreen.h"

#include <cmath>

#include "engine/Bitmap.h"
#include "engine/Utf16.h"
#include "quiz/Answering.h"
#include "quiz/ExcludedIndices.h"
#include "quiz/QuestionCaptions.h"
#include "quiz/QuestionKind.h"
#include "quiz/RecordText.h"
#include "quiz/TutorialWords.h"
#include "shell/AnsweredQuestion.h"
#include "shell/ElementNames.h"
#include "shell/GameWords.h"
#include "shell/Players.h"
#include "shell/QuestionBank.h"
#include "shell/ReadAloud.h"
#include "shell/StoreKeys.h"
#include "shell/TagCloud.h"
#include "store/Store.h"

namespace pq {

namespace {

/// Option n's button, its badge and its text; for n outside 1 to 4 a name nothing has.
ElementName optionButton(int n) { return n >= 1 && n <= 4 ? names::ans_btns[n - 1] : ElementName(""); }
ElementName optionBadge(int n) { return n >= 1 && n <= 4 ? names::ans_btn2s[n - 1] : ElementName(""); }
ElementName optionText(int n) { return n >= 1 && n <= 4 ? names::ans_texts[n - 1] : ElementName(""); }
ElementName optionSpeaker(int n) { return n >= 1 && n <= 4 ? names::ans_say_btns[n - 1] : ElementName(""); }
ElementName optionSpeakerOff(int n) { return n >= 1 && n <= 4 ? names::ans_say_offs[n - 1] : ElementName(""); }
ElementName optionReading(int n) { return n >= 1 && n <= 4 ? names::ans_readings[n - 1] : ElementName(""); }

}  // namespace

// Members initialise in declaration order, so tutorial receives *this before tc_ and record_ are
// set; its constructor must not use them. The listener captures this and is filed under {this,
// "refreshSpeakers"}.
GameScreen::GameScreen(TagCloud& tc)
    : countdown(tc), tutorial(tc, *this), tc_(tc), record_(std::make_unique<LastRecord>()) {
  tc_.voice().changed().add({this, "refreshSpeakers"}, [this] { refreshSpeakers(); });
}

// Must name the same id as the constructor did, or a later voice change would call into a
// destroyed screen.
GameScreen::~GameScreen() { tc_.voice().changed().remove({this, "refreshSpeakers"}); }

void GameScreen::enter() {
  TagCloud& tc = tc_;
  tc.setVisible(names::loading_mc, true);
  tc.setVisible(names::gameStep2_mc, false);
  tc.setVisible(names::ranking_mc, false);
  tc.gaming = true;
  tc.setText(names::time_text, "15");
  Store& s = tc.store();
  std::optional<double> best = s.read(keys::kHighscore);
  tc.setText(names::highscore_text, std::to_string(presenceTest(best) ? wholeValue(best) : 0));
  if (best && tc.score > *best) tc.setText(names::highscore_text, std::to_string(tc.score));
  tc.setVisible(names::gameStep1_mc, tc.firstGame);
  tc.setVisible(names::ans_btn, false);
  tc.setVisible(names::ans_mc, false);
  for (int n = 1; n <= 4; ++n) hideAnsBtn(n);
  readingAt(0);
  optionsShown_ = false;
  refreshSpeakers();
  tc.characterLook(names::chara_1_mc, tc.charactor);
  tc.setText(names::score1_text, std::to_string(tc.score));
  getJSON();
  static constexpr const char* kClicks[] = {"ans1Click", "ans2Click", "ans3Click", "ans4Click"};
  static constexpr const char* kSayClicks[] = {"ans1SayClick", "ans2SayClick", "ans3SayClick", "ans4SayClick"};
  for (int n = 1; n <= 4; ++n) tc.wire(optionButton(n), kClicks[n - 1], [this, n] { ansClick(n); });
  tc.wire(names::ans_btn, "firstAnsClick", [this] { tutorial.firstAnsClick(); });
  for (int n = 1; n <= 4; ++n) tc.wire(optionSpeaker(n), kSayClicks[n - 1], [this, n] { sayOption(n); });
  tc.wire(names::question_say_btn, "questionSayClick", [this] { sayQuestion(); });
  if (tc.firstGame) tc.voice().say({std::string(kTutorialStep1Words)});
}

// Scales random() by the count of values and rounds down: for 0 to 9 the span is 10, so 0.57 gives
// 5. The span is computed in double so that the subtraction cannot overflow int. The upper bound
// is kept as long as random() stays below 1.
int GameScreen::randRangeInt(int minNum, int maxNum) {
  double span = static_cast<double>(maxNum) - static_cast<double>(minNum) + 1.0;
  return static_cast<int>(std::floor(tc_.platform().random() * span) + minNum);
}

void GameScreen::getJSON() {
  TagCloud& tc = tc_;
  ++tc.questionsDrawn;
  if (tc.questionNo <= 1 || gameStartMs_ == 0) gameStartMs_ = tc.platform().wallTimeMs();
  tc.allQuestionNum = tc.qa ? tc.qa->getTotalNum() : 0;
  auto drawable = [&tc](int i) { return !tc.selectedQu.count(i) && !isExcluded(tc.category, i); };
  // Redraw while drawn or excluded. A bank with nothing left to draw would loop for ever, so the
  // draw only runs when some index can still come up.
  bool any = false;
  for (int i = 0; i < tc.allQuestionNum && !any; ++i) any = drawable(i);
  if (any) {
    do tc.getQu = randRangeInt(0, tc.allQuestionNum - 1);
    while (!drawable(tc.getQu));
    tc.selectedQu.insert(tc.getQu);
  } else {
    tc.getQu = -1;  // no record: the question shows no options
  }
  auto shared = record_->decode(tc.qa ? tc.qa->getQuestion(tc.getQu) : std::nullopt, shared_.get());
  const nlohmann::json& record = *shared;
  {
    // What this question may say, so that the platform can have it ready when it is asked for.
    std::vector<std::string> spoken{question()};
    for (std::size_t i = 0; i < 4; ++i) spoken.push_back(recordOption(record, i).value_or(""));
    // And what its answer may bring: its praise, or the right answer's lead-in.
    spoken.emplace_back(words::praise(tc.questionsDrawn));
    spoken.emplace_back(words::kRightAnswerIs);
    tc.voice().prepare(spoken);
  }
  tc.setText(names::questionNo_text, std::to_string(tc.questionNo) + " / " + std::to_string(tc.questionNum));
  tc.setText(names::score1_text, std::to_string(tc.score));

  tc.holder = std::make_shared<Container>();
  tc.holder->setName("holder");
  tc.stage().root().addChild(tc.holder);
  tc.stage().root().setChildIndex(*tc.holder, 18);

  tc.l = tc.platform().createImageLoader();
  const ImageLoader* from = tc.l.get();
  std::weak_ptr<Container> forHolder = tc.holder;
  // A record without a picture name has nothing to load: its area stays empty, as for a failed load.
  if (std::string pic = recordText(record, "pic").value_or(""); !pic.empty()) {
    tc.l->load(tc.folder + pic, [this, from, forHolder](std::shared_ptr<Bitmap> picture) {
      // A loader's address can be reused by a later question's loader; the holder tells them apart.
      if (forHolder.lock() == tc_.holder) funDo(picture, from);
    });
  }
  tc.cloud = true;
  tc.countOn = true;
  tc.setVisible(names::loading_mc, false);
  if (!tc.firstGame) showAnsOption();
  // After everything this question asks for: what it needs comes first.
  prepareNextQuestion();
}

std::optional<int> GameScreen::nextDraw() const {
  const TagCloud& tc = tc_;
  const int total = tc.qa ? tc.qa->getTotalNum() : 0;
  auto drawable = [&tc](int i) { return !tc.selectedQu.count(i) && !isExcluded(tc.category, i); };
  bool any = false;
  for (int i = 0; i < total && !any; ++i) any = drawable(i);
  if (!any) return std::nullopt;
  // getJSON's own loop, on the numbers it will be given: randRangeInt(0, total - 1) until drawable.
  const double span = static_cast<double>(total);
  for (std::size_t skip = 0; skip < 4096; ++skip) {
    std::optional<double> r = tc_.platform().randomAhead(skip);
    if (!r) return std::nullopt;
    const int i = static_cast<int>(std::floor(*r * span));
    if (drawable(i)) return i;
  }
  return std::nullopt;
}

void GameScreen::prepareNextQuestion() {
  TagCloud& tc = tc_;
  if (tc.questionNo >= tc.questionNum) return;  // the game's last question: the end screen comes next
  std::optional<int> next = nextDraw();
  if (!next || !tc.qa) return;
  auto shared = LastRecord().decode(tc.qa->getQuestion(*next), shared_.get());
  std::vector<std::string> spoken{std::string(questionCaption(tc.category, *next))};
  for (std::size_t i = 0; i < 4; ++i) spoken.push_back(recordOption(*shared, i).value_or(""));
  const std::string pic = recordText(*shared, "pic").value_or("");
  tc.platform().prepareAhead(pic.empty() ? std::string() : tc.folder + pic, spoken);
}

// from is compared but not dereferenced, since its loader may have been replaced by the time the
// picture arrives.
void GameScreen::funDo(const std::shared_ptr<Bitmap>& picture, const ImageLoader* from) {
  TagCloud& tc = tc_;
  // Only the current question's picture, and only while its container is still on the display.
  if (!picture || from != tc.l.get() || !tc.holder || !tc.holder->onDisplay()) return;
  picture->x = 0;
  picture->y = 32;
  picture->width = 320;
  picture->height = 232;
  tc.holder->addChild(picture);
  Container& root = tc.stage().root();
  // Moves the picture to the index just before the character's: character at 20, holder to 19.
  // Both must be direct children of root for the two indices to belong to the same list.
  if (auto chara = tc.el(names::chara_1_mc); chara && chara->parent() == &root && tc.holder->parent() == &root)
    root.setChildIndex(*tc.holder, root.childIndex(*chara) - 1);
  tc.platform().startReveal(*tc.holder, 2000, 2);
}

// FailureScreen calls this after judgement, so getQu must still name the answered question; it
// changes only with the next draw.
std::optional<std::string> GameScreen::option(std::size_t i) {
  TagCloud& tc = tc_;
  return recordOption(*record_->decode(tc.qa ? tc.qa->getQuestion(tc.getQu) : std::nullopt, shared_.get()), i);
}

void GameScreen::showAnsOption() {
  TagCloud& tc = tc_;
  auto shared = record_->decode(tc.qa ? tc.qa->getQuestion(tc.getQu) : std::nullopt, shared_.get());
  const nlohmann::json& record = *shared;
  std::optional<std::string> answer = recordText(record, "answer");
  for (int n = 1; n <= 4; ++n) {
    std::optional<std::string> text = recordOption(record, static_cast<std::size_t>(n - 1));
    if (!text || text->empty()) continue;
    TextField* field = tc.text(optionText(n));
    if (field) field->fontSize = static_cast<int>(utf16Length(*text)) > tc.textMax ? 12 : 14;
    showAnsBtn(n);
    if (field) field->text = *text;
    if (tc.firstGame && field && answer && *answer == field->text) {
      auto button = tc.el(optionButton(n));
      for (const ElementName& mark : {names::ans_btn, names::ans_mc}) {
        auto e = tc.el(mark);
        if (!e || !button) continue;
        e->x = button->x;
        e->y = button->y;
        e->visible = true;
      }
      if (button) button->visible = false;
    }
  }
  tc.setVisible(names::unclickable_mc, false);
  countdown.startCountdown(0, 14);
  // The options are there: the question is said once, then its options A to D, each glowing
  // while it is said, and in the tutorial what to do next. The countdown runs meanwhile.
  optionsShown_ = true;
  refreshSpeakers();
  std::vector<std::string> lines{question()};
  for (int n = 1; n <= 4; ++n) {
    const TextField* field = tc.text(optionText(n));
    lines.push_back(field && field->visible ? field->text : "");
  }
  if (tc.firstGame) lines.emplace_back(kTutorialStep2Words);
  tc.voice().say(lines, [this](int line) { readingAt(line >= 1 && line <= 4 ? line : 0); });
}

std::string GameScreen::question() const { return std::string(questionCaption(tc_.category, tc_.getQu)); }

void GameScreen::sayQuestion() { tc_.voice().say({question()}); }

void GameScreen::sayOption(int n) {
  const TextField* field = tc_.text(optionText(n));
  if (field && field->visible) tc_.voice().say({field->text}, [this, n](int line) { readingAt(line == 0 ? n : 0); });
}

void GameScreen::readingAt(int n) {
  for (int k = 1; k <= 4; ++k) tc_.setVisible(optionReading(k), k == n);
}

void GameScreen::refreshSpeakers() {
  const bool on = tc_.voice().on();
  // With sound off a speaker is still there (a tap on it answers nothing) but looks off.
  const bool muted = !tc_.soundOn;
  for (int n = 1; n <= 4; ++n) {
    const TextField* field = tc_.text(optionText(n));
    tc_.setVisible(optionSpeaker(n), on && optionsShown_ && field && field->visible && !field->text.empty());
    tc_.setVisible(optionSpeakerOff(n), muted);
  }
  tc_.setVisible(names::question_say_btn, on && optionsShown_);
  tc_.setVisible(names::question_say_btn_off_mc, muted);
}

// Leaves the option's speaker as it is, so refreshSpeakers has to follow, as it does after
// showAnsBtn.
void GameScreen::hideAnsBtn(int n) {
  for (const ElementName& part : {optionButton(n), optionBadge(n), optionText(n)}) tc_.setVisible(part, false);
}

void GameScreen::showAnsBtn(int n) {
  for (const ElementName& part : {optionButton(n), optionBadge(n), optionText(n)}) tc_.setVisible(part, true);
}

void GameScreen::ansClick(int n) {
  tc_.setVisible(names::unclickable_mc, true);
  // Taken before judgement, which turns it into points: 9 on the display gives 100 + 10 * 9 = 190.
  tc_.ansTime = answerTime(tc_);
  const TextField* chosen = tc_.text(optionText(n));
  // A missing text field leaves no answer, which is judged wrong.
  tc_.userAns = chosen ? std::optional<std::string>(chosen->text) : std::nullopt;
  getAnsJSON();
}

void GameScreen::getAnsJSON() {
  TagCloud& tc = tc_;
  tc.removePicture();
  tc.countOn = false;
  tc.correctAns = recordText(*record_->decode(tc.qa ? tc.qa->getAnswer(tc.getQu) : std::nullopt, shared_.get()), "answer");
  int k = tc.questionNo;
  if (tc.userAns && tc.correctAns && *tc.userAns == *tc.correctAns) {
    tc.enter("success");
    setPoints(tc, k, rightAnswerPoints(tc.ansTime));
    recordAnswer(tc.userAns, rightAnswerPoints(tc.ansTime));
  } else {
    tc.enter("failure");
    setPoints(tc, k, 0);
    recordAnswer(tc.userAns.value_or(""), 0);
  }
}

void GameScreen::recordAnswer(const std::optional<std::string>& chosen, int points) {
  TagCloud& tc = tc_;
  if (tc.getQu < 0 || !tc.qa) return;  // no record was drawn: nothing was asked
  auto shared = record_->decode(tc.qa->getQuestion(tc.getQu), shared_.get());
  const nlohmann::json& record = *shared;
  AnsweredQuestion q;
  q.timeMs = tc.platform().wallTimeMs();
  q.gameMs = gameStartMs_;
  q.bank = tc.category;
  q.record = tc.getQu;
  q.kind = questionKind(recordText(record, "kind"), question());
  q.picture = recordText(record, "pic").value_or("");
  q.right = recordText(record, "answer").value_or("");
  q.chosen = chosen.value_or(q.right);
  q.secondsLeft = tc.ansTime;
  q.points = points;
  tc.players().recordAnswer(q);
}

}  // namespace pq
