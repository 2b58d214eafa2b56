#include "app/ScriptDriver.h"

#include <vector>

#include "app/DecimalParse.h"
#include "app/StateJson.h"
#include "engine/Figure.h"
#include "engine/TextField.h"

namespace pq {

namespace {

/// The line's words, split where a stream would split them (blanks, tabs, line and page breaks),
/// without making a stream for every line. Views of the line.
std::vector<std::string_view> words(const std::string& line, std::vector<std::string_view>&& out) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
  out.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && blank(line[i])) ++i;
    std::size_t start = i;
    while (i < line.size() && !blank(line[i])) ++i;
    if (i > start) out.push_back(std::string_view(line).substr(start, i - start));
  }
  return std::move(out);
}

bool number(std::string_view s, double& v) { return parseDecimal(s, &v); }

std::string operator+(const char* a, std::string_view b) { return std::string(a) + std::string(b); }

}  // namespace

nlohmann::json ScriptDriver::elementJson(Stage& stage, const std::string& path) {
  using nlohmann::json;
  json j;
  j["name"] = path;
  ElementPtr e = stage.find(path);
  if (!e || !e->onDisplay()) {
    j["onDisplay"] = false;
    return j;
  }
  j["onDisplay"] = true;
  j["visible"] = e->visible;
  j["shown"] = e->shownOnStage();
  j["x"] = e->x;
  j["y"] = e->y;
  j["alpha"] = e->alpha;
  j["enabled"] = e->enabled;
  j["index"] = e->parent() ? e->parent()->childIndex(*e) : 0;
  if (e->kind() == ElementKind::Figure) {
    auto& f = static_cast<Figure&>(*e);
    j["look"] = f.look();
    j["step"] = f.currentStep();
    j["playing"] = f.playing();
  }
  if (e->kind() == ElementKind::Text) {
    auto& t = static_cast<TextField&>(*e);
    j["text"] = t.text;
    j["fontSize"] = t.fontSize;
  }
  return j;
}

bool ScriptDriver::knows(std::string_view path) {
  // The stage's layout never changes: each name is looked up in it once.
  for (const auto& [name, known] : known_)
    if (name == path) return known;
  const bool known = game_.stage().knows(path);
  if (known_.size() < 64) known_.emplace_back(std::string(path), known);  // a script names a few
  return known;
}

bool ScriptDriver::runLine(const std::string& raw, std::ostream& out, std::string* why) {
  // The list's storage is kept from line to line (taken out while in use: a line may run lines).
  auto w = words(raw, std::move(words_));
  struct Keep {
    std::vector<std::string_view>& list;
    std::vector<std::string_view>& home;
    ~Keep() { home = std::move(list); }
  } keep{w, words_};
  if (w.empty() || w[0][0] == '#') return true;
  const std::string cmd(w[0]);
  Stage& stage = game_.stage();
  auto bad = [&](const std::string& what) {
    *why = what;
    return false;
  };
  auto point = [&](std::size_t at, double& x, double& y) {
    return w.size() == at + 2 && number(w[at], x) && number(w[at + 1], y);
  };
  // Once the game has exited nothing runs any more, as in the window, whose loop stops then: time,
  // presses, keys and the lifecycle are still read (a bad line is still an error) but change
  // nothing, so `state` and `element` keep telling the screen as it was at exit.
  const bool exited = game_.platform().exited();
  if (cmd == "wait") {
    double ms = 0;
    if (w.size() != 2 || !number(w[1], ms) || ms < 0 || ms > 1e9) return bad("wait needs a number of milliseconds");
    if (exited) return true;
    if (wait)
      wait(static_cast<long long>(ms));
    else
      game_.platform().clock().advance(static_cast<long long>(ms));
    return true;
  }
  if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up") {
    double x = 0, y = 0;
    if (cmd == "tap" && w.size() == 2) {
      if (!knows(w[1])) return bad("unknown element '" + w[1] + "'");
      ElementPtr e = stage.find(w[1]);
      if (!e || !e->onDisplay()) return bad("element '" + w[1] + "' is not on the display");
      x = e->stageX() + e->width / 2;
      y = e->stageY() + e->height / 2;
    } else if (!point(1, x, y)) {
      return bad(cmd + " needs X Y" + (cmd == "tap" ? " or an element name" : ""));
    }
    if (exited) return true;
    if (cmd == "tap") stage.tap(x, y);
    else if (cmd == "down") stage.pointerDown(x, y);
    else if (cmd == "move") stage.pointerMove(x, y);
    else stage.pointerUp(x, y);
    return true;
  }
  if (cmd == "key") {
    if (w.size() != 2) return bad("key needs back, menu, search or other");
    Key k;
    if (w[1] == "back") k = Key::Back;
    else if (w[1] == "menu") k = Key::Menu;
    else if (w[1] == "search") k = Key::Search;
    else if (w[1] == "other") k = Key::Other;
    else return bad("unknown key '" + w[1] + "'");
    if (!exited) game_.platform().deliverKey(k);
    return true;
  }
  if (cmd == "deactivate" || cmd == "activate") {
    if (w.size() != 1) return bad(cmd + " takes nothing");
    if (exited) return true;
    if (cmd == "activate") game_.platform().deliverActivate();
    else game_.platform().deliverDeactivate();
    return true;
  }
  if (cmd == "state") {
    if (w.size() != 1) return bad("state takes nothing");
    nlohmann::json j = stateJson(game_);
    j["lastSound"] = game_.platform().lastSound();
    // The spoken prompts the game asked for, heard or not: their texts, how many, how often cut
    // off, and every text asked to be said since the last state line, in order.
    j["lastPrompt"] = game_.platform().lastPrompt();
    j["said"] = game_.platform().takeSaid();
    j["promptsAsked"] = game_.platform().promptsAsked();
    j["promptStops"] = game_.platform().promptStops();
    if (deviceState) deviceState(j);
    out << j.dump() << std::endl;
    return true;
  }
  if (cmd == "element") {
    if (w.size() != 2) return bad("element needs a name");
    if (!knows(w[1])) return bad("unknown element '" + w[1] + "'");
    out << elementJson(stage, std::string(w[1])).dump() << std::endl;
    return true;
  }
  if (cmd == "screenshot") {
    if (w.size() != 2) return bad("screenshot needs a file");
    if (!screenshot) return bad("screenshot needs the window (run without --headless)");
    if (!screenshot(std::string(w[1]))) return bad("could not save " + w[1]);
    return true;
  }
  if (cmd == "resize") {
    double ww = 0, hh = 0;
    if (!point(1, ww, hh) || ww < 1 || hh < 1 || ww > 16384 || hh > 16384) return bad("resize needs W H");
    if (!resize) return bad("resize needs the window (run without --headless)");
    if (!resize(static_cast<int>(ww), static_cast<int>(hh))) return bad("could not resize the window");
    return true;
  }
  return bad("unknown command '" + cmd + "'");
}

int ScriptDriver::run(std::istream& in, std::ostream& out, std::ostream& err) {
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string why;
    if (!runLine(line, out, &why)) {
      err << "script line " << n << ": " << why << std::endl;
      return 2;
    }
  }
  return 0;
}

}  // namespace pq
