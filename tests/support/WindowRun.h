#pragma once
/// WindowRun: runs the built game's real window under Xvfb on a script, and reads what it printed
/// and the screenshots it saved, probed at design coordinates.
#ifdef PICQUIZ_HAVE_SDL
#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pq::test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};
/// Every channel within tol.
bool near(Rgb a, Rgb b, int tol);
/// The largest channel difference.
int distance(Rgb a, Rgb b);
std::string str(Rgb c);

/// A decoded image (a screenshot or a picture file).
class Image {
 public:
  explicit Image(const std::filesystem::path& file);
  bool ok() const { return s_ != nullptr; }
  int w() const { return s_->w; }
  int h() const { return s_->h; }
  Rgb pixel(int px, int py) const;
  /// The mean colour of the pixels within r of (px, py), clamped to the image.
  Rgb around(double px, double py, int r) const;

 private:
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> s_;
};

/// A screenshot of the window: design point -> pixel through the show-all, top-aligned transform.
class Shot : public Image {
 public:
  using Image::Image;
  double scale() const;
  double offsetX() const;
  /// Mean colour at a design point over a pixel radius that grows with the scale.
  Rgb at(double x, double y) const;
  /// Mean of the largest channel difference to another shot over a design rectangle.
  double meanDistance(const Shot& other, double x, double y, double w, double h) const;
};

/// Where the question picture lies on the stage, in design units.
inline constexpr double kPictureX = 0, kPictureY = 32, kPictureW = 320, kPictureH = 232;
/// The colour a picture file has under a design point of the question picture's area.
Rgb pictureAt(const Image& picture, double x, double y);

class WindowRun {
 public:
  WindowRun();
  ~WindowRun();
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;

  /// Whether the window can be run here (Xvfb is installed).
  static bool available();
  /// Runs the window on script (its `screenshot` files relative to dir()); returns the exit status.
  /// audioDriver: SDL's audio driver ("dummy" plays into nothing; empty: the machine's own).
  int play(const std::string& script, const std::string& windowSize, const std::string& audioDriver = "dummy",
           const std::string& extraArgs = "--seed 7");
  /// The game to run (default: the build's); it runs with dir() as its working directory.
  std::string exe = PICQUIZ_EXE;
  /// Stored in the game's store before it starts (for instance "reducedMotion" = 1, so that two
  /// runs draw alike at different moments).
  std::map<std::string, double> initialStore;
  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path file(const std::string& name) const { return dir_ / name; }
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }
  /// The JSON lines the script printed (`state`, `element`), in order; every other line fails.
  std::vector<nlohmann::json> lines() const;

 private:
  std::filesystem::path dir_;
  std::string out_, err_;
};

/// The picture file of a Tavimo record, under the built data folder.
std::filesystem::path tavimoPicture(int record);
/// A layout element's rectangle in design units (top-level elements: stage coordinates).
struct Box {
  double x = 0, y = 0, w = 0, h = 0;
  double cx() const { return x + w / 2; }
  double cy() const { return y + h / 2; }
};
Box layoutBox(const std::string& path);
/// The layout's letterbox colour.
Rgb layoutBackground();

}  // namespace pq::test
#endif
