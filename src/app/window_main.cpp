// picquiz_window: the game in its window and nothing else (no script driver, no headless
// platform), the smallest program the window backend and the app room make.
#include <cstdlib>

#include "app/Game.h"
#include "app/SdlApp.h"

int main() {
  pq::GameOptions options;
  options.dataRoot = pq::installedDataRoot();
  if (const char* root = std::getenv("PICQUIZ_DATA_ROOT"); root && *root) options.dataRoot = root;
  options.dataDir = pq::defaultStoreDir();
  return pq::runWindow(options, "", false);
}
