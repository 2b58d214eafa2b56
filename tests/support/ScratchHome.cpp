// Every test process gets a home of its own under the run's scratch folder: HOME and the XDG
// folders point there before the first test, so neither the game (its stores, its drawings' disk
// cache), nor a library it loads (fontconfig's cache, the sound server's settings), nor a child
// process ever writes into the user's own folders, and two runs on one machine share nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace pq::test {
namespace {

class ScratchHome : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "picquiz-home-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "cannot make a home from " << pattern;
    home_ = pattern;
    ::setenv("HOME", home_.c_str(), 1);
    for (const char* var : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
      std::filesystem::path dir = home_ / var;
      std::error_code ec;
      std::filesystem::create_directory(dir, ec);
      ::setenv(var, dir.c_str(), 1);
    }
  }
  void TearDown() override {
    std::error_code ec;
    if (!home_.empty()) std::filesystem::remove_all(home_, ec);
  }

 private:
  std::filesystem::path home_;
};

[[maybe_unused]] ::testing::Environment* const kScratchHome = ::testing::AddGlobalTestEnvironment(new ScratchHome);

}  // namespace
}  // namespace pq::test
