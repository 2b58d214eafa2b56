#pragma once
/// The look-alike rule: whether a wrong option would also fairly answer a record's question. The
/// same rule as lookalike.py (the generator's), read from the same list, content/lookalikes.txt.

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace pq::content {

using Words = std::vector<std::string>;

inline std::string singular(const std::string& w) {
  static const std::map<std::string, std::string> kIrregular = {
      {"mice", "mouse"},       {"geese", "goose"},         {"teeth", "tooth"},       {"knives", "knife"},
      {"leaves", "leaf"},      {"loaves", "loaf"},         {"wolves", "wolf"},       {"scarves", "scarf"},
      {"glasses", "glasses"},  {"sunglasses", "sunglasses"}, {"scissors", "scissors"}, {"fireworks", "fireworks"},
      {"maracas", "maracas"},  {"headphones", "headphones"}, {"chips", "chips"},       {"scales", "scales"},
      {"shorts", "shorts"},    {"jeans", "jeans"},         {"peas", "pea"},          {"noodles", "noodle"}};
  if (auto it = kIrregular.find(w); it != kIrregular.end()) return it->second;
  const auto ends = [&](std::string_view e) { return w.size() >= e.size() && w.compare(w.size() - e.size(), e.size(), e) == 0; };
  if (w.size() > 4 && ends("ies")) return w.substr(0, w.size() - 3) + "y";
  if (w.size() > 3 && (ends("ches") || ends("shes") || ends("xes") || ends("sses") || ends("oes")))
    return w.substr(0, w.size() - 2);
  if (w.size() > 2 && ends("s") && !ends("ss") && !ends("us")) return w.substr(0, w.size() - 1);
  return w;
}

/// The words that name what an option says, in order: lower case, plurals read as singular,
/// without articles, number words and small words, and without a long wording's description.
inline Words words(std::string_view text) {
  // "in" and "on" are kept: they are what tells "in the box" from "behind the box".
  static const std::set<std::string> kSmall = {"a",   "an",  "the",  "of",   "and",
                                               "at",  "with", "it",  "is",   "some", "one", "two",
                                               "three", "four", "five", "six", "seven", "eight", "nine", "ten",
                                               "eleven", "twelve"};
  if (auto cut = text.find("\xEF\xBC\x88"); cut != std::string_view::npos) text = text.substr(0, cut);  // '（'
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '.' || c == ',' || c == '!' || c == '?' || c == '\'') c = ' ';
  }
  Words out;
  std::istringstream in(lower);
  for (std::string w; in >> w;)
    if (!kSmall.contains(w)) out.push_back(singular(w));
  return out;
}

class LookalikeRule {
 public:
  /// Reads the list; false when the file cannot be read or a line is malformed.
  bool load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
      while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      if (auto arrow = line.find(" > "); arrow != std::string::npos) {
        auto& never = never_[words(line.substr(0, arrow))];
        for (const auto& w : split(line.substr(arrow + 3))) never.insert(words(w));
      } else if (auto colon = line.find(": "); colon != std::string::npos) {
        auto& members = general_[singular(line.substr(0, colon))];
        for (const auto& w : split(line.substr(colon + 2))) members.push_back(words(w));
      } else {
        std::set<Words> group;
        for (const auto& w : split(line)) group.insert(words(w));
        if (group.size() < 2) return false;
        groups_.push_back(std::move(group));
      }
    }
    return true;
  }

  /// True when the wrong option would also be a fair answer where answer is right.
  bool alike(const std::string& answer, const std::string& wrong) const {
    if (answer == wrong) return false;
    const Words a = words(answer), w = words(wrong);
    const std::set<std::string> sa(a.begin(), a.end()), sw(w.begin(), w.end());
    if (sa == sw) return false;  // they differ only by number, article or blank
    const auto within = [](const std::set<std::string>& x, const std::set<std::string>& y) {
      return !x.empty() && x.size() < y.size() && std::includes(y.begin(), y.end(), x.begin(), x.end());
    };
    if (within(sa, sw) || within(sw, sa)) return true;
    for (const auto& g : groups_)
      if (g.contains(a) && g.contains(w)) return true;
    if (auto it = never_.find(a); it != never_.end() && it->second.contains(w)) return true;
    for (const auto& [general, members] : general_) {
      for (const auto& [x, y] : {std::pair{&a, &sw}, std::pair{&w, &sa}}) {
        if (x->empty() || x->back() != general) continue;
        for (const auto& m : members)
          if (std::all_of(m.begin(), m.end(), [&](const std::string& t) { return y->contains(t); })) return true;
      }
    }
    return false;
  }

 private:
  static std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string part; std::getline(in, part, '|');) out.push_back(part);
    return out;
  }

  std::vector<std::set<Words>> groups_;
  std::map<Words, std::set<Words>> never_;
  std::map<std::string, std::vector<Words>> general_;
};

}  // namespace pq::content
