// The "game" screen: drawing a question, its picture and its four options.
#include <cmath>

#include "platform/Store.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Utf16.h"
#include "progress/StoreKeys.h"
#include "quiz/ExcludedIndices.h"
#include "quiz/QuestionBank.h"
#include "quiz/RecordText.h"
#include "shell/TagCloud.h"

namespace pq {

namespace {

std::string option(int n, const char* part) { return "ans" + std::to_string(n) + part; }

}  // namespace

void TagCloud::gameEntry() {
  setVisible("loading_mc", true);
  setVisible("gameStep2_mc", false);
  setVisible("ranking_mc", false);
  gaming = true;
  setText("time_text", "15");
  Store& s = store();
  std::optional<double> best = s.read(keys::kHighscore);
  setText("highscore_text", std::to_string(presenceTest(best) ? wholeValue(best) : 0));
  if (best && score > *best) setText("highscore_text", std::to_string(score));
  setVisible("gameStep1_mc", firstGame);
  setVisible("ans_btn", false);
  setVisible("ans_mc", false);
  for (int n = 1; n <= 4; ++n) hideAnsBtn(n);
  characterLook("chara_1_mc", charactor);
  setText("score1_text", std::to_string(score));
  getJSON();
  for (int n = 1; n <= 4; ++n)
    wire(option(n, "_btn"), "ans" + std::to_string(n) + "Click", [this, n] { ansClick(n); });
  wire("ans_btn", "firstAnsClick", [this] { firstAnsClick(); });
}

void TagCloud::clean() { selectedQu.clear(); }

int TagCloud::randRangeInt(int minNum, int maxNum) {
  double span = static_cast<double>(maxNum) - static_cast<double>(minNum) + 1.0;
  return static_cast<int>(std::floor(platform_.random() * span) + minNum);
}

void TagCloud::getJSON() {
  allQuestionNum = qa ? qa->getTotalNum() : 0;
  auto drawable = [this](int i) { return !selectedQu.count(i) && !isExcluded(category, i); };
  // Redraw while drawn or excluded. A bank with nothing left to draw would loop for ever, so the
  // draw only runs when some index can still come up.
  bool any = false;
  for (int i = 0; i < allQuestionNum && !any; ++i) any = drawable(i);
  if (any) {
    do getQu = randRangeInt(0, allQuestionNum - 1);
    while (!drawable(getQu));
    selectedQu.insert(getQu);
  } else {
    getQu = -1;  // no record: the question shows no options
  }
  auto shared = decodeRecordShared(qa ? qa->getQuestion(getQu) : std::nullopt);
  const nlohmann::json& record = *shared;
  setText("questionNo_text", std::to_string(questionNo) + " / " + std::to_string(questionNum));
  setText("score1_text", std::to_string(score));

  holder = std::make_shared<Container>();
  holder->name = "holder";
  stage_.root().addChild(holder);
  stage_.root().setChildIndex(*holder, 18);

  l = platform_.createImageLoader();
  const ImageLoader* from = l.get();
  std::weak_ptr<Container> forHolder = holder;
  // A record without a picture name has nothing to load: its area stays empty, as for a failed load.
  if (std::string pic = recordText(record, "pic").value_or(""); !pic.empty()) {
    l->load(folder + pic, [this, from, forHolder](std::shared_ptr<Bitmap> picture) {
      // A loader's address can be reused by a later question's loader; the holder tells them apart.
      if (forHolder.lock() == holder) funDo(picture, from);
    });
  }
  cloud = true;
  countOn = true;
  setVisible("loading_mc", false);
  if (!firstGame) showAnsOption();
}

void TagCloud::funDo(const std::shared_ptr<Bitmap>& picture, const ImageLoader* from) {
  // Only the current question's picture, and only while its container is still on the display.
  if (!picture || from != l.get() || !holder || !holder->onDisplay()) return;
  picture->x = 0;
  picture->y = 32;
  picture->width = 320;
  picture->height = 232;
  holder->addChild(picture);
  Container& root = stage_.root();
  if (auto chara = el("chara_1_mc"); chara && chara->parent() == &root && holder->parent() == &root)
    root.setChildIndex(*holder, root.childIndex(*chara) - 1);
  platform_.startReveal(*holder, 2000, 2);
}

void TagCloud::showAnsOption() {
  auto shared = decodeRecordShared(qa ? qa->getQuestion(getQu) : std::nullopt);
  const nlohmann::json& record = *shared;
  std::optional<std::string> answer = recordText(record, "answer");
  for (int n = 1; n <= 4; ++n) {
    std::optional<std::string> text = recordOption(record, static_cast<std::size_t>(n - 1));
    if (!text || text->empty()) continue;
    TextField* field = this->text(option(n, "_text"));
    if (field) field->fontSize = static_cast<int>(utf16Length(*text)) > textMax ? 12 : 14;
    showAnsBtn(n);
    if (field) field->text = *text;
    if (firstGame && field && answer && *answer == field->text) {
      auto button = el(option(n, "_btn"));
      for (const char* mark : {"ans_btn", "ans_mc"}) {
        auto e = el(mark);
        if (!e || !button) continue;
        e->x = button->x;
        e->y = button->y;
        e->visible = true;
      }
      if (button) button->visible = false;
    }
  }
  setVisible("unclickable_mc", false);
  startCountdown(0, 14);
}

void TagCloud::hideAnsBtn(int n) {
  for (const char* part : {"_btn", "_btn2", "_text"}) setVisible(option(n, part), false);
}

void TagCloud::showAnsBtn(int n) {
  for (const char* part : {"_btn", "_btn2", "_text"}) setVisible(option(n, part), true);
}

}  // namespace pq
