/*
 * Gathers the controller's fields, the platform's state and the stored values into one flat JSON
 * object. Most fields are copied as they are; optional ones become null when unset, so their keys
 * are present in every report.
 */
#include "app/StateJson.h"

#include "app/Game.h"
#include "shell/TagCloud.h"
#include "store/Store.h"

namespace pq {

nlohmann::json stateJson(Game& game) {
  TagCloud& tc = game.controller();
  BasicPlatform& platform = game.platform();
  using nlohmann::json;
  json j;
  // No screen yet and the splash both read as null, so a reader cannot tell them apart.
  j["screen"] = tc.screen().empty() || tc.screen() == "splash" ? json(nullptr) : json(tc.screen());
  j["questionNum"] = tc.questionNum;
  j["questionNo"] = tc.questionNo;
  j["score"] = tc.score;
  j["scoreTemp"] = tc.scoreTemp;
  json list = json::array();
  // An unset entry stays in the list as null, so the later ones keep their positions.
  for (const auto& v : tc.addScoreList) list.push_back(v ? json(*v) : json(nullptr));
  j["addScoreList"] = list;
  j["ansTime"] = tc.ansTime;
  j["userAns"] = tc.userAns ? json(*tc.userAns) : json(nullptr);
  j["correctAns"] = tc.correctAns ? json(*tc.correctAns) : json(nullptr);
  j["getQu"] = tc.getQu;
  j["allQuestionNum"] = tc.allQuestionNum;
  j["selectedQu"] = tc.selectedQu;
  j["countOn"] = tc.countOn;
  j["timePause"] = tc.timePause;
  j["scoreRunning"] = tc.scoreRunning;
  j["soundOn"] = tc.soundOn;
  j["highScore"] = tc.highScore;
  j["charactor"] = tc.charactor;
  j["atStart"] = tc.atStart;
  j["gaming"] = tc.gaming;
  j["totalScore"] = tc.totalScore;
  j["hatScore"] = tc.hatScore;
  j["textMax"] = tc.textMax;
  j["category"] = tc.category;
  j["folder"] = tc.folder;
  // Gives the category's name when qa is set, not the contents of qa.
  j["qa"] = tc.qa ? json(tc.category) : json(nullptr);
  j["cloud"] = tc.cloud;
  j["holderOnDisplay"] = tc.holder && tc.holder->onDisplay();
  j["firstGame"] = tc.firstGame;
  j["q_timer"] = {{"running", tc.q_timer.running()}, {"handlers", tc.q_timer.listeners().size()}};
  j["volume"] = platform.volume();
  j["keepAwake"] = platform.keepAwake();
  j["exited"] = platform.exited();
  json st = json::object();
  for (const auto& [k, v] : tc.store().contents()) {
    // Whole values go in as integers: a stored 3.0 is written 3, while 2.5 stays a double.
    if (v == static_cast<double>(static_cast<long long>(v)))
      st[k] = static_cast<long long>(v);
    else
      st[k] = v;
  }
  j["store"] = st;
  return j;
}

}  // namespace pq
