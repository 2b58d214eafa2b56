// picquiz: the game. Without options it opens the window; --headless --script runs a script on
// the deterministic platform.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "app/Game.h"
#include "app/ScriptDriver.h"
#include "platform/headless/HeadlessPlatform.h"
#ifdef PICQUIZ_HAVE_SDL
#include "app/SdlApp.h"
#endif

namespace {

int usage() {
  std::cerr << "usage: picquiz [--headless] [--script FILE|-] [--data-dir DIR] [--seed N] [--arch NAME] [--phone] [--window-size WxH]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false, phone = false;
  std::string script;
  pq::GameOptions options;
  options.dataRoot = pq::installedDataRoot();
  if (const char* root = std::getenv("PICQUIZ_DATA_ROOT"); root && *root) options.dataRoot = root;
  options.dataDir = pq::defaultStoreDir();
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") headless = true;
    else if (a == "--phone") phone = true;
    else if (a == "--script") { if (!value(script)) return usage(); }
    else if (a == "--data-dir") { if (!value(options.dataDir)) return usage(); }
    else if (a == "--arch") { if (!value(v)) return usage(); options.arch = v; }
    else if (a == "--window-size") {
      if (!value(v) || std::sscanf(v.c_str(), "%dx%d", &options.windowW, &options.windowH) != 2 ||
          options.windowW < 1 || options.windowH < 1 || options.windowW > 16384 || options.windowH > 16384)
        return usage();
    } else if (a == "--seed") {
      if (!value(v)) return usage();
      try { options.seed = std::stoull(v); } catch (...) { return usage(); }
      options.seeded = true;
    } else return usage();
  }
  if (headless) {
    if (script.empty()) return usage();
    auto platform = std::make_unique<pq::HeadlessPlatform>(options.dataRoot,
                                                           pq::deviceStores(options.dataDir));
    pq::useDeviceFolders(*platform, options.dataDir);
    std::string error;
    auto game = pq::Game::create(std::move(platform), options, &error);
    if (!game) {
      std::cerr << "picquiz: " << error << "\n";
      return 1;
    }
    game->reportSavingTo(std::cerr);
    pq::ScriptDriver driver(*game);
    if (script == "-") return driver.run(std::cin, std::cout, std::cerr);
    std::ifstream in(script);
    if (!in) {
      std::cerr << "picquiz: cannot read script " << script << "\n";
      return 1;
    }
    return driver.run(in, std::cout, std::cerr);
  }
#ifdef PICQUIZ_HAVE_SDL
  return pq::runWindow(options, script, phone);
#else
  (void)phone;
  std::cerr << "picquiz: built without the window backend; use --headless --script\n";
  return 1;
#endif
}
