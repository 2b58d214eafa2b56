#include "app/Game.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <set>

#include "shell/TagCloud.h"

namespace pq {

namespace {

void collectArt(const ElementSpec& spec, std::set<std::string>& art) {
  if (!spec.art.empty()) art.insert(spec.art);
  for (const auto& pose : spec.poses)
    if (!pose.art.empty()) art.insert(pose.art);
  for (const auto& child : spec.children) collectArt(child, art);
}

// The window draws the art lazily, long after start-up; a file missing then would leave a blank
// button. Checking that each one is there (stat only, no reading) fails early and names it.
bool allArtPresent(const Layout& layout, const std::string& dataRoot, std::string* error) {
  std::set<std::string> art;
  for (const auto& spec : layout.elements) collectArt(spec, art);
  for (const auto& name : art) {
    std::string file = dataRoot + "/assets/" + name;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      if (error) *error = "missing art file " + file;
      return false;
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<Game> Game::create(std::unique_ptr<Platform> platform, const GameOptions& options, std::string* error) {
  std::string file = platform->dataRoot() + "/assets/layout.json";
  auto layout = Layout::loadShared(file, error);
  if (!layout) return nullptr;
  // The art check reads the file system; once per parsed layout and data folder is enough.
  static std::weak_ptr<const Layout> checkedLayout;
  static std::string checkedRoot;
  if (checkedLayout.lock() != layout || checkedRoot != platform->dataRoot()) {
    if (!allArtPresent(*layout, platform->dataRoot(), error)) return nullptr;
    checkedLayout = layout;
    checkedRoot = platform->dataRoot();
  }
  std::unique_ptr<Game> g(new Game());
  g->platform_ = std::move(platform);
  if (options.seeded) g->platform_->seed(options.seed);
  if (options.arch) g->platform_->setArchitecture(*options.arch);
  g->stage_ = std::make_unique<Stage>(std::move(layout), g->platform_->clock());
  g->controller_ = std::make_unique<TagCloud>(*g->platform_, *g->stage_, g->rooms_);
  return g;
}

Game::~Game() {
  controller_.reset();
  stage_.reset();
}

std::string installedDataRoot() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "share/picquiz";
  std::string exe(buf, static_cast<std::size_t>(n));
  std::string bin = exe.substr(0, exe.rfind('/'));
  return bin.substr(0, bin.rfind('/')) + "/share/picquiz";
}

std::string defaultStoreDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return std::string(x) + "/picquiz";
  if (const char* h = std::getenv("HOME"); h && *h == '/') return std::string(h) + "/.local/share/picquiz";
  return ".picquiz";
}

}  // namespace pq
