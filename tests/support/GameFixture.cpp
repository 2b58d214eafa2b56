/*
 * Drives a whole game for a test. launch() turns the arranged fields into a store service, a
 * headless platform and a game; after it, elements are found by path and worked with taps and
 * virtual time. The larger steps are built from the small ones: playGame() goes through
 * beginGame() and answer(), and answer() asks correctOption() which button to tap. launch() must
 * come first, because the taps and lookups reach through the pointers it sets.
 */
#include "support/GameFixture.h"

#include <nlohmann/json.hpp>

#include "corner/Corner.h"
#include "shell/QuestionBank.h"
#include "store/StoreFolders.h"
#include "store/SqliteStore.h"
#include "support/RecordingStore.h"
#include "support/StoreFiles.h"

namespace pq::test {

void GameFixture::launch() {
  auto stores = storeDir.empty()
                    ? std::make_unique<RecordingStoreService>()
                    : std::make_unique<RecordingStoreService>(
                          std::make_unique<SqliteStoreService>(storeDir, storeVfs, keys::storeRules()));
  // Taken before the service is moved into the platform: moving a unique_ptr leaves the object at
  // its address, so the plain pointer still reaches the log. The same holds for headless below.
  storeLog = &stores->log;
  Store& s = stores->open("saveDava");
  for (const auto& [k, v] : initialStore) s.write(k, v);
  if (!storeDir.empty() && !initialStore.empty()) {
    ASSERT_TRUE(s.flush());
  }
  auto p = std::make_unique<HeadlessPlatform>(dataRoot, std::move(stores));
  headless = p.get();
  if (playerFolders && !storeDir.empty()) {
    p->setFolders(std::make_unique<DiskStoreFolders>(storeDir, keys::storeRules(), p->stores(), storeVfs));
    p->exportTo(storeDir.string());
  }
  p->setPrefersReducedMotion(deviceAsksLessMotion);
  GameOptions o;
  o.seed = seed;
  o.seeded = true;
  o.arch = arch;
  std::string error;
  game = Game::create(std::move(p), o, &error);
  ASSERT_TRUE(game) << error;
}

std::optional<double> GameFixture::flushed(const std::string& key) {
  EXPECT_FALSE(storeDir.empty()) << "flushed() reads the store's files: set storeDir";
  // EXPECT does not end the function, and ASSERT cannot be used in one that returns a value, hence
  // the explicit return.
  if (storeDir.empty()) return std::nullopt;
  // Opened with an empty VFS name, not storeVfs, so faults a test injects there do not touch this
  // reading.
  SqliteStoreService other(storeDir, {}, keys::storeRules());
  return other.open("saveDava").read(key);
}

void GameFixture::launchToStart() {
  launch();
  wait(1000);
  ASSERT_EQ(tc().screen(), "start");
}

void GameFixture::beginGame(int character) {
  tap("play_btn");
  if (character) tap("chara0" + std::to_string(character) + "_btn");
  tap("nextPG_btn");
  ASSERT_EQ(tc().screen(), "game");
}

void GameFixture::tap(const std::string& path) {
  auto e = el(path);
  ASSERT_TRUE(e && e->onDisplay()) << path << " is not on the display";
  game->stage().tap(e->stageX() + e->width / 2, e->stageY() + e->height / 2);
}

bool GameFixture::shown(const std::string& path) {
  auto e = el(path);
  return e && e->shownOnStage();
}

std::string GameFixture::textOf(const std::string& path) {
  auto e = el(path);
  if (!e || e->kind() != ElementKind::Text) return "<no text field " + path + ">";
  return static_cast<TextField&>(*e).text;
}

std::string GameFixture::lookOf(const std::string& path) {
  auto e = el(path);
  if (!e || e->kind() != ElementKind::Figure) return "<no figure " + path + ">";
  return static_cast<Figure&>(*e).look();
}

void GameFixture::hold(const std::string& path, long long ms) {
  auto e = el(path);
  ASSERT_TRUE(e && e->onDisplay()) << path << " is not on the display";
  // The point is worked out before the press, so the release lands on the same spot even if the
  // element moves or goes during the wait.
  const double x = e->stageX() + e->width / 2, y = e->stageY() + e->height / 2;
  game->stage().pointerDown(x, y);
  wait(ms);
  game->stage().pointerUp(x, y);
}

void GameFixture::passGate() {
  ASSERT_EQ(tc().screen(), "start");
  tap("menu_btn");
  wait(700);
  tap("menu_mc.menu_corner_btn");
  hold("gate_mc.gate_hold_mc.gate_hold_btn", 2000);
  ASSERT_TRUE(game->parts().corner);
  const int n = game->parts().corner->gate().asked();
  ASSERT_GT(n, 10);
  // The digits go in from the left: 42 taps gate_key4_btn, then gate_key2_btn.
  for (char d : std::to_string(n)) tap(std::string("gate_mc.gate_pad_mc.gate_key") + d + "_btn");
  tap("gate_mc.gate_pad_mc.gate_keyok_btn");
  ASSERT_TRUE(game->parts().corner->isOpen());
}

int GameFixture::playGame(const std::vector<bool>& right) {
  beginGame(1);
  for (int k = 0; k < 10; ++k) {
    // Questions past the end of right count as wrong: {true, true} gives two right answers, then
    // eight wrong ones.
    answer(k < static_cast<int>(right.size()) && right[static_cast<std::size_t>(k)]);
    if (k < 9) tap("next_btn");
  }
  wait(2100);
  EXPECT_EQ(tc().screen(), "end");
  const int score = tc().score;
  wait(300);
  if (shown("award_hat_notice_mc")) tap("award_hat_notice_mc.award_notice_OK_btn");
  tap("home_btn");
  tap("endHint_mc.replay_yes_btn");
  EXPECT_EQ(tc().screen(), "start");
  return score;
}

int GameFixture::correctOption() {
  auto rec = tc().qa ? tc().qa->getAnswer(tc().getQu) : std::nullopt;
  if (!rec) return 0;
  auto j = nlohmann::json::parse(*rec, nullptr, false);
  std::string answer = j.value("answer", "");
  for (int n = 1; n <= 4; ++n)
    if (textOf("ans" + std::to_string(n) + "_text") == answer) return n;
  return 0;
}

void GameFixture::answer(bool correct) {
  if (shown("gameStep1_mc")) {
    wait(100);  // the OK button is wired once the panel reaches its second step
    tap("gameStep1_mc.OK_btn");
  }
  int right = correctOption();
  ASSERT_NE(right, 0);
  if (correct && shown("ans_btn")) {
    tap("ans_btn");
    return;
  }
  int pick = right;
  if (!correct) {
    // Takes the last option that reads differently from the right one: with right at 2 it picks 4,
    // with right at 4 it picks 3. Texts are compared rather than numbers, so a second option with
    // the right wording is not taken for a wrong answer.
    for (int n = 1; n <= 4; ++n) {
      if (textOf("ans" + std::to_string(n) + "_text") != textOf("ans" + std::to_string(right) + "_text")) pick = n;
    }
  }
  tap("ans" + std::to_string(pick) + "_btn");
}

}  // namespace pq::test
