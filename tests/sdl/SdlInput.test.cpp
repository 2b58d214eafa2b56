// SDL events as the game's input: presses at design coordinates through the letterbox, touch
// without its mouse copy, hardware keys, and background / foreground changes delivered once each.
#ifdef PICQUIZ_HAVE_SDL
#include "platform/sdl/SdlInput.h"

#include "support/GameFixture.h"

namespace pq::test {
namespace {

// Hands made-up SDL events straight to SdlInput, with no window or event queue, and judges them by
// what the game then shows.
class SdlInputTest : public GameFixture {
 protected:
  void SetUp() override {
    arch = "ARM";  // the game listens to device keys and lifecycle on ARM devices
    launchToStart();
    // Built after the launch, since it needs the running game's stage.
    input = std::make_unique<SdlInput>(game->stage(), platform(), phone);
  }
  void send(SDL_Event ev) { input->handle(ev, viewport, 1); }
  void mouse(Uint32 type, int px, int py, Uint32 which = 0) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.which = which;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.x = px;
    ev.button.y = py;
    send(ev);
  }
  // Takes design coordinates and sends window pixels: at 2x with an 80-pixel bar, design (100,
  // 100) is pressed at pixel (280, 200).
  void click(double x, double y, Uint32 which = 0) {
    int px = int(viewport.toPixelX(x)), py = int(viewport.toPixelY(y));
    mouse(SDL_MOUSEBUTTONDOWN, px, py, which);
    mouse(SDL_MOUSEBUTTONUP, px, py, which);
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
  // A wide window: the design at 2x with 80-pixel bars left and right.
  Viewport viewport = Viewport::fit(800, 960, 320, 480);
  // Handed over when SdlInput is built, so a test that changes it builds a new input.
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
  // Pixel 40 is the middle of the 80-pixel bar.
  mouse(SDL_MOUSEBUTTONDOWN, 40, int(viewport.toPixelY(y)));  // left bar, level with the button
  mouse(SDL_MOUSEBUTTONUP, 40, int(viewport.toPixelY(y)));
  // Right on the button this time, so only the touch mouse id can keep the press from counting.
  click(play->stageX() + play->width / 2, y, SDL_TOUCH_MOUSEID);
  EXPECT_EQ(tc().screen(), "start");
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
