#include "shell/TagCloud.h"

#include "platform/display/Button.h"
#include "progress/LtouchScroll.h"
#include "progress/StoreKeys.h"
#include "quiz/QA_Tavimo.h"
#include "quiz/QA_food.h"
#include "quiz/QA_life.h"

namespace pq {

TagCloud::TagCloud(Platform& platform, Stage& stage)
    : q_timer(platform.clock(), 1000), platform_(platform), stage_(stage) {
  // 1. Fields take their initial values above; q_timer exists and is not started.
  stage_.onCreate = [this](Element& e) { onElementCreated(e); };
  stage_.onButtonPress = [this](Element& b) {
    if (const auto& sound = static_cast<Button&>(b).sound; !sound.empty()) platform_.playSound(sound);
  };
  // 2. Screens and their entry actions.
  registerScreens();
  // 3. No built-in context menu entries.
  platform_.hideBuiltInContextMenu();
  // 4. Device hooks, on ARM devices only.
  if (platform_.architecture() == "ARM") {
    platform_.activated().add({this, "handleActivate"}, [this] { handleActivate(); });
    platform_.deactivated().add({this, "handleDeactivate"}, [this] { handleDeactivate(); });
    platform_.keyDown().add({this, "handleKeys"}, [this](KeyEvent& ev) { handleKeys(ev); });
  }
  // 5. Advertising start-up, on every architecture.
  adStart();
  // 6. The splash screen.
  enter("");
}

TagCloud::~TagCloud() {
  stage_.onCreate = nullptr;
  stage_.onButtonPress = nullptr;
  for (DelayId d : {endDelay, hatNoticeDelay})
    if (d) platform_.clock().cancel(d);
  platform_.activated().remove({this, "handleActivate"});
  platform_.deactivated().remove({this, "handleDeactivate"});
  platform_.keyDown().remove({this, "handleKeys"});
}

void TagCloud::registerScreens() {
  screens_[""] = [this] { splashEntry(); };
  screens_["start"] = [this] { startEntry(); };
  screens_["award"] = [this] { awardEntry(); };
  screens_["charactor"] = [this] { charactorEntry(); };
  screens_["game"] = [this] { gameEntry(); };
  screens_["success"] = [this] { successEntry(); };
  screens_["failure"] = [this] { failureEntry(); };
  screens_["end"] = [this] { endEntry(); };
}

void TagCloud::enter(const std::string& id) {
  auto it = screens_.find(id);
  if (it == screens_.end()) return;  // identifiers are fixed texts of our own
  stage_.enterScreen(id.empty() ? "splash" : id);
  if (auto s = stage_.layout().screenSounds.find(id); s != stage_.layout().screenSounds.end()) platform_.playSound(s->second);
  it->second();
}

void TagCloud::splashEntry() {
  platform_.setShowAllTopScaling();
  atStart = true;
  setVisible("exit_mc", false);
  setVisible("endHint_mc", false);
  platform_.clock().delay(1000, [this] { startGame(); });
}

void TagCloud::startGame() { enter("start"); }

void TagCloud::ending() {
  endDelay = 0;
  enter("end");
}

void TagCloud::homeClick() { showReplayText(); }
void TagCloud::showReplayText() { setVisible("endHint_mc", true); }
void TagCloud::hideReplayText() { setVisible("endHint_mc", false); }

void TagCloud::gameInit(const std::string& gameName) {
  category = gameName;
  if (gameName == "food")
    qa = std::make_unique<QA_food>();
  else if (gameName == "Tavimo")
    qa = std::make_unique<QA_Tavimo>();
  else if (gameName == "life")
    qa = std::make_unique<QA_life>();
  folder = "examBase/" + gameName + "/";
}

Store& TagCloud::store() { return platform_.stores().open(keys::kStoreName); }

TextField* TagCloud::text(const std::string& path) const {
  auto e = el(path);
  return e && e->kind() == ElementKind::Text ? static_cast<TextField*>(e.get()) : nullptr;
}

Figure* TagCloud::figure(const std::string& path) const {
  auto e = el(path);
  return e && e->kind() == ElementKind::Figure ? static_cast<Figure*>(e.get()) : nullptr;
}

void TagCloud::setVisible(const std::string& path, bool visible) const {
  if (auto e = el(path)) e->visible = visible;
}

void TagCloud::setText(const std::string& path, const std::string& value) const {
  if (auto* t = text(path)) t->text = value;
}

void TagCloud::wire(const std::string& path, const std::string& op, std::function<void()> fn) {
  if (auto e = el(path)) e->addListener(PointerKind::Click, {this, op}, [fn = std::move(fn)](const PointerEvent&) { fn(); });
}

nlohmann::json TagCloud::stateJson() {
  using nlohmann::json;
  json j;
  j["screen"] = screen().empty() || screen() == "splash" ? json(nullptr) : json(screen());
  j["questionNum"] = questionNum;
  j["questionNo"] = questionNo;
  j["score"] = score;
  j["scoreTemp"] = scoreTemp;
  json list = json::array();
  for (const auto& v : addScoreList) list.push_back(v ? json(*v) : json(nullptr));
  j["addScoreList"] = list;
  j["ansTime"] = ansTime;
  j["userAns"] = userAns ? json(*userAns) : json(nullptr);
  j["correctAns"] = correctAns ? json(*correctAns) : json(nullptr);
  j["getQu"] = getQu;
  j["allQuestionNum"] = allQuestionNum;
  j["selectedQu"] = selectedQu;
  j["countOn"] = countOn;
  j["timePause"] = timePause;
  j["scoreRunning"] = scoreRunning;
  j["soundOn"] = soundOn;
  j["highScore"] = highScore;
  j["charactor"] = charactor;
  j["atStart"] = atStart;
  j["gaming"] = gaming;
  j["totalScore"] = totalScore;
  j["hatScore"] = hatScore;
  j["textMax"] = textMax;
  j["category"] = category;
  j["folder"] = folder;
  j["qa"] = qa ? json(category) : json(nullptr);
  j["cloud"] = cloud;
  j["holderOnDisplay"] = holder && holder->onDisplay();
  j["firstGame"] = firstGame;
  j["q_timer"] = {{"running", q_timer.running()}, {"handlers", q_timer.listeners().size()}};
  j["volume"] = platform_.volume();
  j["keepAwake"] = platform_.keepAwake();
  j["exited"] = platform_.exited();
  json st = json::object();
  for (const auto& [k, v] : store().contents()) {
    if (v == static_cast<double>(static_cast<long long>(v)))
      st[k] = static_cast<long long>(v);
    else
      st[k] = v;
  }
  j["store"] = st;
  return j;
}

}  // namespace pq
