#pragma once
/// The window: runs the game on the SDL2 backend until the player leaves.
#include <string>
#include "app/Game.h"
namespace pq {
/// Opens the window and plays; with a script, runs it in real time. Returns the exit status.
int runWindow(const GameOptions& options, const std::string& script, bool phone);
}  // namespace pq
