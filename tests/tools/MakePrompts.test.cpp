// The prompt maker on small banks of its own: it speaks every caption and option, the same text
// gives the same bytes whatever else is spoken, the cache is used, and prompts of texts that are
// gone are removed.
#ifdef PICQUIZ_HAVE_SDL
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PromptPath.h"
#include "shell/GameWords.h"
#include "support/TempDir.h"

namespace pq::test {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// The game's own words, which every run speaks besides the banks' texts: the tutorial's two
/// steps and the rest (shell/GameWords.h).
const int kGameOwn = 2 + int(words::gameWords().size());

/// The tool's closing line for a bank of bankTexts texts.
std::string made(int bankTexts, int spoken, int fromCache) {
  return std::to_string(bankTexts + kGameOwn) + " prompts (" + std::to_string(spoken) + " spoken, " +
         std::to_string(fromCache) + " from the cache)";
}

std::string record(const std::string& pic, const std::vector<std::string>& options) {
  std::string r = "{\"answer\":\"" + options[0] + "\",\"pic\":\"" + pic + "\",\"options\":[";
  for (std::size_t i = 0; i < options.size(); ++i) r += (i ? ",\"" : "\"") + options[i] + "\"";
  return r + "]}\n";
}

class MakePrompts : public ::testing::Test {
 protected:
  MakePrompts() {
    write(dir.path() / "pictures.tsv",
          "# picture\tbank\tcaption\tbackground\temoji\n"
          "p1.jpg\tzoo\tWhat is this?\tFFFFFF\t1F42F\n"
          "p2.jpg\tzoo\tHow many can you see?\tFFFFFF\t1F42F\n"
          "p1.jpg\tother\tNot this bank\tFFFFFF\t1F42F\n");
  }
  /// Runs the tool; returns its exit status and keeps its output in `said`.
  int run(const std::string& args) {
    const fs::path out = dir.path() / "said.txt";
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 '" + std::string(PICQUIZ_BINARY_DIR) + "/bin/make_prompts' --voice " +
                            voice + " " + args + " >'" + out.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    said = read(out);
    return status;
  }
  fs::path prompt(const fs::path& data, const std::string& text) { return data / promptPath(text); }

  TempDir dir;
  std::string voice = "rms";
  std::string said;
};

TEST_F(MakePrompts, SpeaksEveryCaptionAndOptionOnceTheSameWayWhateverTheOrder) {
  write(dir.path() / "zoo.jsonl", record("p1.jpg", {"a tiger", "a lion", "", "a cat"}) +
                                      record("p2.jpg", {"two cats", "a tiger", "three cats", "a lion"}));
  const fs::path a = dir.path() / "a";
  ASSERT_EQ(run("'" + a.string() + "' '" + (dir.path() / "pictures.tsv").string() + "' '" +
                (dir.path() / "zoo.jsonl").string() + "'"),
            0)
      << said;
  const std::vector<std::string> texts = {"What is this?", "a tiger", "a lion", "a cat",
                                          "How many can you see?", "two cats", "three cats"};
  for (const auto& t : texts) EXPECT_TRUE(fs::exists(prompt(a, t))) << t;
  EXPECT_FALSE(fs::exists(prompt(a, "Not this bank")));  // another bank's caption
  int files = 0;
  for (const auto& e : fs::directory_iterator(a / kPromptFolder)) files += e.path().extension() == ".ogg";
  EXPECT_EQ(files, int(texts.size()) + kGameOwn);  // and the game's own words
  const std::string list = read(a / kPromptFolder / "prompts.tsv");
  EXPECT_NE(list.find(promptPath("a tiger") + "\ta tiger\n"), std::string::npos) << list;

  // The same texts in another order, in another folder: byte for byte the same prompts.
  write(dir.path() / "zoo.jsonl", record("p2.jpg", {"three cats", "a lion", "two cats", "a tiger"}) +
                                      record("p1.jpg", {"a cat", "a tiger", "a lion", ""}));
  const fs::path b = dir.path() / "b";
  ASSERT_EQ(run("'" + b.string() + "' '" + (dir.path() / "pictures.tsv").string() + "' '" +
                (dir.path() / "zoo.jsonl").string() + "'"),
            0)
      << said;
  for (const auto& t : texts) {
    const std::string bytes = read(prompt(a, t));
    EXPECT_GT(bytes.size(), 200u) << t;
    EXPECT_EQ(bytes.substr(0, 4), "OggS") << t;
    EXPECT_EQ(bytes, read(prompt(b, t))) << t;
  }
}

TEST_F(MakePrompts, TakesPromptsFromTheCacheAndRemovesThoseOfTextsThatAreGone) {
  const std::string pictures = "'" + (dir.path() / "pictures.tsv").string() + "' ";
  const std::string bank = "'" + (dir.path() / "zoo.jsonl").string() + "'";
  const fs::path cache = dir.path() / "cache";
  write(dir.path() / "zoo.jsonl", record("p1.jpg", {"a tiger", "a lion"}));
  const fs::path first = dir.path() / "first";
  ASSERT_EQ(run("--cache '" + cache.string() + "' '" + first.string() + "' " + pictures + bank), 0) << said;
  EXPECT_NE(said.find(made(3, 3 + kGameOwn, 0)), std::string::npos) << said;

  // A fresh folder with the same cache speaks nothing again and gets the same files.
  const fs::path second = dir.path() / "second";
  ASSERT_EQ(run("--cache '" + cache.string() + "' '" + second.string() + "' " + pictures + bank), 0) << said;
  EXPECT_NE(said.find(made(3, 0, 3 + kGameOwn)), std::string::npos) << said;
  EXPECT_EQ(read(prompt(first, "a lion")), read(prompt(second, "a lion")));

  // The bank reworded: the new text is spoken, the old one's prompt leaves the folder.
  write(dir.path() / "zoo.jsonl", record("p1.jpg", {"a tiger", "a big lion"}));
  ASSERT_EQ(run("--cache '" + cache.string() + "' '" + second.string() + "' " + pictures + bank), 0) << said;
  EXPECT_NE(said.find(made(3, 1, 0)), std::string::npos) << said;
  EXPECT_TRUE(fs::exists(prompt(second, "a big lion")));
  EXPECT_FALSE(fs::exists(prompt(second, "a lion")));

  // Another voice or the other codec is another recipe: everything is made again, and not from the
  // first one's cache.
  voice = "kal16";
  const std::string rms = read(prompt(second, "a tiger"));
  ASSERT_EQ(run("--cache '" + cache.string() + "' '" + second.string() + "' " + pictures + bank), 0) << said;
  EXPECT_NE(said.find(made(3, 3 + kGameOwn, 0)), std::string::npos) << said;
  EXPECT_NE(read(prompt(second, "a tiger")), rms);
  ASSERT_EQ(run("--codec vorbis --cache '" + cache.string() + "' '" + second.string() + "' " + pictures + bank), 0)
      << said;
  EXPECT_NE(said.find(made(3, 3 + kGameOwn, 0)), std::string::npos) << said;
  EXPECT_NE(read(prompt(second, "a tiger")).find("\x01vorbis"), std::string::npos);
}

TEST_F(MakePrompts, RefusesWhatItCannotRead) {
  write(dir.path() / "broken.jsonl", "{\"pic\":\"p1.jpg\",\"options\":[\"a tiger\"]}\nnot json\n");
  const std::string out = "'" + (dir.path() / "out").string() + "' ";
  const std::string pictures = "'" + (dir.path() / "pictures.tsv").string() + "' ";
  EXPECT_NE(run(out + pictures + "'" + (dir.path() / "broken.jsonl").string() + "'"), 0);
  EXPECT_NE(said.find("broken.jsonl:2: not a JSON object"), std::string::npos) << said;
  EXPECT_NE(run(out + pictures + "'" + (dir.path() / "missing.jsonl").string() + "'"), 0);
  EXPECT_NE(run(out + "'" + (dir.path() / "missing.tsv").string() + "' '" + (dir.path() / "broken.jsonl").string() + "'"),
            0);
  EXPECT_NE(run("--voice nobody " + out + pictures + "'" + (dir.path() / "broken.jsonl").string() + "'"), 0);
  EXPECT_NE(run("--codec mp3 " + out + pictures + "'" + (dir.path() / "broken.jsonl").string() + "'"), 0);
}

}  // namespace
}  // namespace pq::test
#endif
