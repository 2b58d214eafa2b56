/*
 * Reads an SVG with expat in one pass, gathering the root tag's byte range and attributes, the
 * drawing's size and its <text> labels. readSvgDocument hands expat the whole text and a Reading
 * as user data; start sends the outermost element to root and an outermost <text> to label, and
 * characters fills the label added last. Failures end up as words in doc.problem, which stays
 * empty on success. xmlAttributeValue goes the other way and quotes a value for writing.
 */
#include "platform/SvgReader.h"

#include <expat.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace pq {

namespace {

/// A number at the start of text ("12", "-3.5", "20px"), or otherwise when none stands there.
double leadingNumber(const std::string& text, double otherwise) {
  if (text.empty()) return otherwise;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  return end == text.c_str() ? otherwise : v;
}

/// The four numbers of a viewBox, apart by blanks or commas; false unless exactly four stand there.
bool viewBox(const std::string& text, double out[4]) {
  const char* p = text.c_str();
  auto skip = [&p] {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == ',') ++p;
  };
  for (int i = 0; i < 4; ++i) {
    skip();
    char* end = nullptr;
    out[i] = std::strtod(p, &end);
    // strtod leaves end at p when no number stands there: "0 0 100" fails at the fourth turn,
    // while "0 0 100,50" fills all four.
    if (end == p) return false;
    p = end;
  }
  skip();
  return *p == '\0';
}

// Expat passes names and values alternately, ended by a null, hence the step of two; null when
// name is absent.
const char* attribute(const XML_Char** atts, const char* name) {
  for (; *atts; atts += 2)
    if (std::strcmp(atts[0], name) == 0) return atts[1];
  return nullptr;
}

struct Reading {
  XML_Parser parser = nullptr;
  std::string_view text;
  SvgDocument doc;
  int depth = 0;
  bool rootSeen = false;
  int inText = 0;  ///< depth inside the <text> element being read (0: outside)
  bool sized = false;
  bool stopAfterRoot = false;  ///< nothing after the root's start tag is wanted
  bool stopped = false;        ///< and the reading stopped there

  void root(const XML_Char* name, const XML_Char** atts) {
    rootSeen = true;
    const long long at = XML_GetCurrentByteIndex(parser);
    doc.rootBegin = at < 0 ? 0 : static_cast<std::size_t>(at);
    doc.rootEnd = doc.rootBegin + static_cast<std::size_t>(XML_GetCurrentByteCount(parser));
    // A self-closing tag ends in "/>", so the byte before the last tells: "<svg/>" at 0 has
    // rootEnd 6, and text[4] is '/'.
    doc.rootClosed = doc.rootEnd >= 2 && doc.rootEnd <= text.size() && text[doc.rootEnd - 2] == '/';
    if (std::strcmp(name, "svg") != 0) {
      doc.problem = std::string("its root is <") + name + ">, not <svg>";
      XML_StopParser(parser, XML_FALSE);
      return;
    }
    // Copied, since expat's strings last only for the callback.
    for (const XML_Char** a = atts; *a; a += 2) doc.rootAttributes.emplace_back(a[0], a[1]);
    SvgDrawing& d = doc.drawing;
    double box[4];
    // A viewBox with positive width and height wins over the width and height attributes: "0 0 200
    // 100" beside width="50" gives 200 by 100. If neither way gives a size, sized stays false and
    // the reading ends with a problem.
    if (const char* vb = attribute(atts, "viewBox"); vb && viewBox(vb, box) && box[2] > 0 && box[3] > 0) {
      d.originX = box[0];
      d.originY = box[1];
      d.width = box[2];
      d.height = box[3];
      sized = true;
    } else {
      const char* w = attribute(atts, "width");
      const char* h = attribute(atts, "height");
      const double ww = w ? leadingNumber(w, 0) : 0, hh = h ? leadingNumber(h, 0) : 0;
      if (ww > 0 && hh > 0) {
        d.width = ww;
        d.height = hh;
        sized = true;
      }
    }
    if (stopAfterRoot) {
      // Stopping makes XML_Parse return an error, so this flag lets readSvgDocument tell a wanted
      // stop from malformed text.
      stopped = true;
      XML_StopParser(parser, XML_FALSE);
    }
  }

  void label(const XML_Char** atts) {
    SvgLabel l;
    auto text = [atts](const char* name) {
      const char* v = attribute(atts, name);
      return v ? std::string(v) : std::string();
    };
    l.x = leadingNumber(text("x"), 0);
    l.y = leadingNumber(text("y"), 0);
    l.size = leadingNumber(text("font-size"), 16);
    const std::string weight = text("font-weight");
    // A word such as "normal" has no leading number and counts as 400, so not bold; "600" is bold.
    l.bold = weight == "bold" || leadingNumber(weight, 400) >= 600;
    const std::string anchor = text("text-anchor");
    l.anchor = anchor == "middle" ? 0 : anchor == "end" ? 1 : -1;
    if (std::string fill = text("fill"); !fill.empty()) l.fill = std::move(fill);
    doc.drawing.labels.push_back(std::move(l));
  }

  static void start(void* self, const XML_Char* name, const XML_Char** atts) {
    auto& r = *static_cast<Reading*>(self);
    if (r.depth++ == 0) {
      r.root(name, atts);
      return;
    }
    if (r.inText) {
      // Counts nested elements, so in <text><tspan>a</tspan>b</text> inText goes 1, 2, 1, 0 and
      // "b" still joins the label.
      ++r.inText;
    } else if (std::strcmp(name, "text") == 0) {
      r.inText = 1;
      r.label(atts);
    }
  }
  static void end(void* self, const XML_Char*) {
    auto& r = *static_cast<Reading*>(self);
    --r.depth;
    if (r.inText) --r.inText;
  }
  static void characters(void* self, const XML_Char* s, int len) {
    auto& r = *static_cast<Reading*>(self);
    // Expat may deliver one run of text in several pieces, so they are appended. back() exists
    // because start adds a label whenever it sets inText to 1.
    if (r.inText) r.doc.drawing.labels.back().text.append(s, static_cast<std::size_t>(len));
  }
};

}  // namespace

SvgDocument readSvgDocument(std::string_view text, SvgRead how) {
  std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr), XML_ParserFree);
  Reading r;
  if (!parser) {
    r.doc.problem = "no memory to read it";
    // doc is a member of r, not a local of its own, so without std::move it would be copied.
    return std::move(r.doc);
  }
  r.parser = parser.get();
  r.text = text;
  // Without the characters "<text" anywhere, no <text> element can stand in it: past the root's
  // start tag there is nothing the drawing needs.
  r.stopAfterRoot = how == SvgRead::Drawing && text.find("<text") == std::string_view::npos;
  XML_SetUserData(r.parser, &r);
  XML_SetElementHandler(r.parser, &Reading::start, &Reading::end);
  XML_SetCharacterDataHandler(r.parser, &Reading::characters);
  // Expat takes an int's worth of bytes at a time; art files are far smaller.
  const bool fits = text.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max());
  const XML_Status status =
      fits ? XML_Parse(r.parser, text.data(), static_cast<int>(text.size()), XML_TRUE) : XML_STATUS_ERROR;
  if (!r.doc.problem.empty()) return std::move(r.doc);  // stopped at a root that is not <svg>
  if (!fits) {
    r.doc.problem = "too large to read";
  } else if (status != XML_STATUS_OK && !r.stopped) {
    const XML_Error code = XML_GetErrorCode(r.parser);
    // Expat gives this same code for a document cut off inside its root; rootSeen keeps that case
    // as "not well-formed".
    r.doc.problem = code == XML_ERROR_NO_ELEMENTS && !r.rootSeen
                        ? std::string("not an SVG drawing")
                        : "not well-formed at line " + std::to_string(XML_GetCurrentLineNumber(r.parser)) + ": " +
                              XML_ErrorString(code);
  } else if (!r.sized) {
    r.doc.problem = "the drawing has no size";
  }
  return std::move(r.doc);
}

// Returns value with its surrounding double quotes, so a"b becomes "a&quot;b". Tabs and line
// breaks become character references because an XML parser turns raw ones in attributes into
// spaces.
std::string xmlAttributeValue(std::string_view value) {
  std::string out = "\"";
  for (char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '"': out += "&quot;"; break;
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

}  // namespace pq
