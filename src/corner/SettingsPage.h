#pragma once
/// The corner's settings, with words: reading aloud, movement on screen and sound. They are the
/// menu's own switches: reading aloud and movement kept in the store of the player who plays, sound
/// for as long as the game runs.

namespace pq {

class TagCloud;

class SettingsPage {
 public:
  explicit SettingsPage(TagCloud& tc) : tc_(tc) {}
  void wire(const void* owner);
  /// Each switch says "On" or "Off".
  void show();
  void toggleVoice();
  void toggleMotion();
  void toggleSound();

 private:
  TagCloud& tc_;
};

}  // namespace pq
