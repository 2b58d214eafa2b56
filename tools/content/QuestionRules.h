#pragma once
/// Rules a question of the played bank must keep beyond its record's figures, each checked
/// against what is drawn or said: a first-sound question against the pronouncing dictionary, a
/// colour question against the colour its picture draws, "the most" / "the fewest" against the
/// things drawn, and the feelings against the emotions a face can show.

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/DrawnColour.h"
#include "content/FirstSound.h"

namespace pq::content {

/// One item of a picture list line: "E<codes>@x,y,h[,flags]" or "T<codes>@..." (design units of
/// the 320 x 232 band).
struct PlacedItem {
  bool emoji = false;
  std::string codes;
  double x = 0, y = 0, h = 0;
};

inline bool parsePlaced(const std::string& spec, PlacedItem& out) {
  const auto at = spec.find('@');
  if (at == std::string::npos || at < 2) return false;
  out.emoji = spec[0] == 'E';
  out.codes = spec.substr(1, at - 1);
  char* end = nullptr;
  const char* p = spec.c_str() + at + 1;
  out.x = std::strtod(p, &end);
  if (*end != ',') return false;
  out.y = std::strtod(end + 1, &end);
  if (*end != ',') return false;
  out.h = std::strtod(end + 1, &end);
  return out.h > 0 && (*end == '\0' || *end == ',');
}

/// The word an option names: "a bee" -> "bee", "an ox" -> "ox", "jeans" -> "jeans".
inline std::string headWord(const std::string& option) {
  const auto space = option.find(' ');
  const std::string first = option.substr(0, space);
  if ((first == "a" || first == "an" || first == "the") && space != std::string::npos) {
    const auto next = option.find(' ', space + 1);
    return option.substr(space + 1, next == std::string::npos ? std::string::npos : next - space - 1);
  }
  return first;
}

class QuestionRules {
 public:
  explicit QuestionRules(const FirstSound& sounds) : sounds_(sounds) {}

  /// "Which one starts like hat?": the answer's word starts with the example's first sound and
  /// letter, and no wrong option starts with that sound or one a child could hear as it.
  std::vector<std::string> firstSound(const std::string& example, const std::vector<std::string>& options,
                                      const std::string& answer) const {
    std::vector<std::string> faults;
    const std::string sound = sounds_.first(example);
    if (sound.empty()) return {"\"" + example + "\" is not in the pronouncing dictionary"};
    for (const auto& o : options) {
      const std::string word = headWord(o);
      const std::string first = sounds_.first(word);
      if (o == answer) {
        if (first != sound || word[0] != example[0])
          faults.push_back("the answer \"" + o + "\" does not start like " + example + " (" + first + ", " + sound + ")");
      } else if (sounds_.confused(first, sound)) {
        faults.push_back("\"" + o + "\" starts like " + example + " too (" + first + ", " + sound + ")");
      }
    }
    return faults;
  }

  /// The colour a picture draws each of its things in. scale: picture pixels per design unit.
  static std::vector<DrawnColour> colours(const RgbImage& img, const std::vector<PlacedItem>& items, double scale) {
    std::vector<DrawnColour> out;
    for (const auto& it : items) {
      if (!it.emoji) continue;
      const double w = it.h * 136.0 / 128.0;
      out.push_back(drawnColour(img, int(std::lround((it.x - w / 2) * scale)), int(std::lround((it.y - it.h / 2) * scale)),
                                int(std::lround((it.x + w / 2) * scale)), int(std::lround((it.y + it.h / 2) * scale))));
    }
    return out;
  }

  /// "What colour is it?": the one thing drawn is mostly the answer's colour.
  static std::vector<std::string> colourOf(const std::vector<DrawnColour>& drawn, const std::string& answer) {
    if (drawn.size() != 1) return {"a colour picture draws " + std::to_string(drawn.size()) + " things, not one"};
    if (drawn[0].name != answer)
      return {"the thing is drawn " + drawn[0].name + " (" + share(drawn[0]) + "), not " + answer};
    return {};
  }

  /// "Which one is a different colour?": the picture lists its four things in the options' order;
  /// the three wrong ones are drawn in one colour, and the answer's in another.
  static std::vector<std::string> differentColour(const std::vector<DrawnColour>& drawn,
                                                  const std::vector<std::string>& options, const std::string& answer) {
    if (drawn.size() != options.size()) return {"the picture draws " + std::to_string(drawn.size()) + " things for 4 options"};
    std::set<std::string> wrong;
    std::string odd;
    for (std::size_t i = 0; i < options.size(); ++i) {
      if (options[i] == answer) odd = drawn[i].name;
      else wrong.insert(drawn[i].name);
    }
    std::vector<std::string> faults;
    if (wrong.size() != 1) {
      std::string names;
      for (std::size_t i = 0; i < options.size(); ++i)
        names += " " + options[i] + ": " + drawn[i].name + " (" + share(drawn[i]) + ");";
      faults.push_back("the three wrong options are not drawn in one colour:" + names);
    } else if (*wrong.begin() == odd) {
      faults.push_back("the answer is drawn " + odd + " like the others");
    }
    return faults;
  }

  /// "Which are there the most of?" over groups: every group drawn has several things, so each
  /// option's plural names what is there.
  static std::vector<std::string> severalOfEach(const std::vector<PlacedItem>& items) {
    std::map<std::string, int> counts;
    for (const auto& it : items) ++counts[it.codes];
    for (const auto& [codes, n] : counts)
      if (n < 2) return {"a group of one (" + codes + ") named in the plural"};
    return {};
  }

  /// The feelings kind asks about emotions only.
  static bool emotion(const std::string& word) {
    static const std::set<std::string> kEmotions = {"happy",   "sad",   "angry", "scared", "surprised", "worried",
                                                    "excited", "proud", "calm",  "shy",    "cross",     "lonely"};
    return kEmotions.contains(word);
  }

 private:
  static std::string share(const DrawnColour& c) { return std::to_string(int(std::lround(c.share * 100))) + " %"; }

  const FirstSound& sounds_;
};

}  // namespace pq::content
