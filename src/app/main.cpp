// picquiz: the game. Without options it opens the window; --headless --script runs a script on
// the deterministic platform.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "app/Arguments.h"
#include "app/Game.h"
#include "app/ScriptDriver.h"
#include "platform/headless/HeadlessPlatform.h"
#ifdef PICQUIZ_HAVE_SDL
#include "app/SdlApp.h"
#endif

// Exits with 2 for bad arguments or a script line that cannot run, and 1 when the game or the
// script file cannot be opened.
int main(int argc, char** argv) {
  pq::Arguments args;
  pq::GameOptions& options = args.options;
  options.dataRoot = pq::installedDataRoot();
  // A variable that is set but empty counts as unset. Both folders are filled in before
  // readArguments, which receives the same args.
  if (const char* root = std::getenv("PICQUIZ_DATA_ROOT"); root && *root) options.dataRoot = root;
  options.dataDir = pq::defaultStoreDir();
  std::string why;
  if (!pq::readArguments(argc, argv, &args, &why)) {
    std::cerr << "picquiz: " << why << "\n" << pq::kUsage << "\n";
    return 2;
  }
  const std::string& script = args.script;
  if (args.headless && script.empty()) {
    std::cerr << "picquiz: --headless needs --script\n" << pq::kUsage << "\n";
    return 2;
  }
  if (args.headless) {
    // A script may play game after game: each picture's header is read once for all of them.
    pq::ImageInfoCache pictureSizes;
    auto platform = std::make_unique<pq::HeadlessPlatform>(options.dataRoot,
                                                           pq::deviceStores(options.dataDir));
    // The platform keeps a plain pointer, so the cache is declared before the game: locals are
    // destroyed in reverse order, and the cache must outlive its user.
    platform->pictureSizes = &pictureSizes;
    pq::useDeviceFolders(*platform, options.dataDir);
    std::string error;
    // Ownership of the platform passes to the game here, so its set-up has to be done before this
    // call.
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
  // An empty script is allowed here: runWindow then plays until the player leaves.
  return pq::runWindow(options, script, args.phone);
#else
  std::cerr << "picquiz: built without the window backend; use --headless --script\n";
  return 1;
#endif
}
