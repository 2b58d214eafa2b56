#pragma once
/// The program's command line: which platform, which script, and the game's options. Read strictly:
/// an option it does not know, an option written short, a value missing, a number with anything
/// around it (a sign, a blank, letters) or out of range, or a word that is no option, is refused as
/// a whole, and the program stops with the usage line instead of playing with a guess.

#include <string>

#include "app/Game.h"

namespace pq {

struct Arguments {
  bool headless = false;
  bool phone = false;  ///< as on a phone: ARM unless --arch says otherwise; Escape is the back key
  std::string script;  ///< a script file, "-" for standard input, empty for none
  GameOptions options;
};

/// The usage line, for the program to print when the command line is refused.
extern const char* const kUsage;

/// Reads argv over what *out holds already (the defaults); false, with what was wrong in *why,
/// when the command line is refused.
bool readArguments(int argc, char** argv, Arguments* out, std::string* why);

}  // namespace pq
