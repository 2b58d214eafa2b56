#pragma once
/// SdlInput: turns SDL events into the game's input: mouse and touch into pointer down / move /
/// up at the design point drawn under them (the runtime hit-tests and makes clicks and roll-outs
/// of them; a gap between bands, where nothing is drawn, is no point of the design),
/// hardware keys into key events, and the application's and window's background / foreground
/// changes into deactivate / activate, each delivered once per change.

#include <SDL.h>

#include "engine/StageView.h"

namespace pq {

class BasicPlatform;
class Stage;

class SdlInput {
 public:
  SdlInput(Stage& stage, BasicPlatform& platform, bool phone) : stage_(stage), platform_(platform), phone_(phone) {}

  /// Handles one event; view is up to date for the window, whose pointScale is output pixels per
  /// window point (high-DPI screens).
  void handle(const SDL_Event& event, const StageView& view, double pointScale);
  /// The game is in the foreground (it starts so, as an application does at launch).
  void setActive(bool active);
  bool active() const { return active_; }
  /// The player closed the window, or an unsuppressed back key left the game.
  bool quitRequested() const { return quit_; }

 private:
  void pointer(Uint32 type, double px, double py, const StageView& view);
  void key(SDL_Keycode code);

  Stage& stage_;
  BasicPlatform& platform_;
  bool phone_;
  bool active_ = false;
  bool quit_ = false;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
};

}  // namespace pq
