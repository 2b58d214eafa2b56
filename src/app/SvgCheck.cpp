#include "app/SvgCheck.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace pq {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == ':'; }
bool isNameChar(char c) {
  return isNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

/// The value of attribute name in a start tag's attribute text, or nothing.
bool attribute(std::string_view attrs, std::string_view name, std::string& value) {
  for (std::size_t at = 0; (at = attrs.find(name, at)) != std::string_view::npos; at += name.size()) {
    if (at > 0 && !isBlank(attrs[at - 1])) continue;
    std::size_t i = at + name.size();
    while (i < attrs.size() && isBlank(attrs[i])) ++i;
    if (i >= attrs.size() || attrs[i] != '=') continue;
    ++i;
    while (i < attrs.size() && isBlank(attrs[i])) ++i;
    if (i >= attrs.size() || (attrs[i] != '"' && attrs[i] != '\'')) continue;
    const std::size_t end = attrs.find(attrs[i], i + 1);
    if (end == std::string_view::npos) return false;
    value = std::string(attrs.substr(i + 1, end - i - 1));
    return true;
  }
  return false;
}

double positive(const std::string& text) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  return end != text.c_str() && v > 0 ? v : 0;
}

/// Whether the root's attributes give it a drawable size.
bool hasSize(std::string_view attrs) {
  std::string box;
  if (attribute(attrs, "viewBox", box)) {
    for (char& c : box)
      if (c == ',') c = ' ';
    std::istringstream in(box);
    double x = 0, y = 0, w = 0, h = 0;
    return (in >> x >> y >> w >> h) && w > 0 && h > 0;
  }
  std::string w, h;
  return attribute(attrs, "width", w) && attribute(attrs, "height", h) && positive(w) > 0 && positive(h) > 0;
}

}  // namespace

std::string svgProblem(std::string_view doc) {
  if (doc.substr(0, 3) == "\xEF\xBB\xBF") doc.remove_prefix(3);
  std::vector<std::string_view> open;
  bool rootSeen = false;
  std::size_t i = 0;
  while (i < doc.size()) {
    if (doc[i] != '<') {
      // Text belongs inside the root; outside it only blanks may stand.
      if (open.empty() && !isBlank(doc[i])) return "not an SVG drawing";
      ++i;
      continue;
    }
    const std::string_view rest = doc.substr(i);
    auto skipTo = [&](std::string_view end) {
      const std::size_t at = doc.find(end, i);
      if (at == std::string_view::npos) return false;
      i = at + end.size();
      return true;
    };
    if (rest.substr(0, 4) == "<!--") {
      if (!skipTo("-->")) return "cut short inside a comment";
    } else if (rest.substr(0, 9) == "<![CDATA[") {
      if (open.empty()) return "not an SVG drawing";
      if (!skipTo("]]>")) return "cut short inside a character block";
    } else if (rest.substr(0, 2) == "<?") {
      if (!skipTo("?>")) return "cut short inside a declaration";
    } else if (rest.substr(0, 2) == "<!") {
      if (rootSeen) return "a declaration inside or after the drawing";
      if (!skipTo(">")) return "cut short inside a declaration";
    } else {
      const bool closing = rest.size() > 1 && rest[1] == '/';
      std::size_t n = i + (closing ? 2 : 1);
      if (n >= doc.size() || !isNameStart(doc[n])) return "not an SVG drawing";
      const std::size_t nameStart = n;
      while (n < doc.size() && isNameChar(doc[n])) ++n;
      const std::string_view name = doc.substr(nameStart, n - nameStart);
      // The tag ends at the first '>' outside quotes.
      char quote = 0;
      std::size_t end = n;
      for (; end < doc.size(); ++end) {
        if (quote) {
          if (doc[end] == quote) quote = 0;
        } else if (doc[end] == '"' || doc[end] == '\'') {
          quote = doc[end];
        } else if (doc[end] == '>') {
          break;
        } else if (doc[end] == '<') {
          return "a tag left open: <" + std::string(name);
        }
      }
      if (end >= doc.size()) return "cut short inside <" + std::string(name);
      const bool selfClosing = !closing && doc[end - 1] == '/';
      const std::string_view attrs = doc.substr(n, end - n - (selfClosing ? 1 : 0));
      if (closing) {
        if (open.empty() || open.back() != name) return "</" + std::string(name) + "> closes nothing open";
        open.pop_back();
      } else {
        if (open.empty()) {
          if (rootSeen) return "more than one root element";
          if (name != "svg") return "its root is <" + std::string(name) + ">, not <svg>";
          if (!hasSize(attrs)) return "the drawing has no size";
          rootSeen = true;
        }
        if (!selfClosing) open.push_back(name);
      }
      i = end + 1;
    }
  }
  if (!rootSeen) return "not an SVG drawing";
  if (!open.empty()) return "cut short: <" + std::string(open.back()) + "> is not closed";
  return {};
}

}  // namespace pq
