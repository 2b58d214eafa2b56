#include "platform/sdl/FontFiles.h"

#include <SDL.h>
#include <fontconfig/fontconfig.h>

namespace pq {

namespace {

// Font file for a fontconfig pattern, but only when the match really is of that family (fontconfig
// otherwise answers with whatever it has). The file's usual place is tried only when fontconfig
// cannot start: otherwise fontconfig knows every installed font, and a font it does not know is
// not installed for this user (so a font configuration of one's own, FONTCONFIG_FILE, is obeyed).
std::string findFont(const char* pattern, const char* family, const char* fallbackPath) {
  std::string file;
  const bool fontconfig = FcInit();
  if (fontconfig) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
      FcChar8* f = nullptr;
      FcChar8* fam = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch &&
          FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch &&
          std::string(reinterpret_cast<char*>(fam)) == family)
        file = reinterpret_cast<char*>(f);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  }
  if (file.empty() && !fontconfig) {
    if (SDL_RWops* rw = SDL_RWFromFile(fallbackPath, "rb")) {
      SDL_RWclose(rw);
      file = fallbackPath;
    }
  }
  return file;
}

}  // namespace

FontFiles findFontFiles() {
  return {findFont("Andika:style=Regular", "Andika", "/usr/share/fonts/truetype/andika/Andika-Regular.ttf"),
          findFont("Andika:style=Bold", "Andika", "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"),
          findFont("Droid Sans Fallback", "Droid Sans Fallback",
                   "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf")};
}

std::string lastResortFontFile(char32_t c) {
  std::string file;
  if (FcInit()) {
    FcPattern* pat = FcPatternCreate();
    FcCharSet* want = FcCharSetCreate();
    FcCharSetAddChar(want, FcChar32(c));
    FcPatternAddCharSet(pat, FC_CHARSET, want);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
      FcCharSet* has = nullptr;
      FcChar8* f = nullptr;
      if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, FcChar32(c)) &&
          FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch)
        file = reinterpret_cast<char*>(f);
      FcPatternDestroy(match);
    }
    FcCharSetDestroy(want);
    FcPatternDestroy(pat);
  }
  return file;
}

void releaseFontFiles() { FcFini(); }

}  // namespace pq
