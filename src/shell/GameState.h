#pragma once
/// GameState: the controller's game state, plain fields with their initial values, named as the
/// game's design names them. One field per entry of the state table, so this one struct has more
/// than thirty public members: splitting it would scatter one table over several types.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/Clock.h"
#include "engine/Container.h"
#include "platform/Platform.h"
#include "shell/QuestionBank.h"

namespace pq {

struct GameState {
  explicit GameState(Clock& clock) : q_timer(clock, 1000) {}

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
  /// The answer countdown's shared one-second timer: created here, started by the first countdown.
  Timer q_timer;
  /// Not a field of the state table: questions drawn since start-up. A countdown or a score counter
  /// keeps the number of its question and stops writing once a later one is drawn.
  std::uint64_t questionsDrawn = 0;
};

}  // namespace pq
