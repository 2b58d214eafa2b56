// SDL events as the game's input: presses at the design point drawn under them (through the
// letterbox, in a tall window's thumb band, in a wide window's columns, on a dialog; nothing in a
// gap), touch without its mouse copy, hardware keys, and background / foreground changes
// delivered once each.
#ifdef PICQUIZ_HAVE_SDL
#include "platform/sdl/SdlInput.h"

#include "engine/Arrangement.h"

#include "support/GameFixture.h"

namespace pq::test {
namespace {

class SdlInputTest : public GameFixture {
 protected:
  void SetUp() override {
    arch = "ARM";  // the game listens to device keys and lifecycle on ARM devices
    launchToStart();
    input = std::make_unique<SdlInput>(game->stage(), platform(), phone);
    view = std::make_unique<StageView>(game->stage());
    resize(800, 960);
  }
  // A window of w x h pixels (points at 1x).
  void resize(int w, int h) {
    width = w;
    height = h;
  }
  const StageView& arranged() {
    view->update(width, height);
    return *view;
  }
  void send(SDL_Event ev) { input->handle(ev, arranged(), 1); }
  void mouse(Uint32 type, int px, int py, Uint32 which = 0) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.which = which;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.x = px;
    ev.button.y = py;
    send(ev);
  }
  /// A click at the pixel where design point (x, y) is drawn (in its band).
  void click(double x, double y, Uint32 which = 0) {
    const ViewTransform& t = arranged().arrangement().bandAt(y).transform;
    int px = int(t.toScreenX(x)), py = int(t.toScreenY(y));
    mouse(SDL_MOUSEBUTTONDOWN, px, py, which);
    mouse(SDL_MOUSEBUTTONUP, px, py, which);
  }
  /// A click at the pixel where an element's centre is drawn.
  void clickOn(const std::string& path) {
    ViewPoint at = arranged().centreOnScreen(*el(path));
    mouse(SDL_MOUSEBUTTONDOWN, int(at.x), int(at.y));
    mouse(SDL_MOUSEBUTTONUP, int(at.x), int(at.y));
  }
  void window(SDL_WindowEventID id) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = Uint8(id);
    send(ev);
  }
  void key(SDL_Keycode code) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = code;
    send(ev);
  }
  // By default a wide window: the design at 2x with 80-pixel bars left and right.
  int width = 0, height = 0;
  std::unique_ptr<StageView> view;
  bool phone = false;
  std::unique_ptr<SdlInput> input;
};

TEST_F(SdlInputTest, AMouseClickPressesTheElementUnderItThroughTheLetterbox) {
  auto play = el("play_btn");
  click(play->stageX() + play->width / 2, play->stageY() + play->height / 2);
  EXPECT_EQ(tc().screen(), "charactor");
}

TEST_F(SdlInputTest, AClickOnTheBarOrATouchsMouseCopyPressesNothing) {
  auto play = el("play_btn");
  double y = play->stageY() + play->height / 2;
  int py = int(arranged().arrangement().bandAt(y).transform.toScreenY(y));
  mouse(SDL_MOUSEBUTTONDOWN, 40, py);  // left bar, level with the button
  mouse(SDL_MOUSEBUTTONUP, 40, py);
  click(play->stageX() + play->width / 2, y, SDL_TOUCH_MOUSEID);
  EXPECT_EQ(tc().screen(), "start");
}

TEST_F(SdlInputTest, ALandscapeWindowPressesTheButtonWhereItsColumnDrawsIt) {
  resize(915, 412);
  ASSERT_EQ(arranged().arrangement().kind(), Arrangement::Kind::Columns);
  // Where the design, shrunk whole to the window's height, would have the button: in the left
  // column, which draws the friends there.
  auto play = el("play_btn");
  double s = 412.0 / 480, x = (915 - 320 * s) / 2;
  mouse(SDL_MOUSEBUTTONDOWN, int(x + (play->stageX() + play->width / 2) * s), int((play->stageY() + play->height / 2) * s));
  mouse(SDL_MOUSEBUTTONUP, int(x + (play->stageX() + play->width / 2) * s), int((play->stageY() + play->height / 2) * s));
  EXPECT_EQ(tc().screen(), "start");
  clickOn("play_btn");
  EXPECT_EQ(tc().screen(), "charactor");
}

TEST_F(SdlInputTest, ATallWindowsGapTakesNoPressAndAFingerLiftedThereClicksNothing) {
  resize(412, 915);
  const Arrangement& a = arranged().arrangement();
  ASSERT_EQ(a.kind(), Arrangement::Kind::Tall);
  const PlacedBand& top = a.bandAt(0);
  const PlacedBand& thumb = a.bandAt(479);
  ASSERT_GT(thumb.drawn.y, top.drawn.y + top.drawn.h + 100) << "a gap between the bands";
  int gapY = int((top.drawn.y + top.drawn.h + thumb.drawn.y) / 2);
  ViewPoint play = arranged().centreOnScreen(*el("play_btn"));
  EXPECT_GT(play.y, thumb.drawn.y) << "the play button is in the thumb band";
  mouse(SDL_MOUSEBUTTONDOWN, int(play.x), int(play.y));
  mouse(SDL_MOUSEBUTTONUP, int(play.x), gapY);  // slid off into the gap
  EXPECT_EQ(tc().screen(), "start");
  mouse(SDL_MOUSEBUTTONDOWN, int(play.x), gapY);
  mouse(SDL_MOUSEBUTTONUP, int(play.x), gapY);
  EXPECT_EQ(tc().screen(), "start");
  clickOn("play_btn");
  EXPECT_EQ(tc().screen(), "charactor");
}

TEST_F(SdlInputTest, AnOpenDialogTakesThePressWhereItIsDrawn) {
  for (auto [w, h] : {std::pair{915, 412}, std::pair{412, 915}}) {
    resize(w, h);
    key(SDLK_AC_BACK);
    ASSERT_TRUE(shown("exit_mc"));
    wait(100);  // the dialog wires its buttons at its second step
    clickOn("exit_mc.exit_no_btn");
    EXPECT_FALSE(shown("exit_mc")) << w << "x" << h;
  }
}

TEST_F(SdlInputTest, KeysMapToBackMenuAndSearchAndTheirDesktopStandInsOnlyWithPhone) {
  key(SDLK_ESCAPE);
  EXPECT_FALSE(shown("exit_mc")) << "Escape is not back without --phone";
  key(SDLK_AC_BACK);
  EXPECT_TRUE(shown("exit_mc"));
  EXPECT_FALSE(input->quitRequested()) << "the game keeps the back key";
  // Hidden again by hand, so that the last check can pass only if Escape itself brings it back.
  el("exit_mc")->visible = false;
  phone = true;
  input = std::make_unique<SdlInput>(game->stage(), platform(), phone);
  key(SDLK_ESCAPE);
  EXPECT_TRUE(shown("exit_mc"));
}

TEST_F(SdlInputTest, BackgroundAndForegroundAreDeliveredOncePerChange) {
  int activations = 0, deactivations = 0;
  platform().activated().add({this, "count"}, [&] { ++activations; });
  platform().deactivated().add({this, "count"}, [&] { ++deactivations; });
  // Two reports of being active in a row count as one activation.
  input->setActive(true);
  window(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(activations, 1);
  // Losing focus, minimizing and the app's own background event all tell of the same change, so
  // they make one deactivation between them, and the game's time pauses.
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  window(SDL_WINDOWEVENT_MINIMIZED);
  SDL_Event bg{};
  bg.type = SDL_APP_WILLENTERBACKGROUND;
  send(bg);
  EXPECT_EQ(deactivations, 1);
  EXPECT_TRUE(tc().timePause);
  // Again two reports for one change: the count goes from 1 to 2, not 3, and the pause ends.
  window(SDL_WINDOWEVENT_RESTORED);
  window(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(activations, 2);
  EXPECT_FALSE(tc().timePause);
}

// Closing only raises a request that the caller reads through quitRequested(); the first check
// makes sure it was not already set.
TEST_F(SdlInputTest, ClosingTheWindowAsksToQuit) {
  EXPECT_FALSE(input->quitRequested());
  window(SDL_WINDOWEVENT_CLOSE);
  EXPECT_TRUE(input->quitRequested());
}

}  // namespace
}  // namespace pq::test
#endif
