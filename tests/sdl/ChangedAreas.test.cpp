// Painting only where a frame changed: the window's pixels after each frame are exactly those of
// painting the whole frame, over the game's moving screens (friends bobbing, the answer card
// pulsing, the iris revealing a stretched picture, confetti falling, a friend cheering, the
// countdown ticking), and a frame that changed nothing paints nothing.
#ifdef PICQUIZ_HAVE_SDL
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/Game.h"
#include "engine/Stage.h"
#include "engine/StageView.h"
#include "platform/sdl/FontChain.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlRenderer.h"
#include "store/Store.h"

namespace pq {
namespace {

/// A window of pixels with its renderer (members go in reverse: the drawer first).
struct Window {
  Window(SdlPlatform& platform, FontChain& fonts, int w, int h)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface),
        renderer(SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer),
        drawer(renderer.get(), platform.drawContext(), fonts) {}
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface;
  std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer;
  SdlRenderer drawer;
};

// The design's own shape, a tall phone (bands at the bottom) and the phone on its side (two columns).
class SdlRendererChangedAreas : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(SdlRendererChangedAreas, PaintingWhatChangedLeavesThePixelsOfPaintingAll) {
  const auto [w, h] = GetParam();
  ASSERT_EQ(TTF_Init(), 0);
  {
    auto owned = std::make_unique<SdlPlatform>(PICQUIZ_DATA_DIR, std::make_unique<MemoryStoreService>());
    SdlPlatform& platform = *owned;
    GameOptions options;
    options.seed = 5;
    options.seeded = true;
    std::string error;
    auto game = Game::create(std::move(owned), options, &error);
    ASSERT_TRUE(game) << error;
    FontChain fonts;
    auto changed = std::make_unique<Window>(platform, fonts, w, h), whole = std::make_unique<Window>(platform, fonts, w, h);
    const SDL_Color bars{0, 0, 0, 255};
    int frame = 0, painted = 0, still = 0, compared = 0;
    auto frames = [&](int n) {
      for (int k = 0; k < n; ++k) {
        ++frame;
        platform.clock().advanceTo(std::int64_t(frame) * 1000 / 60);
        StageView view(game->stage());  // as the window arranges the screen shown now
        view.update(w, h);
        const bool any = changed->drawer.draw(game->stage(), view, bars);
        whole->drawer.repaintAll();
        whole->drawer.draw(game->stage(), view, bars);
        painted += any;
        if (!any) ++still;
        // A drawing not ready at its size has another size stand in, in either window as its
        // preparer's workers went: only frames that both drew as they are compare.
        if (!changed->drawer.complete() || !whole->drawer.complete()) continue;
        ++compared;
        const SDL_Surface* a = changed->surface.get();
        const SDL_Surface* b = whole->surface.get();
        int differ = 0;
        for (int y = 0; y < a->h; ++y)
          differ += std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                                static_cast<const char*>(b->pixels) + y * b->pitch, std::size_t(a->w) * 4) != 0;
        ASSERT_EQ(differ, 0) << "rows differing at frame " << frame << " on '" << game->stage().screen() << "'";
      }
    };
    auto tap = [&](const std::string& path) {
      ElementPtr e = game->stage().find(path);
      ASSERT_TRUE(e && e->onDisplay()) << path;
      game->stage().tap(e->stageX() + e->width / 2, e->stageY() + e->height / 2);
    };
    frames(90);  // the splash, then the start screen's friends bobbing
    ASSERT_EQ(game->stage().screen(), "start");
    tap("play_btn");
    frames(40);
    tap("nextPG_btn");
    frames(160);  // the tutorial question: its picture revealed, the card pulsing
    tap("gameStep1_mc.OK_btn");
    frames(10);
    tap("ans_btn");
    frames(60);  // the result: confetti, a cheering friend
    tap("next_btn");
    frames(150);  // the next question's reveal and countdown
    EXPECT_GT(painted, 300);
    EXPECT_GT(compared, 400) << "of " << frame;
    // Reduced motion: once the reveal is over nothing moves but the countdown.
    game->stage().reducedMotion = true;
    still = 0;
    frames(30);
    EXPECT_GE(still, 25) << "frames with nothing changed paint nothing";
  }
  TTF_Quit();
}

INSTANTIATE_TEST_SUITE_P(Sizes, SdlRendererChangedAreas,
                         ::testing::Values(std::pair{640, 960}, std::pair{412, 915}, std::pair{915, 412}));

}  // namespace
}  // namespace pq
#endif
