#include "shell/ScreenFlow.h"

#include <array>
#include <utility>

namespace pq {

namespace {

// From a question nine in ten answers lead to the next one; a game's tenth to its end.
constexpr std::string_view kFromSplash[] = {"start"};
constexpr std::string_view kFromStart[] = {"charactor", "award"};
constexpr std::string_view kFromAward[] = {"start"};
constexpr std::string_view kFromCharactor[] = {"game", "start"};
constexpr std::string_view kFromGame[] = {"success", "failure", "start"};
constexpr std::string_view kFromResult[] = {"game", "end", "start"};
constexpr std::string_view kFromEnd[] = {"game", "start"};

constexpr std::array<std::pair<std::string_view, std::span<const std::string_view>>, 8> kFlow{{
    {"splash", kFromSplash},
    {"start", kFromStart},
    {"award", kFromAward},
    {"charactor", kFromCharactor},
    {"game", kFromGame},
    {"success", kFromResult},
    {"failure", kFromResult},
    {"end", kFromEnd},
}};

}  // namespace

std::span<const std::string_view> screensAfter(std::string_view screen) {
  for (const auto& [from, to] : kFlow)
    if (from == screen) return to;
  return {};
}

}  // namespace pq
