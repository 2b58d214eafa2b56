#pragma once
/// The picture list (content/pictures.tsv) as the content check reads it: what each record's
/// picture shows, and what makes two records the same question.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace pq::content {

/// One line of content/pictures.tsv: what a picture shows.
struct Drawn {
  std::string bank, caption;
  std::vector<std::string> items;  // "E<codes>@x,y,h[,flags]"
};

inline bool readPictures(const std::filesystem::path& file, std::map<std::string, Drawn>& out) {
  std::ifstream in(file);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line[0] == '@') continue;
    std::vector<std::string> cells;
    std::istringstream cellsIn(line);
    for (std::string c; std::getline(cellsIn, c, '\t');) cells.push_back(c);
    if (cells.size() != 6) return false;
    Drawn d{cells[1], cells[2], {}};
    std::istringstream itemsIn(cells[4]);
    for (std::string it; itemsIn >> it;) d.items.push_back(it);
    out[cells[1] + "/" + cells[0]] = std::move(d);
  }
  return true;
}

/// What a question is, whatever its picture's layout: caption, answer, what is drawn and how big.
inline std::string questionKey(const Drawn& d, const std::string& answer) {
  std::vector<std::string> things;
  std::set<long> heights;
  for (const auto& it : d.items) {
    const auto at = it.find('@');
    const auto lastComma = it.rfind(',');
    const bool flagged = std::count(it.begin(), it.end(), ',') == 3;
    things.push_back(it.substr(0, at) + (flagged ? it.substr(lastComma) : ""));
    const auto hStart = it.find(',', it.find(',', at) + 1) + 1;
    heights.insert(std::lround(std::stod(it.substr(hStart))));
  }
  std::sort(things.begin(), things.end());
  std::string key = d.caption + "|" + answer + "|";
  for (const auto& t : things) key += t + " ";
  for (long h : heights) key += std::to_string(h) + " ";
  return key;
}

}  // namespace pq::content
