#pragma once
/// The program the process tests run with --headless: the desktop program, or another build of the
/// same driver named by PICQUIZ_HEADLESS_EXE (the browser build's node runner, web/test).

#include <cstdlib>
#include <string>

namespace pq::test {

inline std::string headlessExe() {
  const char* other = std::getenv("PICQUIZ_HEADLESS_EXE");
  return other && *other ? other : PICQUIZ_EXE;
}

}  // namespace pq::test
