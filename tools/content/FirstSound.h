#pragma once
/// First sounds of words, looked up in flite's English lexicon (the CMU pronouncing dictionary,
/// with flite's letter-to-sound rules for words it leaves out): "hat" starts with "hh", "apple"
/// with "ae". The content check holds every "Which one starts like ...?" question to them.

#include <flite/flite.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern "C" cst_lexicon* cmu_lex_init(void);

namespace pq::content {

class FirstSound {
 public:
  FirstSound() : lexicon_(cmu_lex_init()) {}

  /// Reads the sounds heard as one (content/words/near_sounds.tsv: one set a line, tab-separated).
  bool loadNearSounds(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::set<std::string> near;
      std::istringstream cells(line);
      for (std::string s; std::getline(cells, s, '\t');)
        if (!s.empty()) near.insert(s);
      if (near.size() < 2) return false;
      near_.push_back(std::move(near));
    }
    return !near_.empty();
  }

  /// The word's sounds without stress marks ("ae", "p", "ax", "l"); empty when it has none.
  std::vector<std::string> sounds(const std::string& word) const {
    std::vector<std::string> out;
    if (!lexicon_ || word.empty()) return out;
    cst_val* phones = lex_lookup(lexicon_, word.c_str(), nullptr, nullptr);
    for (const cst_val* v = phones; v; v = val_cdr(v)) {
      std::string p = val_string(val_car(v));
      while (!p.empty() && p.back() >= '0' && p.back() <= '9') p.pop_back();
      out.push_back(p);
    }
    delete_val(phones);
    return out;
  }

  /// The first sound, or empty.
  std::string first(const std::string& word) const {
    const auto s = sounds(word);
    return s.empty() ? std::string() : s.front();
  }

  static bool vowel(const std::string& sound) {
    static const std::set<std::string> kVowels = {"aa", "ae", "ah", "ao", "aw", "ax", "ay", "eh",
                                                  "er", "ey", "ih", "iy", "ow", "oy", "uh", "uw"};
    return kVowels.contains(sound);
  }

  /// Whether a young child may hear the two first sounds as one: the same sound, or two of one
  /// line of the near-sounds table (b and p; two short vowels side by side).
  bool confused(const std::string& a, const std::string& b) const {
    if (a == b) return true;
    for (const auto& s : near_)
      if (s.contains(a) && s.contains(b)) return true;
    return false;
  }

 private:
  cst_lexicon* lexicon_;
  std::vector<std::set<std::string>> near_;
};

}  // namespace pq::content
