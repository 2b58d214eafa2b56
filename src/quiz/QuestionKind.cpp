#include "quiz/QuestionKind.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace pq {

namespace {

struct Named {
  std::string_view words;
  std::string_view kind;
};

// The other banks' questions that the table of kinds does not list, looked for in this order.
constexpr Named kOtherWords[] = {
    {"what food", "Name it"},   {"what drink", "Name it"},         {"who is this", "People"},
    {"who uses", "People"},     {"what time", "Telling the time"}, {"how many", "How many"},
    {"different", "Odd one out"}, {"what is this", "Name it"},     {"what can you see", "What can you see"},
};

std::string capitalised(std::string_view s) {
  std::string out(s);
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

/// Whether a caption is one a table's caption stands for, "*" standing for any text (one
/// character at least), as the content's checker reads the table.
bool matches(std::string_view caption, std::string_view pattern) {
  const auto star = pattern.find('*');
  if (star == std::string_view::npos) return caption == pattern;
  const std::string_view head = pattern.substr(0, star);
  if (caption.substr(0, head.size()) != head) return false;
  const std::string_view rest = pattern.substr(star + 1);
  for (std::size_t at = head.size() + 1; at <= caption.size(); ++at)
    if (matches(caption.substr(at), rest)) return true;
  return false;
}

/// The cells of each row of a table of kinds: kind, records, name, captions...
std::vector<std::vector<std::string_view>> rowsOf(std::string_view table) {
  std::vector<std::vector<std::string_view>> rows;
  while (!table.empty()) {
    const auto end = table.find('\n');
    std::string_view line = table.substr(0, end);
    table = end == std::string_view::npos ? std::string_view() : table.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string_view> cells;
    for (;;) {
      const auto tab = line.find('\t');
      cells.push_back(line.substr(0, tab));
      if (tab == std::string_view::npos) break;
      line = line.substr(tab + 1);
    }
    if (cells.size() >= 4) rows.push_back(std::move(cells));
  }
  return rows;
}

}  // namespace

std::string questionKind(const std::optional<std::string>& recordKind, std::string_view caption, std::string_view table) {
  const auto rows = rowsOf(table);
  if (recordKind && !recordKind->empty()) {
    for (const auto& r : rows)
      if (r[0] == *recordKind) return capitalised(r[2]);
    return capitalised(*recordKind);  // a kind the table does not know yet: as the record spells it
  }
  for (const auto& r : rows)
    for (std::size_t i = 3; i < r.size(); ++i)
      if (matches(caption, r[i])) return capitalised(r[2]);
  const std::string words = lower(caption);
  for (const Named& n : kOtherWords)
    if (words.find(n.words) != std::string::npos) return std::string(n.kind);
  return "Other";
}

std::string questionKind(const std::optional<std::string>& recordKind, std::string_view caption) {
  return questionKind(recordKind, caption, bankrecords::kindsTable);
}

}  // namespace pq
