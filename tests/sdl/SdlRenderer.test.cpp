// The square iris reveal: what part of a 320 x 232 picture shows at a moment, and the renderer
// drawing it into a software renderer.
#ifdef PICQUIZ_HAVE_SDL
#include "platform/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/Arrangement.h"
#include "engine/Bitmap.h"
#include "engine/Stage.h"
#include "engine/StageView.h"
#include "engine/TextField.h"
#include "platform/sdl/FontChain.h"
#include "platform/sdl/SdlPlatform.h"
#include "support/TempDir.h"

namespace pq {
namespace {

/// The stage as a window of w x h pixels shows it.
StageView viewOf(const Stage& stage, int w, int h) {
  StageView view(stage);
  view.update(w, h);
  return view;
}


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

/// A question picture of the built data, by its path under the installed files; empty when none.
std::string firstPicture() {
  namespace fs = std::filesystem;
  fs::path folder = fs::path(PICQUIZ_DATA_DIR) / "examBase" / "Tavimo";
  if (fs::is_directory(folder))
    for (const auto& f : fs::directory_iterator(folder))
      if (f.path().extension() == ".jpg") return "examBase/Tavimo/" + f.path().filename().string();
  return {};
}

// The question's holder sits at the stage origin and its picture 32 units lower: the iris grows from
// the picture's own top centre, not from the holder's.
TEST(SdlRendererIris, GrowsFromThePicturesTopCentreInsideItsHolder) {
  std::string pic = firstPicture();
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
    SdlRenderer drawer(renderer, platform.drawContext(), fonts);
    drawer.draw(stage, viewOf(stage, 320, 480), SDL_Color{0, 0, 0, 255});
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

// The renderer's textures: a picture's goes with the picture, a text's soon after it is no
// longer drawn, and dragging the window through many sizes stays within the byte budget.
class SdlRendererTextures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0); }
  static void TearDownTestSuite() { TTF_Quit(); }
  void SetUp() override {
    std::string error;
    auto layout = Layout::parse(R"({"design": {"width": 320, "height": 480}, "frameRate": 30, "background": "#000000",
      "screens": ["game"], "elements": [
        {"name": "bg", "kind": "shape", "x": 0, "y": 0, "w": 320, "h": 480, "art": "art/bg_game.svg", "screens": ["game"]},
        {"name": "ok", "kind": "button", "x": 70, "y": 300, "w": 180, "h": 90, "art": "art/OK_btn.svg", "screens": ["game"]},
        {"name": "score", "kind": "text", "x": 10, "y": 10, "w": 100, "h": 30, "text": "0", "screens": ["game"]}]})",
                                &error);
    ASSERT_TRUE(layout) << error;
    stage = std::make_unique<Stage>(std::move(*layout), platform.clock());
    stage->enterScreen("game");
    target.reset(SDL_CreateRGBSurfaceWithFormat(0, 1000, 1500, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(target);
    renderer = SDL_CreateSoftwareRenderer(target.get());
    ASSERT_TRUE(renderer);
    drawer = std::make_unique<SdlRenderer>(renderer, platform.drawContext(), fonts);
  }
  void TearDown() override {
    drawer.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
  }
  void draw(int w = 320, int h = 480) { drawer->draw(*stage, viewOf(*stage, w, h), SDL_Color{0, 0, 0, 255}); }

  SdlPlatform platform{PICQUIZ_DATA_DIR, std::make_unique<MemoryStoreService>()};
  FontChain fonts;
  std::unique_ptr<Stage> stage;
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> target{nullptr, SDL_FreeSurface};
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlRenderer> drawer;
};

TEST_F(SdlRendererTextures, APicturesTextureGoesWhenThePictureLeavesTheDisplay) {
  std::string pic = firstPicture();
  if (pic.empty()) GTEST_SKIP() << "no question pictures were built";
  draw();
  const std::size_t before = drawer->textureBytes(), count = drawer->textureCount();
  std::size_t picture = 0;
  for (int question = 0; question < 4; ++question) {
    auto holder = std::make_shared<Container>();
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->source = pic;
    bitmap->width = 320;
    bitmap->height = 232;
    holder->addChild(bitmap);
    stage->root().addChild(holder);
    draw();
    // One texture for the picture on the display: the one the last picture left, from the second on.
    EXPECT_EQ(drawer->textureCount(), count + 1) << "question " << question;
    if (question == 0) picture = drawer->textureBytes() - before;
    EXPECT_GT(picture, 0u);
    EXPECT_EQ(drawer->textureBytes(), before + picture) << "question " << question;
    // The next question drops this one's holder, the picture still held here by the game.
    stage->root().removeChild(*holder);
    draw();
    // Kept aside for the next picture, and no more: the pictures of a game do not pile up.
    EXPECT_EQ(drawer->textureCount(), count + 1) << "question " << question;
    EXPECT_EQ(drawer->textureBytes(), before + picture) << "question " << question;
  }
}

TEST_F(SdlRendererTextures, ATextNoLongerDrawnLetsItsTextureGo) {
  auto score = stage->get<TextField>("score");
  ASSERT_TRUE(score);
  draw();
  const std::size_t count = drawer->textureCount();
  // A score counting up: a new text every frame, for ten seconds of frames.
  for (int n = 1; n <= 600; ++n) {
    score->text = std::to_string(n * 10);
    draw();
    EXPECT_LE(drawer->textureCount(), count + 121) << "frame " << n;
  }
  score->visible = false;
  for (int n = 0; n < 130; ++n) draw();
  EXPECT_EQ(drawer->textureCount(), count - 1) << "the hidden score's last text has gone too";
}

TEST_F(SdlRendererTextures, ManySizesStayWithinTheBudget) {
  // A hand dragging the window's corner: every size draws every drawing anew, settled.
  for (int k = 0; k < 60; ++k) {
    int w = 320 + 11 * k, h = 480 + 16 * k;
    drawer->drawSettled(*stage, viewOf(*stage, w, h), SDL_Color{0, 0, 0, 255});
    Viewport vp = Viewport::fit(w, h, 320, 480);
    const std::size_t budget = std::clamp(std::size_t(3.5 * vp.areaW() * vp.areaH() * 4), std::size_t(8) << 20,
                                          std::size_t(96) << 20);
    ASSERT_LE(drawer->textureBytes(), budget) << w << " x " << h;
  }
  // What the last size draws is all there, at that size.
  EXPECT_GE(drawer->textureBytes(), std::size_t(320 + 11 * 59) * (480 + 16 * 59) * 4);
}

// A test stage drawn into a software window: scenery whose canvas reaches past the design, a
// block that bobs 10 units up and down once a second, and one that leans 20 degrees to each side.
class SdlRendererMotion : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    fs::create_directories(dir_.path() / "assets" / "art");
    auto write = [&](const char* name, const std::string& text) { std::ofstream(dir_.path() / "assets" / "art" / name) << text; };
    write("scene.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="520" height="800" viewBox="-100 0 520 800">)"
                       R"(<rect x="-100" width="520" height="800" fill="#0000ff"/></svg>)");
    write("block.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">)"
                       R"(<rect width="20" height="20" fill="#ff0000"/></svg>)");
    // Red with a green heart: a drawing of its own, not a plain colour held as one pixel.
    write("leaner.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">)"
                        R"(<rect width="40" height="40" fill="#ff0000"/><rect x="16" y="16" width="8" height="8" fill="#00ff00"/></svg>)");
    std::string error;
    auto layout = Layout::parse(R"({"design": {"width": 320, "height": 480}, "background": "#000000", "screens": ["s"],
      "elements": [{"name": "scene", "screens": ["s"], "w": 320, "h": 480, "art": "art/scene.svg", "bleed": true},
                   {"name": "block", "screens": ["s"], "x": 100, "y": 100, "w": 20, "h": 20, "art": "art/block.svg",
                    "motion": {"kind": "bob", "period": 1000, "amount": 10}},
                   {"name": "leaner", "screens": ["s"], "x": 200, "y": 200, "w": 40, "h": 40, "art": "art/leaner.svg",
                    "motion": {"kind": "wiggle", "period": 1000, "amount": 20}}]})",
                                &error);
    ASSERT_TRUE(layout) << error;
    platform_ = std::make_unique<SdlPlatform>(dir_.path().string(), std::make_unique<MemoryStoreService>());
    stage_ = std::make_unique<Stage>(std::move(*layout), platform_->clock());
    stage_->enterScreen("s");
  }
  /// Draws the stage now into a w x h window; the colour of a window pixel as 0xRRGGBB.
  std::function<Uint32(int, int)> draw(int w = 320, int h = 480) {
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface_.get());
    {
      FontChain fonts;
      SdlRenderer drawer(renderer, platform_->drawContext(), fonts);
      drawer.draw(*stage_, viewOf(*stage_, w, h), SDL_Color{0, 0, 0, 255});
      SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    SDL_Surface* s = surface_.get();
    return [s](int x, int y) { return static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x] & 0xFFFFFF; };
  }
  test::TempDir dir_;
  std::unique_ptr<SdlPlatform> platform_;
  std::unique_ptr<Stage> stage_;
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_{nullptr, SDL_FreeSurface};
};

TEST_F(SdlRendererMotion, SceneryFillsTheWindowPastTheDesignAreaWithoutBars) {
  auto wide = draw(400, 480);  // the design at 1x with 40 pixels to each side
  for (auto [x, y] : {std::pair{2, 10}, std::pair{397, 400}, std::pair{200, 240}, std::pair{39, 479}})
    EXPECT_EQ(wide(x, y), 0x0000ffu) << x << "," << y;
  auto tall = draw(320, 800);  // and with 320 pixels below
  for (auto [x, y] : {std::pair{2, 490}, std::pair{160, 640}, std::pair{317, 799}}) EXPECT_EQ(tall(x, y), 0x0000ffu) << x << "," << y;
}

TEST_F(SdlRendererMotion, AMotionMovesTheDrawingAndReducedMotionKeepsItAtRest) {
  const int x = 110;  // the block's middle
  auto rest = draw();
  EXPECT_EQ(rest(x, 95), 0x0000ffu);
  EXPECT_EQ(rest(x, 105), 0xff0000u) << "at its birth the bob is at rest";
  EXPECT_EQ(rest(x, 115), 0xff0000u);
  platform_->clock().advance(500);  // half a loop: 10 units up
  auto up = draw();
  EXPECT_EQ(up(x, 92), 0xff0000u);
  EXPECT_EQ(up(x, 115), 0x0000ffu);
  EXPECT_EQ(stage_->find("block")->y, 100) << "where it lies (and is pressed) does not move";
  stage_->reducedMotion = true;
  auto still = draw();
  EXPECT_EQ(still(x, 92), 0x0000ffu);
  EXPECT_EQ(still(x, 115), 0xff0000u);
}

TEST_F(SdlRendererMotion, ATurnedDrawingIsSampledSmoothly) {
  // Pixels around the leaning block that are none of its red and green nor the scenery's blue:
  // blends along a smooth outline. Sampling the nearest pixel leaves none, only a ragged edge.
  auto blended = [](const std::function<Uint32(int, int)>& px) {
    int n = 0;
    for (int y = 185; y < 255; ++y)
      for (int x = 185; x < 255; ++x) {
        Uint32 c = px(x, y);
        n += c != 0xff0000u && c != 0x00ff00u && c != 0x0000ffu;
      }
    return n;
  };
  EXPECT_EQ(blended(draw()), 0) << "upright, its edges lie on the pixel grid";
  platform_->clock().advance(250);  // leaning 20 degrees
  EXPECT_GT(blended(draw()), 20);
}

// A screen of two bands in a wide window, with a dialog open over it: each band's drawings land
// where the arrangement puts that band, the scenery fills both columns, and the dialog's dimming
// covers the whole window although the board's fit leaves the design's top in view.
TEST(SdlRendererArranged, BandsLandWhereArrangedAndADimmingCoversTheWindow) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  fs::create_directories(dir.path() / "assets" / "art");
  auto write = [&](const char* name, const std::string& text) { std::ofstream(dir.path() / "assets" / "art" / name) << text; };
  auto square = [](const char* colour) {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20"><rect width="20" height="20" fill=")") +
           colour + R"("/></svg>)";
  };
  write("scene.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="1440" viewBox="-480 0 1280 1440">)"
                     R"(<rect x="-480" width="1280" height="1440" fill="#0000ff"/></svg>)");
  write("dim.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="1440" viewBox="-480 0 1280 1440">)"
                   R"(<rect x="-480" width="1280" height="1440" fill="#000000" opacity="0.5"/></svg>)");
  write("red.svg", square("#ff0000"));
  write("green.svg", square("#00ff00"));
  write("board.svg", square("#ffffff"));
  std::string error;
  auto layout = Layout::parse(R"({"design": {"width": 320, "height": 480}, "background": "#000000", "screens": ["s"],
    "arrangement": {"s": [{"name": "top", "y": 0, "h": 266}, {"name": "low", "y": 266, "h": 214, "tall": "bottom", "wide": "right"}]},
    "elements": [{"name": "scene", "screens": ["s"], "w": 320, "h": 480, "art": "art/scene.svg", "bleed": true},
                 {"name": "red", "screens": ["s"], "x": 100, "y": 100, "w": 20, "h": 20, "art": "art/red.svg"},
                 {"name": "green", "screens": ["s"], "x": 100, "y": 300, "w": 20, "h": 20, "art": "art/green.svg"},
                 {"name": "dialog", "kind": "figure", "screens": ["s"], "w": 320, "h": 480, "visible": false,
                  "overlay": {"x": 40, "y": 96, "w": 240, "h": 166},
                  "children": [{"name": "dim", "w": 320, "h": 480, "art": "art/dim.svg", "bleed": true},
                               {"name": "board", "x": 40, "y": 96, "w": 240, "h": 166, "art": "art/board.svg"}]}]})",
                              &error);
  ASSERT_TRUE(layout) << error;
  SdlPlatform platform(dir.path().string(), std::make_unique<MemoryStoreService>());
  Stage stage(std::move(*layout), platform.clock());
  stage.enterScreen("s");
  FontChain fonts;
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> window(
      SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
  auto draw = [&] {
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(window.get());
    {
      SdlRenderer drawer(renderer, platform.drawContext(), fonts);
      drawer.draw(stage, viewOf(stage, 1280, 720), SDL_Color{0, 0, 0, 255});
      SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
  };
  auto px = [&](double x, double y) {
    return static_cast<const Uint32*>(window->pixels)[int(y) * window->pitch / 4 + int(x)] & 0xFFFFFF;
  };
  draw();
  Arrangement a = Arrangement::arrange(stage.layout(), "s", 1280, 720);
  ASSERT_EQ(a.kind(), Arrangement::Kind::Columns);
  const ViewTransform& top = a.bandAt(110).transform;
  const ViewTransform& low = a.bandAt(310).transform;
  EXPECT_EQ(px(top.toScreenX(110), top.toScreenY(110)), 0xff0000u) << "the top band's block, in the left column";
  EXPECT_EQ(px(low.toScreenX(110), low.toScreenY(310)), 0x00ff00u) << "the low band's block, in the right column";
  for (auto [x, y] : {std::pair{2, 2}, std::pair{1277, 2}, std::pair{2, 717}, std::pair{1277, 717}, std::pair{1000, 600}})
    EXPECT_EQ(px(x, y), 0x0000ffu) << "scenery at " << x << "," << y;
  stage.find("dialog")->visible = true;
  draw();
  ViewTransform board = a.overlay(*stage.layout().find("dialog"));
  ASSERT_GT(board.toScreenY(0), 10) << "the design's top row, fitted as the board is, lies below the window's top";
  for (auto [x, y] : {std::pair{2, 2}, std::pair{1277, 2}, std::pair{2, 717}, std::pair{1277, 717}, std::pair{640, 4}})
    EXPECT_EQ(px(x, y), 0x000080u) << "half-dimmed blue at " << x << "," << y << ": " << std::hex << px(x, y);
  EXPECT_EQ(px(board.toScreenX(160), board.toScreenY(179)), 0xffffffu) << "the board at its centre";
}

// The scenery is one picture behind the whole window, whatever the bands' places: every pixel of
// it shows the scenery's point that the arrangement's scenery gives there, on both sides of the
// columns' split and across the gap above a tall window's thumb band, where each band drawing its
// own rows would show other rows. A thumb band with a scenery of its own lies on its own rows on a
// tall window, the gap above it on the rows below the design.
/// A scenery of stripes 40 rows high, red and blue, down its whole canvas, in dir's art.
void writeStripedScenery(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir / "assets" / "art");
  std::string stripes;
  for (int y = 0; y < 1440; y += 80) stripes += "<rect x=\"-480\" y=\"" + std::to_string(y) + "\" width=\"1280\" height=\"40\" fill=\"#ff0000\"/>";
  std::ofstream(dir / "assets" / "art" / "scene.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="1440" viewBox="-480 0 1280 1440">)"
      << R"(<rect x="-480" width="1280" height="1440" fill="#0000ff"/>)" << stripes << "</svg>";
}

/// A screen of the striped scenery in two bands, the low one placed as low says.
std::optional<Layout> stripedLayout(const std::string& low, std::string* error) {
  return Layout::parse(R"({"design": {"width": 320, "height": 480}, "background": "#000000", "screens": ["s"],
    "arrangement": {"s": [{"name": "top", "y": 0, "h": 266}, {"name": "low", "y": 266, "h": 214, )" + low + R"(}]},
    "elements": [{"name": "scene", "screens": ["s"], "w": 320, "h": 480, "art": "art/scene.svg", "bleed": true}]})",
                       error);
}

/// The stripe's colour (0xRRGGBB) at a scenery row; none when the row is too near a stripe's
/// edge to tell (margin rows either side).
std::optional<Uint32> stripeAt(double row, double margin) {
  double inStripe = std::fmod(row, 40);
  if (inStripe < margin || inStripe > 40 - margin) return std::nullopt;
  return int(row / 40) % 2 == 0 ? 0xff0000u : 0x0000ffu;
}

/// Expects window pixel (px, py) to show the stripe of piece's scenery row there; false (nothing
/// expected) when that row is within margin rows of a stripe's edge.
bool probeStripe(const SDL_Surface& window, const SceneryPiece& piece, int px, int py, double margin) {
  double row = piece.transform.toDesignY(py + 0.5);
  std::optional<Uint32> want = stripeAt(row, margin);
  if (!want) return false;
  Uint32 got = static_cast<const Uint32*>(window.pixels)[py * window.pitch / 4 + px] & 0xFFFFFF;
  EXPECT_EQ(got, *want) << "pixel " << px << "," << py << ", scenery row " << row;
  return true;
}

/// The scenery piece of arrangement a that holds window pixel (px, py); null when none does.
const SceneryPiece* pieceAt(const Arrangement& a, int px, int py) {
  const SceneryPiece* piece = nullptr;
  for (const SceneryPiece& p : a.scenery())
    if (p.within.contains(px, py)) piece = &p;
  return piece;
}

TEST(SdlRendererArranged, TheSceneryIsOnePictureAcrossColumnsAndGaps) {
  test::TempDir dir;
  writeStripedScenery(dir.path());
  SdlPlatform platform(dir.path().string(), std::make_unique<MemoryStoreService>());
  FontChain fonts;
  for (const char* low : {R"("tall": "bottom", "wide": "right")", R"("tall": "bottom", "wide": "right", "scenery": "own")"}) {
    SCOPED_TRACE(low);
    std::string error;
    auto layout = stripedLayout(low, &error);
    ASSERT_TRUE(layout) << error;
    Stage stage(std::move(*layout), platform.clock());
    stage.enterScreen("s");
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{915, 412}, std::pair{360, 800}}) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
      std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> window(
          SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
      SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(window.get());
      {
        SdlRenderer drawer(renderer, platform.drawContext(), fonts);
        drawer.draw(stage, viewOf(stage, w, h), SDL_Color{0, 0, 0, 255});
        SDL_RenderPresent(renderer);
      }
      SDL_DestroyRenderer(renderer);
      Arrangement a = Arrangement::arrange(stage.layout(), "s", w, h);
      const ViewTransform scenery = a.scenery().front().transform;
      const PlacedBand& lowBand = a.bandAt(300);
      ASSERT_FALSE(lowBand.transform.scale == scenery.scale && lowBand.transform.offsetY == scenery.offsetY)
          << "the low band is placed off the scenery's rows, so its own rows would differ";
      int probes = 0;
      for (int py = 1; py < h; py += 7)
        for (int px : {3, std::max(0, int(lowBand.drawn.x) - 3), int(lowBand.drawn.x) + 3, w / 2, w - 3}) {
          const SceneryPiece* piece = pieceAt(a, px, py);
          ASSERT_NE(piece, nullptr) << "pixel " << px << "," << py << " lies in no piece";
          probes += probeStripe(*window, *piece, px, py, 1.5);
        }
      EXPECT_GT(probes, 100);
    }
  }
}

// A window made a little taller: while the new sizes are made, each piece of the scenery shows
// its own last size stretched, never another piece's (the gap shows the rows below the design,
// not the low band's own rows, even for the frame after the resize).
TEST(SdlRendererArranged, ASceneryPieceStandsInOnlyForItselfWhileANewSizeIsMade) {
  test::TempDir dir;
  writeStripedScenery(dir.path());
  SdlPlatform platform(dir.path().string(), std::make_unique<MemoryStoreService>());
  FontChain fonts;
  std::string error;
  auto layout = stripedLayout(R"("tall": "bottom", "wide": "right", "scenery": "own")", &error);
  ASSERT_TRUE(layout) << error;
  Stage stage(std::move(*layout), platform.clock());
  stage.enterScreen("s");
  const int w = 360, h = 800, taller = 806;
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> window(
      SDL_CreateRGBSurfaceWithFormat(0, w, taller, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(window.get());
  {
    SdlRenderer drawer(renderer, platform.drawContext(), fonts);
    drawer.drawSettled(stage, viewOf(stage, w, h), SDL_Color{0, 0, 0, 255});
    drawer.draw(stage, viewOf(stage, w, taller), SDL_Color{0, 0, 0, 255});
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyRenderer(renderer);
  Arrangement a = Arrangement::arrange(stage.layout(), "s", w, taller);
  ASSERT_EQ(a.scenery().size(), 3u);
  const SceneryPiece& gap = a.scenery()[1];
  int probes = 0;
  for (int py = int(gap.within.y) + 1; py < gap.within.y + gap.within.h; py += 3)
    for (int px : {3, w / 2, w - 3}) {
      ASSERT_EQ(pieceAt(a, px, py), &gap);
      // A stand-in stretched by 6 rows in 800 is off by fewer than 6 pixels anywhere.
      probes += probeStripe(*window, gap, px, py, 6 / gap.transform.scale);
    }
  EXPECT_GT(probes, 60);
}

// A drawing of one colour all over (a dimming layer, a plain ground) is held as one pixel and
// stretched over its box: the window shows what the whole drawing would show.
TEST(SdlRendererPlainDrawings, HoldOnePixelAndDrawAsTheWholeDrawingWould) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  fs::create_directories(dir.path() / "assets" / "art");
  auto write = [&](const char* name, const std::string& body) {
    std::ofstream(dir.path() / "assets" / "art" / name)
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="320" height="480" viewBox="0 0 320 480">)" << body << "</svg>";
  };
  write("ground.svg", R"(<rect width="320" height="480" fill="#2060c0"/>)");
  write("dim.svg", R"(<rect width="320" height="480" fill="#1f2a44" opacity="0.45"/>)");
  // The same dim with a dot in its corner: not plain, so held whole.
  write("dim_dot.svg", R"(<rect width="320" height="480" fill="#1f2a44" opacity="0.45"/><rect width="4" height="4" fill="#ff0000"/>)");
  SdlPlatform platform(dir.path().string(), std::make_unique<MemoryStoreService>());
  FontChain fonts;
  struct Drawn {
    std::size_t bytes;
    std::vector<Uint32> at;  // window pixels at the probes, 0xRRGGBB
  };
  const std::pair<int, int> probes[] = {{320, 480}, {20, 900}, {630, 30}, {300, 10}};
  auto drawWith = [&](const char* dim, double alpha) {
    std::string error;
    auto layout = Layout::parse(std::string(R"({"design": {"width": 320, "height": 480}, "background": "#000000", "screens": ["s"],
      "elements": [{"name": "ground", "screens": ["s"], "w": 320, "h": 480, "art": "art/ground.svg"},
                   {"name": "dim", "screens": ["s"], "w": 320, "h": 480, "art": "art/)") + dim + R"(", "alpha": )" +
                                    std::to_string(alpha) + "}]}",
                                &error);
    EXPECT_TRUE(layout) << error;
    Stage stage(std::move(*layout), platform.clock());
    stage.enterScreen("s");
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> window(
        SDL_CreateRGBSurfaceWithFormat(0, 640, 960, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(window.get());
    Drawn out;
    {
      SdlRenderer drawer(renderer, platform.drawContext(), fonts);
      drawer.draw(stage, viewOf(stage, 640, 960), SDL_Color{0, 0, 0, 255});
      SDL_RenderPresent(renderer);
      out.bytes = drawer.textureBytes();
    }
    SDL_DestroyRenderer(renderer);
    for (auto [x, y] : probes)
      out.at.push_back(static_cast<const Uint32*>(window->pixels)[y * window->pitch / 4 + x] & 0xFFFFFF);
    return out;
  };
  for (double alpha : {1.0, 0.5}) {
    Drawn plain = drawWith("dim.svg", alpha), whole = drawWith("dim_dot.svg", alpha);
    EXPECT_EQ(plain.bytes, 8u) << "two drawings of one pixel each, not 2 x 640 x 960 x 4 bytes";
    EXPECT_EQ(whole.bytes, 4u + 640 * 960 * 4) << "the dotted dim is held whole";
    for (std::size_t i = 0; i < plain.at.size(); ++i) {
      EXPECT_NE(plain.at[i], 0x2060c0u) << "dimmed, probe " << i;
      for (int shift : {0, 8, 16}) {  // blending one pixel stretched or a whole texture may round apart
        int a = int(plain.at[i] >> shift & 0xff), b = int(whole.at[i] >> shift & 0xff);
        EXPECT_LE(std::abs(a - b), 2) << "alpha " << alpha << ", probe " << i << ", channel at bit " << shift;
      }
    }
  }
}

}  // namespace
}  // namespace pq
#endif
