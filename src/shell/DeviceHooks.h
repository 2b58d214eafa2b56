#pragma once
/// DeviceHooks: the controller's answers to the application's activate and deactivate events and to
/// the hardware keys. Installed only where the platform reports the architecture "ARM"; it listens
/// while it lives.

namespace pq {

class TagCloud;
struct KeyEvent;

class DeviceHooks {
 public:
  explicit DeviceHooks(TagCloud& tc);
  ~DeviceHooks();
  DeviceHooks(const DeviceHooks&) = delete;
  DeviceHooks& operator=(const DeviceHooks&) = delete;

  /// Back in front: the countdown runs on, sound as the switch says, the screen kept awake.
  void handleActivate();
  /// Sent to the background: the countdown freezes, sound is muted.
  void handleDeactivate();
  /// Search and menu: default suppressed. Back: suppressed, and the exit dialog (at the start) or
  /// the return-to-start dialog (elsewhere) is shown.
  void handleKeys(KeyEvent& event);

 private:
  TagCloud& tc_;
};

}  // namespace pq
