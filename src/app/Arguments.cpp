#include "app/Arguments.h"

#include <getopt.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <system_error>

namespace pq {

const char* const kUsage =
    "usage: picquiz [--headless] [--script FILE|-] [--data-dir DIR] [--seed N] [--arch NAME] [--phone] [--window-size WxH]";

namespace {

// A window larger than any screen's pixels is a typing mistake, and SDL refuses such sizes anyway.
constexpr int kMaxWindowSide = 16384;

/// A whole number written with digits alone, all of text, in [lo, hi].
template <class T>
bool whole(std::string_view text, T lo, T hi, T* out) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;  // from_chars takes '-'
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool windowSize(std::string_view text, int* w, int* h) {
  const auto x = text.find('x');
  return x != std::string_view::npos && whole(text.substr(0, x), 1, kMaxWindowSide, w) &&
         whole(text.substr(x + 1), 1, kMaxWindowSide, h);
}

enum Option : int { kHeadless = 1, kPhone, kScript, kDataDir, kSeed, kArch, kWindowSize };

const option kOptions[] = {
    {"headless", no_argument, nullptr, kHeadless},       {"phone", no_argument, nullptr, kPhone},
    {"script", required_argument, nullptr, kScript},     {"data-dir", required_argument, nullptr, kDataDir},
    {"seed", required_argument, nullptr, kSeed},         {"arch", required_argument, nullptr, kArch},
    {"window-size", required_argument, nullptr, kWindowSize}, {nullptr, 0, nullptr, 0},
};

/// Whether arg names the option in full ("--name" or "--name=..."): getopt_long also takes any
/// unambiguous beginning of a name, which a later option could make ambiguous.
bool spelledOut(const char* arg, const char* name) {
  const std::size_t n = std::strlen(name);
  return arg[0] == '-' && arg[1] == '-' && std::strncmp(arg + 2, name, n) == 0 && (arg[2 + n] == '\0' || arg[2 + n] == '=');
}

}  // namespace

bool readArguments(int argc, char** argv, Arguments* out, std::string* why) {
  // getopt_long keeps its place between calls in globals: start afresh, say nothing itself (the
  // reason comes back in *why), and stop at the first word that is no option rather than moving
  // it to the end.
  optind = 0;
  opterr = 0;
  int index = -1;
  for (int c; (c = getopt_long(argc, argv, "+:", kOptions, &index)) != -1; index = -1) {
    // The word that held the option: the one before its value when the value was the next word
    // (a refused option is always the last word read).
    const char* arg = argv[optind - (c != '?' && c != ':' && optarg && optarg == argv[optind - 1] ? 2 : 1)];
    if (c == ':') {
      *why = std::string("a value is missing after ") + arg;
      return false;
    }
    if (c == '?') {
      *why = std::string("unknown option ") + arg;
      for (const option& o : kOptions)
        if (o.name && o.has_arg == no_argument && spelledOut(arg, o.name)) *why = std::string("--") + o.name + " takes no value";
      return false;
    }
    if (index < 0 || !spelledOut(arg, kOptions[index].name)) {
      *why = std::string("unknown option ") + arg + " (options are written in full)";
      return false;
    }
    const std::string value = optarg ? optarg : "";
    switch (c) {
      case kHeadless: out->headless = true; break;
      case kPhone: out->phone = true; break;
      case kScript: out->script = value; break;
      case kDataDir: out->options.dataDir = value; break;
      case kArch: out->options.arch = value; break;
      case kSeed:
        if (!whole<std::uint64_t>(value, 0, UINT64_MAX, &out->options.seed)) {
          *why = "--seed takes a whole number from 0 to " + std::to_string(UINT64_MAX) + ", not '" + value + "'";
          return false;
        }
        out->options.seeded = true;
        break;
      case kWindowSize:
        if (!windowSize(value, &out->options.windowW, &out->options.windowH)) {
          *why = "--window-size takes WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxWindowSide) + ", not '" +
                 value + "'";
          return false;
        }
        break;
      default: *why = std::string("unknown option ") + arg; return false;
    }
  }
  if (optind < argc) {
    *why = std::string("unexpected argument '") + argv[optind] + "'";
    return false;
  }
  // --phone plays as on a phone: the device reports ARM, so the phone's hooks are on (the back key
  // asks before leaving, the background pauses and mutes, the screen stays awake), unless --arch
  // names another processor.
  if (out->phone && !out->options.arch) out->options.arch = "ARM";
  return true;
}

}  // namespace pq
