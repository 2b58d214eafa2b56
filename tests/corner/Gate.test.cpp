// The gate before the grown-ups' corner: a press held for two seconds, then a number in words typed
// on a pad. Nothing shorter opens the pad; a wrong number closes the gate quietly; only the menu of
// the start screen leads to it.
#include <gtest/gtest.h>

#include <set>

#include "corner/Corner.h"
#include "corner/NumberWords.h"
#include "support/GameFixture.h"

namespace pq::test {
namespace {

class GateTest : public GameFixture {
 protected:
  void openGate() {
    tap("menu_btn");
    wait(700);
    tap("menu_mc.menu_corner_btn");
    ASSERT_TRUE(shown("gate_mc"));
    EXPECT_FALSE(shown("menu_mc")) << "the gate takes the menu's place";
  }
  Gate& gate() { return game->parts().corner->gate(); }
  void typeNumber(int n) {
    for (char d : std::to_string(n)) tap(std::string("gate_mc.gate_pad_mc.gate_key") + d + "_btn");
  }
  bool cornerOpen() { return game->parts().corner && game->parts().corner->isOpen(); }
};

TEST(NumberWords, SaysNumbersAsAGrownUpReadsThem) {
  const std::pair<int, const char*> cases[] = {{0, "zero"},    {7, "seven"},       {11, "eleven"},
                                               {19, "nineteen"}, {20, "twenty"},   {21, "twenty-one"},
                                               {42, "forty-two"}, {70, "seventy"}, {99, "ninety-nine"},
                                               {100, "100"},   {-3, "-3"}};
  for (const auto& [n, words] : cases) EXPECT_EQ(numberWords(n), words) << n;
}

TEST_F(GateTest, OnlyAPressHeldTwoSecondsOpensThePad) {
  launchToStart();
  openGate();
  const std::string press = "gate_mc.gate_hold_mc.gate_hold_btn";
  tap(press);
  hold(press, 1990);
  EXPECT_FALSE(shown("gate_mc.gate_pad_mc"));
  EXPECT_EQ(textOf(press + ".label_text"), "Hold");
  // A finger that slides off before the two seconds are up starts again.
  auto button = el(press);
  game->stage().pointerDown(button->stageX() + 10, button->stageY() + 10);
  EXPECT_EQ(textOf(press + ".label_text"), "Keep holding");
  wait(1500);
  game->stage().pointerMove(5, 5);
  wait(1000);
  game->stage().pointerUp(5, 5);
  EXPECT_FALSE(shown("gate_mc.gate_pad_mc"));
  EXPECT_EQ(gate().asked(), 0);
  hold(press, 2000);
  EXPECT_TRUE(shown("gate_mc.gate_pad_mc"));
  EXPECT_FALSE(shown("gate_mc.gate_hold_mc"));
  EXPECT_EQ(textOf("gate_mc.gate_pad_mc.gate_task_text"), "Type the number " + numberWords(gate().asked()));
}

TEST_F(GateTest, AWrongNumberClosesTheGateQuietlyAndTheRightOneOpensTheCorner) {
  launchToStart();
  openGate();
  hold("gate_mc.gate_hold_mc.gate_hold_btn", 2000);
  const int asked = gate().asked();
  typeNumber(asked == 99 ? 98 : asked + 1);
  EXPECT_EQ(textOf("gate_mc.gate_pad_mc.gate_typed_text"), std::to_string(asked == 99 ? 98 : asked + 1));
  tap("gate_mc.gate_pad_mc.gate_keyok_btn");
  EXPECT_FALSE(el("gate_mc")) << "the gate stayed";
  EXPECT_FALSE(cornerOpen());
  EXPECT_EQ(tc().screen(), "start");
  // Again: a new number, typed with a slip and its correction, and a third digit that does not go in.
  openGate();
  hold("gate_mc.gate_hold_mc.gate_hold_btn", 2000);
  const int next = gate().asked();
  tap("gate_mc.gate_pad_mc.gate_key0_btn");
  tap("gate_mc.gate_pad_mc.gate_keydel_btn");
  typeNumber(next);
  tap("gate_mc.gate_pad_mc.gate_key5_btn");
  EXPECT_EQ(textOf("gate_mc.gate_pad_mc.gate_typed_text"), std::to_string(next));
  tap("gate_mc.gate_pad_mc.gate_keyok_btn");
  EXPECT_FALSE(el("gate_mc"));
  EXPECT_TRUE(cornerOpen());
  EXPECT_TRUE(shown("corner_mc.home_mc"));
}

// The number comes from the moment the press was held long enough (not from the game's draws, so
// opening the gate changes no question): a few milliseconds later, another number.
TEST_F(GateTest, TheNumberIsNeverARoundTenAndHasTwoDigits) {
  std::set<int> seen;
  launchToStart();
  const auto draws = [this] { return platform().random(); };
  for (int s = 1; s <= 40; ++s) {
    launchToStart();
    wait(s * 37);
    openGate();
    hold("gate_mc.gate_hold_mc.gate_hold_btn", 2000);
    const int n = gate().asked();
    EXPECT_GE(n, 11);
    EXPECT_LE(n, 99);
    EXPECT_NE(n % 10, 0);
    seen.insert(n);
  }
  EXPECT_GT(seen.size(), 20u) << "the number hardly changes";
  // The game's random stream is where it would be without the gate.
  launchToStart();
  const double without = draws();
  launchToStart();
  openGate();
  hold("gate_mc.gate_hold_mc.gate_hold_btn", 2000);
  EXPECT_EQ(draws(), without);
}

TEST_F(GateTest, ItsCrossAndThePhonesBackKeyCloseIt) {
  arch = "ARM";
  launchToStart();
  openGate();
  tap("gate_mc.gate_close_btn");
  EXPECT_FALSE(el("gate_mc"));
  openGate();
  platform().deliverKey(Key::Back);
  EXPECT_FALSE(el("gate_mc"));
  EXPECT_FALSE(shown("exit_mc")) << "the back key went past the gate";
  // Without the gate, the back key asks to quit as ever.
  platform().deliverKey(Key::Back);
  EXPECT_TRUE(shown("exit_mc"));
}

TEST_F(GateTest, TheCornerTakesTheBackKeyPageByPage) {
  arch = "ARM";
  launchToStart();
  passGate();
  tap("corner_mc.home_mc.settings_btn");
  platform().deliverKey(Key::Back);
  EXPECT_EQ(game->parts().corner->page(), Corner::Page::Home);
  platform().deliverKey(Key::Back);
  EXPECT_FALSE(cornerOpen());
  EXPECT_EQ(tc().screen(), "start");
  EXPECT_FALSE(shown("exit_mc"));
}

TEST_F(GateTest, NoOtherScreenLeadsToIt) {
  launchToStart();
  const std::vector<std::function<void()>> away = {
      [this] { tap("play_btn"); },
      [this] { beginGame(1); },
      [this] { tap("award_btn"); },
  };
  for (const auto& go : away) {
    launchToStart();
    go();
    tap("menu_btn");
    wait(700);
    EXPECT_FALSE(shown("menu_mc.menu_corner_btn")) << tc().screen();
    // Even pressed where it would be, it does nothing there.
    auto button = el("menu_mc.menu_corner_btn");
    ASSERT_TRUE(button);
    button->visible = true;
    tap("menu_mc.menu_corner_btn");
    EXPECT_FALSE(el("gate_mc")) << tc().screen();
  }
}

}  // namespace
}  // namespace pq::test
