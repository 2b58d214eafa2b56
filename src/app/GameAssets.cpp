#include "app/GameAssets.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#if PICQUIZ_HAVE_XXHASH
#define XXH_INLINE_ALL
#include <xxhash.h>
#endif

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

/// A digest of the art files' names and contents, in name order.
class ArtDigest {
 public:
  void add(const std::string& name, const std::string& content) {
    mix(name);
    mix(content);
  }
  std::string hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h_));
    return text;
  }

 private:
  void mix(std::string_view bytes) {
#if PICQUIZ_HAVE_XXHASH
    h_ = XXH3_64bits_withSeed(bytes.data(), bytes.size(), h_ ^ bytes.size());
#else
    h_ = (h_ ^ std::hash<std::string_view>()(bytes) ^ bytes.size()) * 0x100000001b3ull;
#endif
  }
  std::uint64_t h_ = 0x9e3779b97f4a7c15ull;
};

std::string readRecord(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// Written whole under a name of its own, then renamed over the record: never half a record.
void writeRecord(const std::string& file, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  const std::string part = file + "." + std::to_string(::getpid()) + ".part";
  {
    std::ofstream out(part, std::ios::trunc);
    out << text << "\n";
    if (!out) ec = std::make_error_code(std::errc::io_error);
  }
  if (!ec) std::filesystem::rename(part, file, ec);
  if (ec) std::filesystem::remove(part, ec);
}

// The window draws the art lazily, long after start-up; a file missing or broken then would leave
// a blank button. Checking each one (about half a megabyte in all, read once) fails early and
// names it. Reading them is cheap; checking their drawings is most of the cost, so a record of
// the files' digest when they were last found sound lets a launch that finds them unchanged skip
// that part.
bool allArtPresent(const Layout& layout, const std::string& dataRoot, const std::string& record, std::string* error) {
  std::set<std::string> art;
  for (const auto& spec : layout.elements) collectArt(spec, art);
  struct Read {
    std::string file, document;
    bool bad = false;
  };
  std::vector<Read> files;
  ArtDigest digest;
  for (const auto& name : art) {
    std::string file = dataRoot + "/assets/" + name;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      if (error) *error = "missing art file " + file;
      return false;
    }
    std::optional<std::string> document = readFileBytes(file);
    Read r{file, document ? std::move(*document) : std::string(), !document};
    digest.add(file, r.document);
    files.push_back(std::move(r));
  }
  const std::string sound = "sound " + digest.hex();
  const bool allRead = std::none_of(files.begin(), files.end(), [](const Read& r) { return r.bad; });
  if (allRead && !record.empty() && readRecord(record) == sound) return true;
  for (const Read& r : files) {
    const std::string problem = r.bad ? std::string("cannot be read") : svgProblem(r.document);
    if (!problem.empty()) {
      if (error) *error = "broken art file " + r.file + ": " + problem;
      return false;
    }
  }
  if (!record.empty()) writeRecord(record, sound);
  return true;
}

}  // namespace

std::shared_ptr<const Layout> GameAssets::layout(const std::string& dataRoot, std::string* error) {
  auto layout = layouts_.load(dataRoot + "/assets/layout.json", error);
  if (!layout) return nullptr;
  // The art check reads the file system; once per parsed layout and data folder is enough.
  if (checkedLayout_.lock() != layout || checkedRoot_ != dataRoot) {
    if (!allArtPresent(*layout, dataRoot, soundArtRecord_, error)) return nullptr;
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
