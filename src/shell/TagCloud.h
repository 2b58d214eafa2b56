#pragma once
/// TagCloud: the game controller. One exists for the whole run; it owns the game state, the current
/// question bank and the screens, and every press, key, load completion and timer of the game
/// reaches one of its operations. Each screen's operations live in the file named for the screen.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/display/Figure.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

namespace pq {

class QuestionBank;
class Store;
class LtouchScroll;

class TagCloud {
 public:
  TagCloud(Platform& platform, Stage& stage);
  ~TagCloud();
  TagCloud(const TagCloud&) = delete;
  TagCloud& operator=(const TagCloud&) = delete;

  // ---- Game state -------------------------------------------------------------------------
  const int questionNum = 10;
  int questionNo = 0;
  int score = 0;
  int scoreTemp = 0;
  std::array<std::optional<int>, 10> addScoreList{};
  int ansTime = 0;
  std::optional<std::string> userAns;
  std::optional<std::string> correctAns;
  int getQu = 0;
  int allQuestionNum = 0;
  std::set<int> selectedQu;
  bool countOn = false;
  bool timePause = false;
  bool scoreRunning = false;
  bool soundOn = true;
  bool highScore = false;
  int charactor = 1;
  bool atStart = false;
  bool gaming = false;
  int totalScore = 0;
  const int hatScore = 1200;
  const int textMax = 20;
  std::string category;
  std::string folder;
  std::unique_ptr<QuestionBank> qa;
  std::shared_ptr<Container> holder;
  bool cloud = false;
  std::unique_ptr<ImageLoader> l;
  bool firstGame = true;
  Timer q_timer;

  // ---- Screens and flow --------------------------------------------------------------------
  /// Enters a screen by identifier: keep / create / drop, then its entry actions, at once.
  void enter(const std::string& id);
  /// Current screen identifier; empty on the splash screen.
  const std::string& screen() const { return stage_.screen(); }
  void startGame();
  void ending();
  void homeClick();
  void showReplayText();
  void hideReplayText();
  void gameInit(const std::string& gameName);

  // Start and character selection screens.
  void playClick();
  void awardClick();
  void backStart();
  void nextPage();
  void charaClick(int n);  ///< chara01Click .. chara04Click
  void soundClick();

  // Device hooks.
  void handleActivate();
  void handleDeactivate();
  void handleKeys(KeyEvent& event);

  // Question drawing and presentation.
  void clean();
  int randRangeInt(int minNum, int maxNum);
  void getJSON();
  void funDo(const std::shared_ptr<Bitmap>& picture, const ImageLoader* from);
  void showAnsOption();
  void hideAnsBtn(int n);
  void showAnsBtn(int n);

  // Countdown.
  void startCountdown(int minutes, int seconds);

  // Judging and result screens.
  void ansClick(int n);  ///< ans1Click .. ans4Click
  void getAnsJSON();
  void nextClick();
  void runScore();

  // Tutorial.
  void gameStep2_on();
  void firstAnsClick();

  // End screen and hat award.
  void award_hat_noticeShow();
  void notice_bgHide();
  void okClick();
  void restartClick();

  // Award screen.
  void awardClose();

  // Dialogs.
  void removeCloud();
  void exitGame();

  // ---- Services for the screens and panels -------------------------------------------------
  Platform& platform() { return platform_; }
  Stage& stage() { return stage_; }
  Store& store();
  ElementPtr el(const std::string& path) const { return stage_.find(path); }
  TextField* text(const std::string& path) const;
  Figure* figure(const std::string& path) const;
  void setVisible(const std::string& path, bool visible) const;
  void setText(const std::string& path, const std::string& value) const;
  /// Wires a press on path to op; wiring the same op again adds nothing.
  void wire(const std::string& path, const std::string& op, std::function<void()> fn);

  /// Shows character n's look on a figure: hat look when its flag test holds, else plain.
  void characterLook(const std::string& figurePath, int n);
  /// Shows or hides a cup by character n's flag test.
  void cupRule(Element* cup, int n);

  /// Pending one-shot delays of the current game (end delay, hat notice delay).
  DelayId endDelay = 0;
  DelayId hatNoticeDelay = 0;
  /// Live score counter timers (each stops itself when it meets its target).
  std::vector<std::unique_ptr<Timer>> scoreTimers;
  /// The award list's scroller, while the award list is on the display.
  std::shared_ptr<LtouchScroll> awardScroll;

  /// Every field, the platform state and the store, for the script driver and tests.
  nlohmann::json stateJson();

 private:
  void registerScreens();
  void onElementCreated(Element& e);
  void splashEntry();
  void startEntry();
  void charactorEntry();
  void gameEntry();
  void successEntry();
  void failureEntry();
  void endEntry();
  void awardEntry();
  void adStart();

  Platform& platform_;
  Stage& stage_;
  std::map<std::string, std::function<void()>> screens_;
};

}  // namespace pq
