#pragma once
/// ScreenFlow: the screens that can follow each screen, the likeliest first, as the game's
/// operations move between them: what a backend may get ready while a screen shows. Every screen
/// but the splash can go back to "start" (the menu's home, the dialogs, the character screen's
/// back). The splash is "splash".

#include <span>
#include <string_view>

namespace pq {

/// The screens that can come straight after screen; none for a screen the game does not have.
std::span<const std::string_view> screensAfter(std::string_view screen);

}  // namespace pq
