// Advertising start-up: the extension is started with the configured publisher identifier and
// 40000 and then asked for a bottom banner, on every architecture; without a well-formed
// identifier it is not asked for anything and the game plays on.
#include <cstdlib>
#include <optional>

#include "platform/OfflineAdExtension.h"
#include "support/GameFixture.h"

namespace pq::test {
namespace {

constexpr const char* kVar = "PICQUIZ_AD_PUBLISHER_ID";

class AdvertisingTest : public GameFixture {
 protected:
  void SetUp() override {
    if (const char* v = std::getenv(kVar)) saved_ = v;
  }
  void TearDown() override {
    if (saved_) setenv(kVar, saved_->c_str(), 1);
    else unsetenv(kVar);
  }
  void setId(const char* id) {
    if (id) setenv(kVar, id, 1);
    else unsetenv(kVar);
  }
  std::string calls() {
    auto* ads = dynamic_cast<OfflineAdExtension*>(&platform().ads());
    if (!ads) return "<not the offline extension>";
    std::string s;
    for (const auto& c : ads->calls) s += (s.empty() ? "" : " ") + c.what + "(" + c.text + "," + std::to_string(c.number) + ")";
    return s;
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(AdvertisingTest, AWellFormedIdentifierStartsTheExtensionThenAsksForABottomBanner) {
  for (const char* a : {"x86_64", "ARM"}) {
    SCOPED_TRACE(a);
    arch = a;
    setId("pub-01234567890");
    launch();
    EXPECT_EQ(calls(), "start(pub-01234567890,40000) showBanner(,12)");
  }
}

TEST_F(AdvertisingTest, IdentifierLengthIsCountedInCharactersNotBytes) {
  struct Case {
    const char* id;
    const char* calls;
  };
  const Case cases[] = {
      {"\xC3\xA4\xC3\xB6\xC3\xBC" "abcdefghijkl", "start(\xC3\xA4\xC3\xB6\xC3\xBC" "abcdefghijkl,40000) showBanner(,12)"},  // 15 characters, 18 bytes
      {"\xC3\xA4" "abcdefghijklm", ""},                                                                              // 15 bytes, 14 characters
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    setId(c.id);
    launch();
    EXPECT_EQ(calls(), c.calls);
  }
}

TEST_F(AdvertisingTest, WithoutAWellFormedIdentifierNothingIsAskedAndTheGamePlaysOn) {
  const std::optional<std::string> ids[] = {std::nullopt, "", "pub-0123456789", "pub-012345678901"};
  for (const auto& id : ids) {
    SCOPED_TRACE(id ? "'" + *id + "'" : "absent");
    setId(id ? id->c_str() : nullptr);
    launchToStart();
    EXPECT_EQ(calls(), "");
    beginGame(1);
  }
}

}  // namespace
}  // namespace pq::test
