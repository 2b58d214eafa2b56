/*
 * Opens no window: writes a notice to standard error and returns 1.
 */
#include "platform/sdl/SdlApp.h"
#include <iostream>
namespace pq {
int runWindow(const GameOptions&, const std::string&, bool) {
  std::cerr << "picquiz: the window is not built yet; use --headless --script\n";
  return 1;
}
}  // namespace pq
