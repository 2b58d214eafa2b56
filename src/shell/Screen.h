#pragma once
/// Screen: one screen of the game (splash, start, charactor, game, success, failure, end, award).
/// A screen holds a reference to the controller and owns its entry actions and press handlers.

namespace pq {

class Screen {
 public:
  virtual ~Screen() = default;
  /// The entry actions, run once at each entry, at once, inside the operation that asked for the
  /// move (after the display has kept, created and dropped the screen's elements).
  virtual void enter() = 0;
};

}  // namespace pq
