// The spoken prompts made by the build, checked over the bank the game plays and the game's own
// words: every question caption, every option and every word has its file, the window's mixer
// decodes it, and it lasts a sensible time.
#ifdef PICQUIZ_HAVE_SDL
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <algorithm>
#include <cctype>

#include "platform/PromptPath.h"
#include "platform/sdl/Mixer.h"
#include "quiz/QA_Tavimo.h"
#include "quiz/QuestionCaptions.h"
#include "quiz/TutorialWords.h"
#include "shell/GameWords.h"

namespace pq::test {
namespace {

namespace fs = std::filesystem;

/// picture file name -> caption of the bank's records, from the picture list.
std::map<std::string, std::string> captionsOf(const std::string& bank) {
  std::map<std::string, std::string> out;
  std::ifstream in(std::string(PICQUIZ_SOURCE_DIR) + "/content/pictures.tsv");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const auto a = line.find('\t'), b = line.find('\t', a + 1), c = line.find('\t', b + 1);
    if (c == std::string::npos) continue;
    if (line.substr(a + 1, b - a - 1) == bank) out[line.substr(0, a)] = line.substr(b + 1, c - b - 1);
  }
  return out;
}

/// Every distinct caption and option of the played bank, as the game holds them, the tutorial's
/// words and the game's own.
std::set<std::string> textsOfThePlayedBank() {
  QA_Tavimo bank;
  const auto captions = captionsOf(std::string(bank.category));
  std::set<std::string> texts{std::string(kTutorialStep1Words), std::string(kTutorialStep2Words)};
  for (std::string_view w : words::gameWords()) texts.emplace(w);
  for (int i = 0; i < bank.getTotalNum(); ++i) {
    const auto record = nlohmann::json::parse(*bank.getQuestion(i));
    const auto caption = captions.find(record.at("pic").get<std::string>());
    EXPECT_NE(caption, captions.end()) << "record " << i << " has no caption";
    if (caption != captions.end()) {
      texts.insert(caption->second);
      EXPECT_EQ(questionCaption(bank.category, i), caption->second) << "the game would say another question";
    }
    for (const auto& o : record.at("options"))
      if (!o.get<std::string>().empty()) texts.insert(o.get<std::string>());
  }
  return texts;
}

/// The window's own mixer on SDL's dummy audio device, decoding as the game does.
struct Decoder {
  Decoder() {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) == 0) mixer = openMixer();
  }
  ~Decoder() {
    mixer.reset();
    SDL_Quit();
  }
  /// Seconds of sound in the decoded file; nothing when the mixer cannot decode it.
  std::optional<double> seconds(const fs::path& file) const {
    Clip clip = mixer->decode(file.string());
    if (!clip) return std::nullopt;
    return double(clip->frames()) / mixer->rate();
  }
  std::unique_ptr<Mixer> mixer;
};

TEST(Prompts, EveryTextOfThePlayedBankHasAPromptThatDecodesAndLastsASensibleTime) {
  const auto texts = textsOfThePlayedBank();
  ASSERT_GT(texts.size(), 40u);  // ten questions' worth at least: the bank was read
  Decoder mixer;
  ASSERT_TRUE(mixer.mixer) << SDL_GetError();
  int checked = 0;
  double shortest = 1e9, longest = 0;
  for (const auto& text : texts) {
    const fs::path file = fs::path(PICQUIZ_DATA_DIR) / promptPath(text);
    if (!fs::exists(file)) {
      ADD_FAILURE() << "no prompt for \"" << text << "\" (" << file << ")";
      continue;
    }
    const auto s = mixer.seconds(file);
    if (!s) {
      ADD_FAILURE() << file << " (\"" << text << "\") does not decode";
      continue;
    }
    EXPECT_GE(*s, 0.25) << "\"" << text << "\"";  // a short number word ("two") takes 0.3 s
    EXPECT_LE(*s, 4.0) << "\"" << text << "\"";
    shortest = std::min(shortest, *s);
    longest = std::max(longest, *s);
    ++checked;
  }
  EXPECT_EQ(checked, int(texts.size()));
  std::cout << checked << " prompts, " << shortest << " s to " << longest << " s\n";
}

TEST(Prompts, LongerTextsAreSpokenAtAPaceAFourYearOldFollows) {
  // Texts of four words or more, at most 3.5 words a second over the prompt as played.
  constexpr int kFromWords = 4;
  constexpr double kMostWordsPerSecond = 3.5;
  Decoder mixer;
  ASSERT_TRUE(mixer.mixer) << SDL_GetError();
  int longer = 0;
  double fastest = 0;
  std::string fastestText;
  for (const auto& text : textsOfThePlayedBank()) {
    std::istringstream in(text);
    int words = 0;
    for (std::string w; in >> w;) words += std::any_of(w.begin(), w.end(), [](unsigned char c) { return std::isalnum(c); });
    if (words < kFromWords) continue;
    const auto s = mixer.seconds(fs::path(PICQUIZ_DATA_DIR) / promptPath(text));
    ASSERT_TRUE(s) << text;
    ++longer;
    EXPECT_LE(words / *s, kMostWordsPerSecond) << "\"" << text << "\": " << words << " words in " << *s << " s";
    if (words / *s > fastest) fastest = words / *s, fastestText = text;
  }
  EXPECT_GT(longer, 20);  // the captions were found
  std::cout << longer << " texts of " << kFromWords << " words or more, the fastest " << fastest << " words/s (\""
            << fastestText << "\")\n";
}

TEST(Prompts, TheWholeSetFitsInSixMegabytesInstalled) {
  std::uintmax_t bytes = 0, onDisk = 0;
  int files = 0;
  for (const auto& e : fs::directory_iterator(fs::path(PICQUIZ_DATA_DIR) / kPromptFolder)) {
    struct stat st {};
    ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
    bytes += std::uintmax_t(st.st_size);
    onDisk += std::uintmax_t(st.st_blocks) * 512;  // what the files take in whole blocks
    files += e.path().extension() == ".ogg";
  }
  EXPECT_GE(files, int(textsOfThePlayedBank().size()));
  EXPECT_LE(onDisk, 6'000'000u);
  std::cout << files << " files, " << bytes << " bytes, " << onDisk << " bytes on disk\n";
}

}  // namespace
}  // namespace pq::test
#endif
