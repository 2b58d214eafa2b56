#include "platform/PromptPath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

namespace pq {
namespace {

TEST(PromptPath, ReadableNameAndHashOfTheExactText) {
  // The hashes are FNV-1a of the UTF-8 bytes, worked out by hand: a prompt made by one build is
  // found by every other build and by the browser, so the names must never drift.
  const std::pair<const char*, const char*> cases[] = {
      {"a door", "prompts/a-door-846d386c.ogg"},
      {"What colour is it?", "prompts/what-colour-is-it-2dfff789.ogg"},
      {"It is sunny.", "prompts/it-is-sunny-8391bed7.ogg"},  // punctuation only in the hash
      {"It is sunny", "prompts/it-is-sunny-2df3a803.ogg"},
      {"a pig ", "prompts/a-pig-ddb01bc8.ogg"},  // a trailing blank is another text
      {"a pig", "prompts/a-pig-56e1f238.ogg"},
      {"crème brûlée", "prompts/cr-me-br-l-e-b32a67f2.ogg"},
      {"../../etc/passwd", "prompts/etc-passwd-6fadc99a.ogg"},  // never leaves the folder
      {"!!!", "prompts/2d53a722.ogg"},
      {"", ""},
  };
  for (const auto& [text, path] : cases) EXPECT_EQ(promptPath(text), path) << text;
}

TEST(PromptPath, LongTextsKeepAShortNameWithoutATrailingDash) {
  const std::string text = "a very long option text that goes on and on past forty letters";
  const std::string path = promptPath(text);
  const std::string name = path.substr(8, path.size() - 8 - 13);  // between "prompts/" and "-hash.ogg"
  EXPECT_EQ(name, "a-very-long-option-text-that-goes-on-and");
  EXPECT_LE(name.size(), 40u);
  // Cut at 40 characters where the 40th is a dash: the dash goes, the hash follows one dash.
  EXPECT_EQ(promptPath("abcdefghij abcdefghij abcdefghij abcdef ghij").substr(8, 41),
            "abcdefghij-abcdefghij-abcdefghij-abcdef-4");
}

TEST(PromptPath, EveryTextOfEveryBankHasItsOwnSafeFile) {
  std::map<std::string, std::string> byPath;
  const std::regex safe("prompts/([a-z0-9]+(-[a-z0-9]+)*-)?[0-9a-f]{8}\\.ogg");
  int texts = 0;
  const auto check = [&](const std::string& text) {
    if (text.empty()) return;
    const std::string path = promptPath(text);
    EXPECT_TRUE(std::regex_match(path, safe)) << path;
    auto [it, added] = byPath.emplace(path, text);
    EXPECT_TRUE(added || it->second == text) << "\"" << text << "\" and \"" << it->second << "\" share " << path;
    ++texts;
  };
  for (const char* bank : {"food", "life", "Tavimo"}) {
    std::ifstream in(std::string(PICQUIZ_SOURCE_DIR) + "/content/" + bank + ".jsonl");
    for (std::string line; std::getline(in, line);) {
      const auto record = nlohmann::json::parse(line);
      for (const auto& o : record.at("options")) check(o.get<std::string>());
    }
  }
  std::ifstream pictures(std::string(PICQUIZ_SOURCE_DIR) + "/content/pictures.tsv");
  for (std::string line; std::getline(pictures, line);) {
    const auto b = line.find('\t', line.find('\t') + 1);
    if (line[0] != '#' && b != std::string::npos) check(line.substr(b + 1, line.find('\t', b + 1) - b - 1));
  }
  EXPECT_GT(texts, 3000);
}

}  // namespace
}  // namespace pq
