#include "app/GameAssets.h"

#include <sys/stat.h>

#include <set>

#include "app/SvgCheck.h"
#include "core/FileBytes.h"
#include "shell/ElementNames.h"

namespace pq {

namespace {

void collectArt(const ElementSpec& spec, std::set<std::string>& art) {
  if (!spec.art.empty()) art.insert(spec.art);
  for (const auto& pose : spec.poses)
    if (!pose.art.empty()) art.insert(pose.art);
  for (const auto& child : spec.children) collectArt(child, art);
}

// The window draws the art lazily, long after start-up; a file missing or broken then would leave
// a blank button. Checking each one (about half a megabyte in all, read once) fails early and
// names it.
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
    const std::optional<std::string> document = readFileBytes(file);
    const std::string problem = document ? svgProblem(*document) : std::string("cannot be read");
    if (!problem.empty()) {
      if (error) *error = "broken art file " + file + ": " + problem;
      return false;
    }
  }
  return true;
}

}  // namespace

std::shared_ptr<const Layout> GameAssets::layout(const std::string& dataRoot, std::string* error) {
  auto layout = layouts_.load(dataRoot + "/assets/layout.json", error);
  if (!layout) return nullptr;
  // The art check reads the file system; once per parsed layout and data folder is enough.
  if (checkedLayout_.lock() != layout || checkedRoot_ != dataRoot) {
    if (!allArtPresent(*layout, dataRoot, error)) return nullptr;
    checkedLayout_ = layout;
    checkedRoot_ = dataRoot;
  }
  return layout;
}

std::shared_ptr<const ScreenTable> GameAssets::screens(const std::shared_ptr<const Layout>& layout) {
  if (!layout) return nullptr;
  if (!table_ || tableLayout_.lock() != layout) {
    table_ = std::make_shared<const ScreenTable>(*layout);
    tableLayout_ = layout;
  }
  return table_;
}

const std::shared_ptr<const WatchedNames>& GameAssets::names() {
  if (!names_) names_ = std::make_shared<const WatchedNames>(names::kAll);
  return names_;
}

}  // namespace pq
