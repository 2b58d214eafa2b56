// Reading and checking a layout: the JSON text to a checked description (Layout, ElementSpec).
// Anything a hand or a tool could get wrong is refused here with a reason, so that building
// elements from the description never has to check again.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "core/FileBytes.h"
#include "engine/Layout.h"

namespace pq {

namespace {

using nlohmann::json;

// Gives false so that a bool reader can report and leave in one statement; load and parse return
// an optional, so they drop the result and return nullopt themselves.
bool fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

// Names match exactly, capitals included. ElementKind::Bitmap has no name here, so a file that
// says "bitmap" is refused as an unknown kind.
std::optional<ElementKind> kindOf(const std::string& k) {
  if (k == "shape") return ElementKind::Shape;
  if (k == "container") return ElementKind::Container;
  if (k == "figure") return ElementKind::Figure;
  if (k == "button") return ElementKind::Button;
  if (k == "text") return ElementKind::Text;
  return std::nullopt;
}

// A whole number in [lo, hi]; anything else (text, fraction, out of range) is refused, since
// converting an out-of-range number to int is undefined.
bool wholeIn(const json& v, long long lo, long long hi, int& out) {
  long long n = 0;
  if (v.is_number_integer()) {
    // A JSON integer without a minus sign is held unsigned, and one too large for long long would
    // turn negative in the conversion below, so it is compared with hi first. The cast of hi needs
    // hi to be zero or more, as it is for every caller here.
    if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(hi)) return false;
    n = v.get<long long>();
  } else if (v.is_number_float()) {
    double d = v.get<double>();
    // 4.0 passes as 4 and 4.5 is refused. The range test comes first because casting a double that
    // long long cannot hold is undefined; it is written as a negation so that NaN, which fails
    // every comparison, is refused too.
    if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi)) || d != static_cast<double>(static_cast<long long>(d)))
      return false;
    n = static_cast<long long>(d);
  } else {
    return false;
  }
  if (n < lo || n > hi) return false;
  out = static_cast<int>(n);
  return true;
}

// Takes integers as well as fractions. out is written only on success, so a refused value leaves
// the caller's default standing.
bool finiteNumber(const json& v, double& out) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  if (!std::isfinite(d)) return false;
  out = d;
  return true;
}

// A missing key counts as success and leaves out at its default, so false means a value of the
// wrong type or range; an explicit null is present and is refused. On a json value that is no
// object, find gives end and every key would seem missing, which is why callers test is_object
// first.
template <class T>
bool get(const json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean()) return false;
    out = it->template get<bool>();
    return true;
  } else if constexpr (std::is_same_v<T, int>) {
    return wholeIn(*it, INT_MIN, INT_MAX, out);
  } else if constexpr (std::is_same_v<T, double>) {
    return finiteNumber(*it, out);
  } else {
    if (!it->is_string()) return false;
    out = it->template get<T>();
    return true;
  }
}

// Keyframed poses: "stepArt" holds art from a step until the next keyframe; "tweens" move the
// figure's parts linearly between two steps.
bool readPoses(const json& j, ElementSpec& s, std::string* error) {
  bool animated = j.contains("stepArt") || j.contains("tweens");
  if (!animated) return true;
  // One pose per step, so step n is at index n - 1 below. The file's step count must have passed
  // its range check by now, since it sets this size.
  s.poses.assign(static_cast<std::size_t>(s.steps), StepPose{});
  if (auto it = j.find("stepArt"); it != j.end()) {
    if (!it->is_object()) return fail(error, s.path + ": stepArt must be an object");
    std::vector<std::pair<int, std::string>> keys;
    for (auto& [k, v] : it->items()) {
      int step = 0;
      auto r = std::from_chars(k.data(), k.data() + k.size(), step);
      // The whole key has to be a step number: "12" passes, while "12a", an empty key and "0" do
      // not. from_chars stops at the first character it cannot use, hence the test that it reached
      // the end.
      if (r.ec != std::errc() || r.ptr != k.data() + k.size() || step < 1 || step > s.steps || !v.is_string())
        return fail(error, s.path + ": bad stepArt entry " + k);
      keys.emplace_back(step, v.get<std::string>());
    }
    // The object yields its keys in text order, "10" before "2", but the runs below need them in
    // step order.
    std::sort(keys.begin(), keys.end());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // Each art runs up to the next keyframe, the last one to the final step. With 10 steps and
      // keys 1 and 4, the first fills steps 1 to 3 and the second 4 to 10. Steps before the first
      // key keep the default pose's art.
      int to = i + 1 < keys.size() ? keys[i + 1].first : s.steps + 1;
      for (int st = keys[i].first; st < to; ++st) s.poses[static_cast<std::size_t>(st - 1)].art = keys[i].second;
    }
  }
  if (auto it = j.find("tweens"); it != j.end()) {
    if (!it->is_array()) return fail(error, s.path + ": tweens must be a list");
    for (const auto& t : *it) {
      int from = 0, to = 0;
      // Both ends are required and inclusive, and from may equal to. The contains tests must come
      // before t["from"] and t["to"], because indexing a const json object with a missing key is
      // undefined.
      if (!t.is_object() || !t.contains("from") || !t.contains("to") || !wholeIn(t["from"], 1, s.steps, from) ||
          !wholeIn(t["to"], 1, s.steps, to) || to < from)
        return fail(error, s.path + ": bad tween range");
      // Fills one pose field over the tween's steps; an absent key leaves that field as it was.
      // From 1 to 5 with the pair [0, 8], f runs 0, 0.25, 0.5, 0.75, 1 and the steps get 0, 2, 4,
      // 6, 8. Where two tweens set the same field of a step, the later one in the list wins.
      auto range = [&](const char* key, double StepPose::*field) {
        auto r = t.find(key);
        if (r == t.end()) return true;
        double a = 0, b = 0;
        if (!r->is_array() || r->size() != 2 || !finiteNumber((*r)[0], a) || !finiteNumber((*r)[1], b)) return false;
        for (int st = from; st <= to; ++st) {
          // A tween of one step would divide by zero; it takes the end value b instead.
          double f = to == from ? 1.0 : double(st - from) / double(to - from);
          s.poses[static_cast<std::size_t>(st - 1)].*field = a + (b - a) * f;
        }
        return true;
      };
      if (!range("dx", &StepPose::dx) || !range("dy", &StepPose::dy) || !range("alpha", &StepPose::alpha))
        return fail(error, s.path + ": tween values must be pairs of numbers");
    }
  }
  return true;
}

// Deepest nesting of parts a layout may have; deeper files are refused before reading them would
// exhaust the stack (the game's own layout is 5 deep).
constexpr int kMaxDepth = 32;

// Reads one entry and, by calling itself, its parts. Top-level entries come in at depth 0 with an
// empty parentPath, so depths 0 to 31 are read and an entry at 32 is refused. On failure s may be
// half filled; the callers discard it.
bool readSpec(const json& j, const std::string& parentPath, int depth, ElementSpec& s, std::string* error) {
  const bool topLevel = depth == 0;
  if (depth >= kMaxDepth) return fail(error, "parts nested deeper than " + std::to_string(kMaxDepth) + " under '" + parentPath + "'");
  if (!j.is_object()) return fail(error, "element entries must be objects (under '" + parentPath + "')");
  if (!j.contains("name") || !j["name"].is_string()) return fail(error, "element without a name under '" + parentPath + "'");
  s.name = j["name"].get<std::string>();
  // The dot separates the parts of a path, so a name that held one could not be told from two
  // nested names.
  if (s.name.empty() || s.name.find('.') != std::string::npos) return fail(error, "bad element name '" + s.name + "'");
  s.path = parentPath.empty() ? s.name : parentPath + "." + s.name;
  std::string kind = "shape";
  if (!get(j, "kind", kind)) return fail(error, s.path + ": kind must be text");
  auto k = kindOf(kind);
  if (!k) return fail(error, s.path + ": unknown kind '" + kind + "'");
  s.kind = *k;
  if (s.kind == ElementKind::Text) s.color = "#000000";
  // These fields are read whatever the kind is, and the chain stops at the first bad one. steps is
  // checked here just for being a whole int; its range follows further down, ahead of the labels
  // and poses that rely on it.
  bool ok = get(j, "x", s.x) && get(j, "y", s.y) && get(j, "w", s.w) && get(j, "h", s.h) &&
            get(j, "alpha", s.alpha) && get(j, "visible", s.visible) && get(j, "enabled", s.enabled) &&
            get(j, "art", s.art) && get(j, "steps", s.steps) && get(j, "play", s.play) &&
            get(j, "label", s.label) && get(j, "sound", s.sound) && get(j, "mouseChildren", s.mouseChildren) &&
            get(j, "text", s.text) && get(j, "fontSize", s.fontSize) && get(j, "color", s.color) &&
            get(j, "bold", s.bold) && get(j, "multiline", s.multiline);
  if (!ok) return fail(error, s.path + ": a field has the wrong type");
  // Read apart from the plain fields because absence has a meaning: solid then stays unset, and
  // create picks the default from the kind, art and size.
  if (j.contains("solid")) {
    if (!j["solid"].is_boolean()) return fail(error, s.path + ": solid must be true or false");
    s.solid = j["solid"].get<bool>();
  }
  if (!get(j, "bleed", s.bleed)) return fail(error, s.path + ": bleed must be true or false");
  if (auto it = j.find("overlay"); it != j.end()) {
    // x and y may be left out and are then 0; a missing w or h is also 0 and so fails the positive
    // size test.
    DesignBox box;
    if (!it->is_object() || !get(*it, "x", box.x) || !get(*it, "y", box.y) || !get(*it, "w", box.w) ||
        !get(*it, "h", box.h) || box.w <= 0 || box.h <= 0 || box.w > 1e5 || box.h > 1e5 || std::abs(box.x) > 1e5 ||
        std::abs(box.y) > 1e5)
      return fail(error, s.path + ": overlay must be a box with a positive size");
    s.overlay = box;
  }
  // aside is looked at just when pointsAt is there, and must then be an object. Its x and y
  // default to 0 and its from to "holder"; any other word than "holder" or "target" is refused.
  if (auto it = j.find("pointsAt"); it != j.end()) {
    Pointer p;
    auto aside = j.find("aside");
    if (!it->is_object() || !get(*it, "x", p.at.x) || !get(*it, "y", p.at.y) || !get(*it, "w", p.at.w) ||
        !get(*it, "h", p.at.h) || p.at.w <= 0 || p.at.h <= 0 || p.at.w > 1e5 || p.at.h > 1e5 ||
        std::abs(p.at.x) > 1e5 || std::abs(p.at.y) > 1e5)
      return fail(error, s.path + ": pointsAt must be a box with a positive size");
    std::string from = "holder";
    if (aside == j.end() || !aside->is_object() || !get(*aside, "x", p.asideX) || !get(*aside, "y", p.asideY) ||
        !get(*aside, "from", from) || (from != "holder" && from != "target") || std::abs(p.asideX) > 1e5 ||
        std::abs(p.asideY) > 1e5)
      return fail(error, s.path + ": a pointer needs its aside point, from its holder or its target");
    p.fromTarget = from == "target";
    s.pointer = p;
  }
  if (auto it = j.find("motion"); it != j.end()) {
    std::string kind;
    // A motion without a kind passes this test with an empty text and is then refused as unknown,
    // since motionKindOf knows no empty name.
    if (!it->is_object() || !get(*it, "kind", kind)) return fail(error, s.path + ": motion must be an object with a kind");
    auto k = motionKindOf(kind);
    if (!k) return fail(error, s.path + ": unknown motion '" + kind + "'");
    s.motion.kind = *k;
    // Omitted values keep Motion's defaults and go through the same limits. motionAt gives the
    // resting pose for a period of 0 or less, so such a motion would stand still without a word;
    // it is refused here. The amount may be negative, the phase may not.
    if (!get(*it, "period", s.motion.periodMs) || !get(*it, "amount", s.motion.amount) ||
        !get(*it, "phase", s.motion.phaseMs) || !std::isfinite(s.motion.periodMs) || !std::isfinite(s.motion.amount) ||
        !std::isfinite(s.motion.phaseMs) || s.motion.periodMs < 1 || s.motion.periodMs > 1e6 ||
        std::abs(s.motion.amount) > 1e4 || s.motion.phaseMs < 0 || s.motion.phaseMs > 1e6)
      return fail(error, s.path + ": motion period, amount or phase out of range");
  }
  // Has to stand before the labels and poses: both take s.steps as their upper limit, and
  // readPoses makes a pose for each step, so the cap also bounds that memory.
  if (s.steps < 1 || s.steps > 10000) return fail(error, s.path + ": steps out of range");
  std::string align = "left";
  if (!get(j, "align", align)) return fail(error, s.path + ": align must be text");
  s.align = align == "center" ? TextAlign::Center : align == "right" ? TextAlign::Right : TextAlign::Left;
  if (auto it = j.find("labels"); it != j.end()) {
    if (!it->is_object()) return fail(error, s.path + ": labels must be an object");
    for (auto& [label, step] : it->items()) {
      int at = 0;
      // Stricter than wholeIn alone, which would take 3.0 as 3: a label's step must be written as
      // an integer, from 1 to the step count.
      if (!step.is_number_integer() || !wholeIn(step, 1, s.steps, at))
        return fail(error, s.path + ": label '" + label + "' has no valid step");
      s.labels[label] = at;
    }
  }
  if (!readPoses(j, s, error)) return false;
  // Made last of the figure's data, as the table is built from the steps, labels and poses read
  // above; a change to those fields after this point would not reach it.
  if (s.kind == ElementKind::Figure) s.figureSteps = Figure::makeSteps(s.steps, s.labels, s.poses);
  if (topLevel) {
    auto it = j.find("screens");
    if (it == j.end() || !it->is_array()) return fail(error, s.path + ": top-level elements need a screens list");
    for (const auto& sc : *it) {
      if (!sc.is_string()) return fail(error, s.path + ": screens must be texts");
      s.screens.push_back(sc.get<std::string>());
    }
  }
  // Parts keep the file's order. The first bad part ends the whole reading, with the reason that
  // the inner call has already put in error.
  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) return fail(error, s.path + ": children must be a list");
    for (const auto& c : *it) {
      ElementSpec child;
      if (!readSpec(c, s.path, depth + 1, child, error)) return false;
      s.children.push_back(std::move(child));
    }
  }
  return true;
}

// Each screen's bands: design rows inside the design, in order, none overlapping another.
bool readBands(const json& a, Layout& layout, std::string* error) {
  if (!a.is_object()) return fail(error, "arrangement must map screens to lists of bands");
  for (auto& [screen, list] : a.items()) {
    if (!list.is_array()) return fail(error, "arrangement of '" + screen + "' must be a list of bands");
    std::vector<Band> bands;
    for (const auto& b : list) {
      Band band;
      std::string tall = "top", wide = "left", scenery = "shared";
      if (!b.is_object() || !get(b, "name", band.name) || !get(b, "y", band.y) || !get(b, "h", band.h) ||
          !get(b, "tall", tall) || !get(b, "wide", wide) || !get(b, "scenery", scenery))
        return fail(error, "a band of '" + screen + "' has a field of the wrong type");
      // Each band is compared with the one before it, which is enough because the list must run
      // downwards. In a design 480 high, a band at 0 of height 300 may be followed by one at 300
      // of height 180, or by one at 320 with a gap between, but not by one at 290.
      if (band.h <= 0 || band.y < 0 || band.y + band.h > layout.height ||
          (!bands.empty() && band.y < bands.back().y + bands.back().h))
        return fail(error, "band '" + band.name + "' of '" + screen + "' lies outside the design or over the one before");
      if ((tall != "top" && tall != "bottom") || (wide != "left" && wide != "right"))
        return fail(error, "band '" + band.name + "' of '" + screen + "': tall is top or bottom, wide left or right");
      if ((scenery != "shared" && scenery != "own") || (scenery == "own" && tall != "bottom"))
        return fail(error, "band '" + band.name + "' of '" + screen + "': only a bottom band has a scenery of its own");
      band.thumb = tall == "bottom";
      band.right = wide == "right";
      band.ownScenery = scenery == "own";
      bands.push_back(std::move(band));
    }
    // Stored once the screen's whole list has passed. An empty list leaves an empty entry, which
    // means the same as no entry: one band of the whole design.
    layout.bands[screen] = std::move(bands);
  }
  return true;
}

}  // namespace

std::optional<Layout> Layout::load(const std::string& file, std::string* error) {
  auto text = readFileBytes(file);
  if (!text) {
    fail(error, "cannot read " + file);
    return std::nullopt;
  }
  // parse knows nothing of the file, so its reason is caught here and given the file's name in
  // front, as in "layout.json: no elements list".
  std::string why;
  auto layout = parse(*text, &why);
  if (!layout && error) *error = file + ": " + why;
  return layout;
}

// Gives a whole layout or none: the first refused band or element ends it. The design size comes
// first because the bands are measured against it.
std::optional<Layout> Layout::parse(std::string_view text, std::string* error) {
  // The false turns exceptions off, so broken JSON comes back as a discarded value and is reported
  // like the other failures.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    fail(error, "not a JSON object");
    return std::nullopt;
  }
  Layout layout;
  bool sizes = true;
  if (auto d = j.find("design"); d != j.end() && d->is_object())
    sizes = get(*d, "width", layout.width) && get(*d, "height", layout.height);
  // A frame rate that is not an integer is passed over and leaves the default of 30; an integer
  // goes through get, so one too large for int is refused, not cut short.
  if (auto f = j.find("frameRate"); f != j.end() && f->is_number_integer()) sizes = sizes && get(j, "frameRate", layout.frameRate);
  if (!sizes || layout.width <= 0 || layout.height <= 0 || layout.frameRate < 1 || layout.frameRate > 240) {
    fail(error, "design size or frame rate out of range");
    return std::nullopt;
  }
  if (auto b = j.find("background"); b != j.end() && b->is_string()) layout.background = b->get<std::string>();
  if (auto s = j.find("screens"); s != j.end() && s->is_array())
    for (const auto& sc : *s)
      if (sc.is_string()) layout.screens.push_back(sc.get<std::string>());
  // Entries that are not text are skipped here, as in the screens list and screenSounds, while a
  // wrong type inside an element refuses the file.
  if (auto s = j.find("sounds"); s != j.end() && s->is_object())
    for (auto& [name, file] : s->items())
      if (file.is_string()) layout.sounds[name] = file.get<std::string>();
  if (auto s = j.find("screenSounds"); s != j.end() && s->is_object())
    for (auto& [screen, sound] : s->items())
      if (sound.is_string()) layout.screenSounds[screen] = sound.get<std::string>();
  if (auto a = j.find("arrangement"); a != j.end()) {
    if (!readBands(*a, layout, error)) return std::nullopt;
  }
  auto els = j.find("elements");
  if (els == j.end() || !els->is_array()) {
    fail(error, "no elements list");
    return std::nullopt;
  }
  for (const auto& e : *els) {
    ElementSpec spec;
    if (!readSpec(e, "", 0, spec, error)) return std::nullopt;
    // Searches the elements accepted so far, before this one joins them. A top-level name holds no
    // dot, so it is also its own whole path.
    if (layout.find(spec.name)) {
      fail(error, "element '" + spec.name + "' is named twice");
      return std::nullopt;
    }
    layout.elements.push_back(std::move(spec));
  }
  return layout;
}

}  // namespace pq
