#pragma once
/// The played bank's kinds of question, read from content/kinds.tsv (the generator's table): a
/// record's kind is told by its picture's caption.

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace pq::content {

/// Whether a caption is one a kinds.tsv caption stands for, "*" standing for any text.
inline bool captionMatches(std::string_view caption, std::string_view pattern) {
  const auto star = pattern.find('*');
  if (star == std::string_view::npos) return caption == pattern;
  const std::string_view head = pattern.substr(0, star);
  if (!caption.starts_with(head)) return false;
  const std::string_view rest = pattern.substr(star + 1);
  // Every place the rest could start (a "*" matches at least one character).
  for (std::size_t at = head.size() + 1; at <= caption.size(); ++at)
    if (captionMatches(caption.substr(at), rest)) return true;
  return false;
}

struct Kind {
  std::string name;
  int records = 0;
  std::vector<std::string> captions;
};

/// The kinds of the table; empty when it cannot be read or a row is malformed.
inline std::vector<Kind> readKinds(const std::string& path) {
  std::vector<Kind> kinds;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    for (std::size_t start = 0;;) {
      const auto tab = line.find('\t', start);
      cells.push_back(line.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (cells.size() < 4) return {};
    Kind k{cells[2], std::atoi(cells[1].c_str()), {cells.begin() + 3, cells.end()}};
    if (k.records <= 0) return {};
    kinds.push_back(std::move(k));
  }
  return kinds;
}

/// The name of the kind a caption belongs to, or empty.
inline std::string kindOf(const std::vector<Kind>& kinds, const std::string& caption) {
  for (const auto& k : kinds)
    for (const auto& c : k.captions)
      if (captionMatches(caption, c)) return k.name;
  return {};
}

}  // namespace pq::content
