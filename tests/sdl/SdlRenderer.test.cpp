// The square iris reveal: what part of a 320 x 232 picture shows at a moment, and the renderer
// drawing it into a software renderer.
#ifdef PICQUIZ_HAVE_SDL
#include "platform/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/FontChain.h"

namespace pq {
namespace {

TEST(Iris, GrowsFromTheTopCentreDownAndSideways) {
  struct Case {
    double progress, x, y, w, h;
  } cases[] = {
      {0, 160, 0, 0, 0},           // nothing yet
      {0.25, 102, 0, 116, 58},     // half side 58 = a quarter of the reach, 232
      {0.5, 44, 0, 232, 116},      // at 1 s of 2: the top centre shows, the lower corners do not
      {0.9, 0, 0, 320, 208.8},     // wider than the picture: clipped to it
  };
  for (const auto& c : cases) {
    auto r = irisAt(c.progress, 2, 320, 232);
    ASSERT_TRUE(r) << c.progress;
    EXPECT_NEAR(r->x, c.x, 1e-9) << c.progress;
    EXPECT_NEAR(r->y, c.y, 1e-9) << c.progress;
    EXPECT_NEAR(r->w, c.w, 1e-9) << c.progress;
    EXPECT_NEAR(r->h, c.h, 1e-9) << c.progress;
  }
  EXPECT_FALSE(irisAt(1, 2, 320, 232)) << "complete: no clip at all";
  EXPECT_FALSE(irisAt(1.5, 2, 320, 232));
}

TEST(Iris, OtherStartPointsReachTheirFarthestCornerAtTheEnd) {
  auto centre = irisAt(0.5, 5, 320, 232);  // the middle
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x, 80, 1e-9);
  EXPECT_NEAR(centre->w, 160, 1e-9);
  auto corner = irisAt(0.999, 9, 320, 232);  // bottom right
  ASSERT_TRUE(corner);
  EXPECT_NEAR(corner->x, 0.32, 1e-6);
}

// The question's holder sits at the stage origin and its picture 32 units lower: the iris grows from
// the picture's own top centre, not from the holder's.
TEST(SdlRendererIris, GrowsFromThePicturesTopCentreInsideItsHolder) {
  namespace fs = std::filesystem;
  fs::path folder = fs::path(PICQUIZ_DATA_DIR) / "examBase" / "Tavimo";
  std::string pic;
  if (fs::is_directory(folder))
    for (const auto& f : fs::directory_iterator(folder))
      if (f.path().extension() == ".jpg") {
        pic = "examBase/Tavimo/" + f.path().filename().string();
        break;
      }
  if (pic.empty()) GTEST_SKIP() << "no question pictures were built";

  std::string error;
  auto layout = Layout::parse(R"({"design": {"width": 320, "height": 480}, "frameRate": 30, "background": "#000000",
                                  "screens": ["game"], "elements": []})",
                              &error);
  ASSERT_TRUE(layout) << error;
  SdlPlatform platform(PICQUIZ_DATA_DIR, std::make_unique<MemoryStoreService>());
  Stage stage(std::move(*layout), platform.clock());
  auto holder = std::make_shared<Container>();
  auto picture = std::make_shared<Bitmap>();
  picture->source = pic;
  picture->y = 32;
  picture->width = 320;
  picture->height = 232;
  holder->addChild(picture);
  stage.root().addChild(holder);
  platform.startReveal(*holder, 2000, 2);
  platform.clock().advance(1000);  // half way: a square of half side 116 under (160, 32)

  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, 320, 480, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
  ASSERT_TRUE(surface);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  ASSERT_TRUE(renderer);
  {
    FontChain fonts;
    SdlRenderer drawer(renderer, platform, fonts);
    drawer.draw(stage, Viewport::fit(320, 480, 320, 480), SDL_Color{0, 0, 0, 255});
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyRenderer(renderer);
  auto white = [&](int x, int y) {
    Uint32 v = static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
    return (v & 0xFFFFFF) == 0xFFFFFF;  // the design area's ground where nothing is drawn
  };
  EXPECT_FALSE(white(160, 40)) << "the top centre shows";
  EXPECT_FALSE(white(160, 145)) << "down to 32 + 116";
  EXPECT_TRUE(white(160, 152)) << "not below the square";
  EXPECT_FALSE(white(46, 40));
  EXPECT_TRUE(white(40, 40)) << "not beside it";
  EXPECT_TRUE(white(10, 255));
  EXPECT_TRUE(white(310, 255));
}

}  // namespace
}  // namespace pq
#endif
