// Checks the built-in question banks and their pictures against the figures the game's content
// must hold, and prints a report bank by bank. Exits non-zero on any failure. Besides the figures:
// no wrong option is a look-alike of the answer (content/lookalikes.txt),
// no answer stands out by its length, no question is asked twice, the played bank asks many kinds
// of question (content/kinds.tsv) with none over 15 % of it, and its questions hold to what they
// ask: first sounds by the pronouncing dictionary, colours by the colours the pictures draw, groups
// of several things where the options are plurals, emotions where feelings are asked.
//
//   check_content EXAM_BASE_DIR [CONTENT_DIR]   (the folder holding food/, life/ and Tavimo/; the
//                                               source tree's content/ unless given)

#include <SDL.h>
#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "content/Kinds.h"
#include "content/Lookalike.h"
#include "content/PictureList.h"
#include "content/QuestionRules.h"
#include "engine/Utf16.h"
#include "quiz/QA_Tavimo.h"
#include "quiz/QA_food.h"
#include "quiz/QA_life.h"

namespace {

namespace fs = std::filesystem;

// What one bank must add up to; checkBank counts the same things over the records and compares.
// over20 counts options while over20Records counts records, so food's 507 long options sit in 226
// records. The blank answers are part of blanks, not an addition to them.
struct Figures {
  int count, firstPic, lastPic, longest, over20, over20Records;
  int blanks, blankAnswers, doubledWrong, doubledAnswer;
  // Indices left out when the kinds of question are counted. Each must still have a record, and
  // the record itself goes through every other check.
  std::vector<int> excluded;
  // When false, the bank must also hold accented letters, full-width parentheses and full-width
  // commas, so a text that lost them fails.
  bool ascii;
  int pictureW, pictureH;  // the played bank's pictures are sharp: twice the 320 x 232 band
};

// Filled by position, so the order of the numbers must follow the fields of Figures. The key has
// to equal the bank's category, which also names its picture folder; checkBank looks it up with
// at(), which throws for an unknown one.
const std::map<std::string, Figures> kExpected = {
    {"food",
     {297, 1288, 4882, 68, 507, 226, 12, 1, 5, 0,
      {1, 20, 40, 59, 69, 79, 92, 100, 102, 106, 114, 139, 141, 144, 167, 173, 189, 226, 252, 271, 294},
      false, 320, 232}},
    {"Tavimo", {369, 5140, 5842, 20, 0, 0, 5, 1, 1, 0, {146, 199}, true, 640, 464}},
    {"life",
     {496, 5845, 7790, 18, 0, 0, 3, 1, 0, 1, {0, 27, 45, 50, 55, 57, 63, 101, 105, 155, 177, 205, 210}, true, 320, 232}},
};

// No kind of question may take more than this share of the records a game can draw, and the bank
// asks at least kFewestKinds kinds.
constexpr double kLargestKindShare = 0.15;
constexpr std::size_t kFewestKinds = 12;
// First-sound questions spread over this many letters at least, vowels among them.
constexpr std::size_t kFewestSoundLetters = 20;

/// Whether the length gives the answer away: it is the only option over 20 characters, or the only
/// one of 20 or fewer.
bool lengthGivesAway(const std::vector<std::string>& opts, const std::string& answer) {
  // Sorts the options into over 20 and up to 20 UTF-16 units. With lengths 30, 5, 8 and 9 the 30
  // stands alone, so it gives itself away if it is the answer. An answer listed twice is never
  // alone in its group and passes.
  std::vector<const std::string*> longs, shorts;
  for (const auto& o : opts) (pq::utf16Length(o) > 20 ? longs : shorts).push_back(&o);
  return (longs.size() == 1 && *longs[0] == answer) || (shorts.size() == 1 && *shorts[0] == answer);
}

// What the checks compare the banks with. main fills it once, before the first bank, and the
// checks only read it.
struct Sources {
  pq::content::LookalikeRule lookalikes;
  std::map<std::string, pq::content::Drawn> pictures;  // "bank/picNNNN.jpg" -> what it shows
  std::vector<pq::content::Kind> kinds;   // of the played bank
  pq::content::FirstSound sounds;
};

// The order matters as well as the names: each record's keys are compared with this list one by
// one.
constexpr std::array<std::string_view, 7> kKeys = {"Category", "isLogined", "answer", "pic",
                                                   "Locale", "TotalQuestionNo", "options"};

// Collects failures without stopping the run, so one pass shows them all; main turns the final
// count into the exit status.
class Report {
 public:
  void fail(const std::string& where, const std::string& what) {
    // Only the first 40 messages are printed, but later ones still count, so a long list of faults
    // cannot end in a pass.
    if (++failures_ <= 40) std::cout << "  FAIL " << where << ": " << what << '\n';
  }
  template <typename T>
  void figure(const std::string& name, const T& got, const T& want) {
    // Figures are printed whether right or wrong and are not subject to the limit of 40 messages.
    std::cout << "  " << name << ": " << got;
    if (got == want) {
      std::cout << "  ok\n";
    } else {
      std::cout << "  FAIL (want " << want << ")\n";
      ++failures_;
    }
  }
  /// A figure with a bound rather than an exact value.
  void bounded(const std::string& name, int got, bool ok) {
    std::cout << "  " << name << ": " << got << (ok ? "  ok\n" : "  FAIL\n");
    failures_ += !ok;
  }
  int failures() const { return failures_; }

 private:
  int failures_ = 0;
};

/// Decodes UTF-8 into code points; false when it is not well-formed.
bool codePoints(std::string_view text, std::vector<std::uint32_t>& out) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The leading byte gives the sequence length: 0xE4 >> 4 is 14, so three bytes. A continuation
    // byte in leading position matches no case and gives 0, which is refused.
    const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > text.size()) return false;
    // The mask keeps the leading byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E4 B8
    // AD starts as 4, becomes 0x138 and ends as 0x4E2D.
    std::uint32_t cp = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(len);
  }
  return true;
}

/// FNV-1a over the decoded RGB pixels.
std::uint64_t pixelHash(SDL_Surface* s) {
  std::uint64_t h = 1469598103934665603ULL;
  for (int y = 0; y < s->h; ++y) {
    // Rows are stepped by the pitch but only w * 3 bytes are hashed, so padding cannot make equal
    // pictures differ. The surface must be RGB24.
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < s->w * 3; ++x) h = (h ^ row[x]) * 1099511628211ULL;
  }
  return h;
}

// Accepts "pic", four digits and ".jpg", 11 characters in all. checkBank relies on this before it
// turns the digits into a number with stoi.
bool isPicName(std::string_view pic) {
  if (pic.size() != 11 || pic.substr(0, 3) != "pic" || pic.substr(7) != ".jpg") return false;
  for (char c : pic.substr(3, 4))
    if (c < '0' || c > '9') return false;
  return true;
}

/// The played bank's rules for one question, by its kind: what the caption asks is checked
/// against the pronouncing dictionary or the decoded picture.
std::vector<std::string> questionRules(const Sources& sources, const pq::content::Drawn& drawn, SDL_Surface* rgb,
                                       const std::vector<std::string>& opts, const std::string& answer,
                                       std::set<char>& soundLetters, bool& soundVowel) {
  using namespace pq::content;
  // Returns the faults found, none when the question holds or its caption has no rule here. The
  // caption's wording selects the rule, so a reworded caption needs its text and offsets changed
  // here too.
  const std::string& caption = drawn.caption;
  std::vector<PlacedItem> items;
  for (const auto& spec : drawn.items) {
    PlacedItem it;
    // One unreadable item ends the check with that single fault, because the colour and group
    // rules need the whole list.
    if (!parsePlaced(spec, it)) return {"a picture item that does not read: " + spec};
    items.push_back(it);
  }
  const QuestionRules rules(sources.sounds);
  if (captionMatches(caption, "Which one starts like *?")) {
    // The fixed text before the example is 22 characters long, and 23 also takes off the question
    // mark: "Which one starts like ball?" has 27, leaving the 4 of "ball".
    const std::string example = caption.substr(22, caption.size() - 23);
    // Collected over the whole bank through the caller's references. The set takes the written
    // first letter, while the vowel flag goes by the sound that first() gives and stays set once
    // true.
    soundLetters.insert(example[0]);
    soundVowel |= FirstSound::vowel(sources.sounds.first(example));
    return rules.firstSound(example, opts, answer);
  }
  if (caption == "What colour is it?" || caption == "Which one is a different colour?") {
    RgbImage img;
    img.w = rgb->w, img.h = rgb->h;
    for (int y = 0; y < rgb->h; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(rgb->pixels) + static_cast<std::ptrdiff_t>(y) * rgb->pitch;
      // Copies row by row from the top left, leaving out the padding at the end of each surface
      // row.
      for (int x = 0; x < rgb->w; ++x) img.pixels.push_back({row[3 * x], row[3 * x + 1], row[3 * x + 2]});
    }
    // The last argument is the picture's scale against a width of 320: 2 for a 640-pixel picture.
    const auto colours = QuestionRules::colours(img, items, rgb->w / 320.0);
    return caption == "What colour is it?" ? QuestionRules::colourOf(colours, answer)
                                            : QuestionRules::differentColour(colours, opts, answer);
  }
  // Only the drawn items count for these captions; the options and the pixels are not looked at.
  if (caption == "Which are there the most of?" || caption == "Which are there the fewest of?")
    return QuestionRules::severalOfEach(items);
  if (caption == "How does this face feel?" || captionMatches(caption, "Which face is *?")) {
    std::vector<std::string> faults;
    // "Which face is " takes 14 characters and the question mark one more, so "Which face is
    // happy?" yields "happy".
    const std::string asked = caption == "How does this face feel?" ? "" : caption.substr(14, caption.size() - 15);
    // When asked how a face feels, all options must be emotions; when asked for a face, only the
    // word in the caption must be. Each is copied because its trailing blanks are cut off before
    // the lookup.
    for (std::string o : caption == "How does this face feel?" ? opts : std::vector<std::string>{asked}) {
      while (!o.empty() && o.back() == ' ') o.pop_back();  // an irregular record's blank
      if (!QuestionRules::emotion(o)) faults.push_back("\"" + o + "\" is not an emotion");
    }
    return faults;
  }
  return {};
}

// Walks the bank once, tallying as it goes, and compares the tallies with the expected figures at
// the end. A record too broken for the next steps is left early, so it can also lower later
// figures. allPics and hashes carry over from bank to bank, which is how repeats between banks are
// found.
void checkBank(const pq::QuestionBank& bank, const fs::path& examBase, const Sources& sources, Report& report,
               std::set<std::string>& allPics, std::map<std::uint64_t, std::string>& hashes) {
  const std::string key(bank.category);
  const Figures& want = kExpected.at(key);
  std::cout << "Bank \"" << key << "\"\n";
  report.figure("records", bank.getTotalNum(), want.count);
  // Valid indices run from 0 to the total less one, so asking for the total itself must give
  // nothing.
  if (bank.getQuestion(bank.getTotalNum())) report.fail(key, "a record beyond the last index");

  // The minimum starts very high and the maximum at -1, so the first picture number replaces both.
  int firstPic = 1 << 30, lastPic = -1, longest = 0, over20 = 0, over20Records = 0;
  int blanks = 0, blankAnswers = 0, doubledWrong = 0, doubledAnswer = 0;
  int shortest = 1 << 30, longestRecord = 0, pictures = 0, distinct = 0;
  std::array<int, 4> answerAt{};
  bool accented = false, fullWidthParens = false, fullWidthComma = false;
  int lookalikes = 0, givenAway = 0, askedTwice = 0, questionFaults = 0;
  std::set<char> soundLetters;  // the letters first-sound questions ask for
  bool soundVowel = false;
  std::map<std::string, int> kinds;  // of the records a game can draw
  std::map<std::string, int> questions;

  for (int i = 0; i < bank.getTotalNum(); ++i) {
    const std::string where = key + "[" + std::to_string(i) + "]";
    const auto text = bank.getQuestion(i);
    // Both calls must give the same record text for an index.
    if (!text || bank.getAnswer(i) != text) {
      report.fail(where, "getQuestion and getAnswer differ or give nothing");
      continue;
    }
    const auto length = static_cast<int>(pq::utf16Length(*text));
    shortest = std::min(shortest, length);
    longestRecord = std::max(longestRecord, length);
    if (length < 149 || length > 350) report.fail(where, "text length " + std::to_string(length));
    if (text->find('\\') != std::string_view::npos) report.fail(where, "holds an escape sequence");
    std::vector<std::uint32_t> cps;
    if (!codePoints(*text, cps)) report.fail(where, "not UTF-8");
    for (std::uint32_t cp : cps) {
      if (cp >= 0x10000) report.fail(where, "character beyond the Basic Multilingual Plane");
      if (want.ascii && cp >= 0x80) report.fail(where, "not plain ASCII");
      // Counts letters from U+00C0 to U+024F, such as é (U+00E9), but not the multiplication and
      // division signs U+00D7 and U+00F7 that lie between them.
      accented |= (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7);
      fullWidthParens |= (cp == 0xFF08 || cp == 0xFF09);
      fullWidthComma |= cp == 0xFF0C;
    }

    // The ordered variant keeps the keys as written; plain json would sort them, and both the
    // round trip and the key check below would fail.
    const auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
      report.fail(where, "does not decode as a JSON object");
      continue;
    }
    // Writing the parsed value back without indentation or ASCII escapes must give the same text,
    // so a stray space between tokens shows up here.
    if (json.dump(-1, ' ', false) != *text) report.fail(where, "not compact JSON without escapes");
    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    // With both ends given, equal also compares the lengths, so a missing or extra key fails.
    if (!std::equal(keys.begin(), keys.end(), kKeys.begin(), kKeys.end())) {
      report.fail(where, "keys are not the seven keys in order");
      continue;
    }
    const auto stringIs = [&](const char* k, std::string_view v) {
      // json[k] finds an existing key because the key check above has passed.
      if (!json[k].is_string() || json[k].get<std::string>() != v) report.fail(where, std::string("bad ") + k);
    };
    stringIs("Category", "all");
    stringIs("isLogined", "false");
    stringIs("Locale", "zh_CN");
    stringIs("TotalQuestionNo", "1");
    const auto& options = json["options"];
    // The loops below index four options, so any other count has to leave the record here.
    if (!json["answer"].is_string() || !json["pic"].is_string() || !options.is_array() || options.size() != 4) {
      report.fail(where, "answer, pic or four options missing");
      continue;
    }
    std::vector<std::string> opts;
    for (const auto& o : options) {
      if (!o.is_string() || o.get<std::string>().empty()) report.fail(where, "an option is empty or not text");
      // An option that is not text goes in as an empty string, so the others keep their positions.
      opts.push_back(o.is_string() ? o.get<std::string>() : std::string());
    }
    const auto answer = json["answer"].get<std::string>();
    const auto pic = json["pic"].get<std::string>();

    int answerCount = 0;
    bool recordOver20 = false;
    for (std::size_t k = 0; k < 4; ++k) {
      const auto len = static_cast<int>(pq::utf16Length(opts[k]));
      longest = std::max(longest, len);
      if (len > 20) ++over20, recordOver20 = true;
      if (!opts[k].empty() && opts[k].back() == ' ') ++blanks;
      // An answer given twice counts at both of its positions, so the four position totals can add
      // up to more than the number of records.
      if (opts[k] == answer) ++answerCount, ++answerAt[k];
    }
    over20Records += recordOver20;
    if (answerCount == 0) report.fail(where, "the answer is none of the options");
    // Given twice is tallied rather than refused, since the expected figures allow for it: one
    // such record in life, none in the others.
    if (answerCount == 2) ++doubledAnswer;
    if (answerCount > 2) report.fail(where, "the answer is given more than twice");
    if (!answer.empty() && answer.back() == ' ') ++blankAnswers;
    for (const auto& o : opts) {
      if (o != answer && sources.lookalikes.alike(answer, o)) {
        ++lookalikes;
        report.fail(where, "\"" + o + "\" would also fairly answer where \"" + answer + "\" is right");
      }
    }
    if (lengthGivesAway(opts, answer)) {
      ++givenAway;
      report.fail(where, "the answer is the only long or the only short option");
    }
    // Groups the wrong options by text: with answer a and options a, b, b, c, the count for b is 2
    // and doubledWrong grows by one.
    std::map<std::string, int> wrong;
    for (const auto& o : opts)
      if (o != answer) ++wrong[o];
    for (const auto& [o, n] : wrong) {
      if (n == 2) ++doubledWrong;
      if (n > 2) report.fail(where, "a wrong option is given more than twice");
    }

    if (!isPicName(pic)) {
      report.fail(where, "picture name " + pic);
      continue;
    }
    const int number = std::stoi(pic.substr(3, 4));
    firstPic = std::min(firstPic, number);
    lastPic = std::max(lastPic, number);
    if (!allPics.insert(pic).second) report.fail(where, pic + " is used twice");
    // The list is keyed by bank and file name, as in "food/pic1288.jpg". The result is needed
    // again once the picture is loaded.
    const auto drawn = sources.pictures.find(key + "/" + pic);
    if (drawn == sources.pictures.end()) {
      report.fail(where, pic + " is not in the picture list");
    } else {
      // Testing for exactly 2 reports a repeated question once, however many more copies follow.
      if (++questions[pq::content::questionKey(drawn->second, answer)] == 2) {
        ++askedTwice;
        report.fail(where, "the same question as another record");
      }
      const std::string& caption = drawn->second.caption;
      const bool played = std::find(want.excluded.begin(), want.excluded.end(), i) == want.excluded.end();
      if (key == "Tavimo") {
        const std::string kind = pq::content::kindOf(sources.kinds, caption);
        // An excluded record still needs a caption of a known kind, but it does not add to the
        // kind's share.
        if (kind.empty()) report.fail(where, "a caption of no known kind: " + caption);
        else if (played) ++kinds[kind];
      }
    }

    const fs::path file = examBase / key / pic;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
      report.fail(where, "cannot load " + file.string());
      continue;
    }
    // Three bytes per pixel is the layout that pixelHash and questionRules read. It is a new
    // surface, so the loaded one can be freed at once.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!rgb || rgb->w != want.pictureW || rgb->h != want.pictureH) {
      report.fail(where, file.string() + " is not " + std::to_string(want.pictureW) + " x " +
                             std::to_string(want.pictureH));
    } else {
      ++pictures;
      // emplace keeps the first picture with a given hash, so the message names the earlier one
      // and the later one is missing from the distinct count.
      const auto [it, fresh] = hashes.emplace(pixelHash(rgb), key + "/" + pic);
      distinct += fresh;
      if (!fresh) report.fail(where, key + "/" + pic + " looks exactly like " + it->second);
      if (drawn != sources.pictures.end()) {
        for (const auto& fault : questionRules(sources, drawn->second, rgb, opts, answer, soundLetters, soundVowel)) {
          ++questionFaults;
          report.fail(where, fault);
        }
      }
    }
    // Also reached when the conversion failed: SDL_FreeSurface does nothing with null.
    SDL_FreeSurface(rgb);
  }

  for (int index : want.excluded) {
    if (!bank.getQuestion(index)) report.fail(key, "excluded index " + std::to_string(index) + " has no record");
  }
  report.figure("first picture number", firstPic, want.firstPic);
  report.figure("last picture number", lastPic, want.lastPic);
  report.figure("pictures loaded as " + std::to_string(want.pictureW) + " x " + std::to_string(want.pictureH) + " JPEG",
                pictures, want.count);
  report.figure("pictures unlike any other of all banks", distinct, want.count);
  report.figure("longest option (characters)", longest, want.longest);
  report.figure("options longer than 20", over20, want.over20);
  report.figure("records with such options", over20Records, want.over20Records);
  report.figure("options ending in a blank", blanks, want.blanks);
  report.figure("of these, answers", blankAnswers, want.blankAnswers);
  report.figure("records with a wrong option given twice", doubledWrong, want.doubledWrong);
  report.figure("records with the answer given twice", doubledAnswer, want.doubledAnswer);
  std::cout << "  record lengths: " << shortest << " to " << longestRecord << " (149 to 350)\n";
  std::cout << "  answer at option 1/2/3/4: " << answerAt[0] << " / " << answerAt[1] << " / " << answerAt[2]
            << " / " << answerAt[3] << '\n';
  for (int n : answerAt)
    if (n == 0) report.fail(key, "the answer never stands at one of the positions");
  std::cout << "  excluded indices present: " << want.excluded.size() << '\n';
  // Each of these faults was already reported at its record; a total other than 0 adds one more
  // failure here.
  report.figure("wrong options that would also fairly answer", lookalikes, 0);
  report.figure("answers told apart by their length", givenAway, 0);
  report.figure("questions asked twice", askedTwice, 0);
  report.figure("questions against their sound, colour, groups or feeling", questionFaults, 0);
  if (key == "Tavimo") {
    const int played = want.count - static_cast<int>(want.excluded.size());
    std::cout << "  kinds of question in the " << played << " records a game can draw:\n";
    int largest = 0;
    for (const auto& [kind, n] : kinds) {
      std::cout << "    " << kind << ": " << n << '\n';
      largest = std::max(largest, n);
    }
    // The cast rounds down: 369 records less 2 excluded leave 367, and 15 % of that is 55.05, so
    // 55 of one kind pass and 56 fail.
    const int most = static_cast<int>(kLargestKindShare * played);
    report.bounded("kinds of question (at least " + std::to_string(kFewestKinds) + ")", static_cast<int>(kinds.size()),
                   kinds.size() >= kFewestKinds);
    report.bounded("the largest kind (at most 15 %, " + std::to_string(most) + ")", largest, largest <= most);
    // The other direction of the kind check: a kind listed in kinds.tsv must have at least one
    // record that can be drawn.
    for (const auto& k : sources.kinds)
      if (!kinds.contains(k.name)) report.fail(key, "no record a game can draw is of the kind " + k.name);
    // The set is sorted, so the letters print in order and a gap is easy to spot.
    std::string letters(soundLetters.begin(), soundLetters.end());
    report.bounded("letters of the first-sound questions (" + letters + ", at least " +
                       std::to_string(kFewestSoundLetters) + ", vowels among them)",
                   static_cast<int>(soundLetters.size()), soundLetters.size() >= kFewestSoundLetters && soundVowel);
  }
  if (!want.ascii) {
    std::cout << "  accented letters / full-width parentheses / full-width commas: " << accented << " / "
              << fullWidthParens << " / " << fullWidthComma << '\n';
    if (!accented || !fullWidthParens || !fullWidthComma) report.fail(key, "expected characters missing");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: check_content EXAM_BASE_DIR [CONTENT_DIR]\n";
    // The exit status is 2 for wrong arguments and 1 for unreadable content, no JPEG support or
    // failed checks.
    return 2;
  }
  Sources sources;
  const fs::path contentDir = argc == 3 ? argv[2] : PICQUIZ_CONTENT_DIR;
  sources.kinds = pq::content::readKinds((contentDir / "kinds.tsv").string());
  // The loads run in this order and stop at the first that fails, so the message below names all
  // four files. An empty list of kinds counts as unreadable, as no caption could then be matched
  // to a kind.
  if (!sources.lookalikes.load((contentDir / "lookalikes.txt").string()) ||
      !pq::content::readPictures(contentDir / "pictures.tsv", sources.pictures) || sources.kinds.empty() ||
      !sources.sounds.loadNearSounds((contentDir / "words" / "near_sounds.tsv").string())) {
    std::cerr << "check_content: cannot read lookalikes.txt, pictures.tsv, kinds.tsv or words/near_sounds.tsv in "
              << contentDir << '\n';
    return 1;
  }
  // IMG_Init returns the formats that are ready, so the JPEG bit itself is tested.
  if ((IMG_Init(IMG_INIT_JPG) & IMG_INIT_JPG) == 0) {
    std::cerr << "check_content: cannot start SDL_image\n";
    return 1;
  }
  Report report;
  // Shared by the three calls below, so of two banks using the same picture or name, the one
  // checked later gets the failure.
  std::set<std::string> allPics;
  std::map<std::uint64_t, std::string> hashes;
  checkBank(pq::QA_food(), argv[1], sources, report, allPics, hashes);
  checkBank(pq::QA_Tavimo(), argv[1], sources, report, allPics, hashes);
  checkBank(pq::QA_life(), argv[1], sources, report, allPics, hashes);
  std::cout << "Picture names used: " << allPics.size() << " (unique across banks)\n";
  IMG_Quit();
  SDL_Quit();
  if (report.failures() != 0) {
    std::cout << report.failures() << " failures\n";
    return 1;
  }
  std::cout << "All content checks passed\n";
  return 0;
}
