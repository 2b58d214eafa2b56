#pragma once
// Helpers for quiz tests: steering the draw to one record, reading records, and data roots with or
// without the question pictures.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "shell/QuestionBank.h"
#include "shell/TagCloud.h"

namespace pq::test {

/// Marks every record but index as drawn, so that the next draw can only give index.
inline void onlyDrawable(TagCloud& tc, int index) {
  tc.selectedQu.clear();
  for (int i = 0; i < tc.qa->getTotalNum(); ++i)
    if (i != index) tc.selectedQu.insert(i);
}

inline nlohmann::json recordAt(TagCloud& tc, int index) {
  auto text = tc.qa->getQuestion(index);
  return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

/// Makes the test's own folder root a data root holding the real assets, and the built pictures
/// only when withPictures.
inline std::string makeDataRoot(const std::filesystem::path& root, bool withPictures) {
  namespace fs = std::filesystem;
  fs::create_directories(root);
  fs::create_directory_symlink(fs::path(PICQUIZ_SOURCE_DIR) / "assets", root / "assets");
  if (withPictures) fs::create_directory_symlink(fs::path(PICQUIZ_DATA_DIR) / "examBase", root / "examBase");
  return root.string();
}

}  // namespace pq::test
