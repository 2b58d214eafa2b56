#pragma once
/// The window: runs the game on the SDL2 backend until the player leaves.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "platform/sdl/SdlPlatform.h"
namespace pq {
/// Opens the window and plays; with a script, runs it in real time, the game's clock moving only by
/// the script's waits. Returns the exit status.
int runWindow(const GameOptions& options, const std::string& script, bool phone);

/// What the window's `state` adds: state["audio"], what reached the mixer (the device, the sounds
/// and prompts handed to it, the last of each, the level).
void addAudioState(const SdlPlatform& platform, nlohmann::json& state);

/// The game in its window, one turn of the loop at a time, for a host that owns the loop (a
/// browser page, whose main loop must give the page back after every frame).
class WindowGame {
 public:
  /// Starts SDL, builds the game on platform and opens the window, in the foreground or not;
  /// null, with the reason in *error, when one of them fails.
  static std::unique_ptr<WindowGame> open(std::unique_ptr<SdlPlatform> platform, const GameOptions& options,
                                          bool active, std::string* error);
  ~WindowGame();

  /// One turn: events, then time (timers and frames), then the picture.
  void turn();
  /// The player left (the exit dialog's yes, or the window closed).
  bool finished() const;
  /// Foreground or background told by the host rather than by SDL's events: time is brought up to
  /// now first, so a countdown paused in the background loses exactly the time spent there.
  void setActive(bool active);
  /// The centre of an element on the display (a dotted path), in window points; false when it is
  /// not on the display.
  bool locate(const std::string& path, double* x, double* y) const;
  /// The box an element of the display is drawn in, in window points; false when it is not on it.
  bool bounds(const std::string& path, double* x, double* y, double* w, double* h) const;
  Game& game();

 private:
  struct Parts;
  friend int runWindow(const GameOptions& options, const std::string& script, bool phone);
  /// The window's start-up, the same for every host: fonts checked, SDL started, the game built
  /// on platform, its sounds handed to the mixer and the audio opened, the window opened (not yet
  /// in the foreground); null, with the reason in *error, when one of them fails.
  static std::unique_ptr<Parts> start(std::unique_ptr<SdlPlatform> platform, const GameOptions& options, bool phone,
                                      std::string* error);
  explicit WindowGame(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};
}  // namespace pq
