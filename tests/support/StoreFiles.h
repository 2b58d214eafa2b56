#pragma once
/// Helpers for tests of stores kept in files: the game's keys, file bytes and directory listings.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "shell/StoreKeys.h"

namespace pq::test {

/// Every key the game keeps in its store.
inline const std::vector<std::string>& gameKeys() {
  static const std::vector<std::string> all = {
      keys::charaClear(1), keys::charaClear(2), keys::charaClear(3), keys::charaClear(4),
      keys::kPlayed,       keys::kTotalScore,   keys::kHighscore,   keys::kHighscoreCharactor,
      keys::kTennisScore,  keys::kNBAScore,     keys::kPGAScore,    keys::kMLBScore};
  return all;
}

inline std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// The names a sound store leaves in its folder: its file and the file's second copy, and any
/// other names given, sorted as entries() sorts them.
inline std::vector<std::string> storeFiles(std::vector<std::string> more = {}, const std::string& name = "saveDava") {
  more.push_back(name + ".sqlite");
  more.push_back(name + ".sqlite.copy");
  std::sort(more.begin(), more.end());
  return more;
}

/// Whether a name is one a sound store of "saveDava" may leave: its files and their journals
/// (one that is no longer hot, left by a kill).
inline bool isStoreFileName(const std::string& name) {
  return name == "saveDava.sqlite" || name == "saveDava.sqlite-journal" || name == "saveDava.sqlite.copy" ||
         name == "saveDava.sqlite.copy-journal";
}

/// The names in dir, sorted.
inline std::vector<std::string> entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

/// Copies every file of from into to: what a power cut at this moment would leave on disk.
inline void copyFiles(const std::filesystem::path& from, const std::filesystem::path& to) {
  for (const auto& name : entries(from)) {
    std::filesystem::copy_file(from / name, to / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

}  // namespace pq::test
