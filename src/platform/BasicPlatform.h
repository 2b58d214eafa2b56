#pragma once
/// BasicPlatform: what the headless and the SDL backends share: the clock, the stores, the
/// offline advertising extension, seedable randomness, what the game asked of the device (volume,
/// keep-awake, exit, the last sound and prompt: the script driver's `state` reports these on either
/// backend), and the delivery of device events. A backend adds pictures and, in a window, sound and
/// keep-awake.

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace pq {

class BasicPlatform : public Platform {
 public:
  BasicPlatform(std::string dataRoot, std::unique_ptr<StoreService> stores, int frameRate);
  ~BasicPlatform() override;
  BasicPlatform(const BasicPlatform&) = delete;
  BasicPlatform& operator=(const BasicPlatform&) = delete;

  // ---- The game's side --------------------------------------------------------------------
  Clock& clock() override { return clock_; }
  StoreService& stores() override { return *stores_; }
  StoreFolders& folders() override { return *folders_; }
  /// Headless: a virtual calendar that starts at wallStartMs and runs with the clock, at UTC;
  /// the window's and the browser's backends read the device's.
  std::int64_t wallTimeMs() const override { return wallStartMs_ + clock_.now(); }
  int utcOffsetMinutes() const override { return utcOffset_; }
  /// Writes the file into the export folder (exportTo); nothing without one.
  std::optional<std::string> exportFile(const std::string& name, const std::string& contents) override;
  AdExtension& ads() override { return *ads_; }
  void startReveal(Element& target, int durationMs, int startPoint) override;
  double random() override;
  std::optional<double> randomAhead(std::size_t skip) const override;
  void setVolume(double v) override { volume_ = v; }
  void playSound(const std::string& name) override {
    lastSound_ = name;
    ++soundsAsked_[name];
  }
  /// Asks for the prompt; it ends after the time its texts take to say (promptLengthMs), unless a
  /// backend that plays it says when it ends (endPromptIn).
  void playPrompts(const std::vector<std::string>& texts) override;
  void stopPrompt() override;
  ListenerList<>& promptEnded() override { return promptEnded_; }
  void preparePrompts(const std::vector<std::string>&) override {}
  void prepareAhead(const std::string&, const std::vector<std::string>&) override {}
  void setKeepAwake(bool on) override { keepAwake_ = on; }
  void exit() override { exited_ = true; }
  const std::string& architecture() const override;
  void hideBuiltInContextMenu() override { contextMenuHidden_ = true; }
  bool prefersReducedMotion() const override { return prefersReducedMotion_; }
  void setShowAllTopScaling() override { showAllTop_ = true; }
  ListenerList<>& activated() override { return activated_; }
  ListenerList<>& deactivated() override { return deactivated_; }
  ListenerList<KeyEvent&>& keyDown() override { return keyDown_; }

  // ---- The backend's, the driver's and the tests' side ------------------------------------
  void setAds(std::unique_ptr<AdExtension> ads) { ads_ = std::move(ads); }
  /// The folders beside stores() (whose data folder's service is stores()); until set, folders in
  /// memory around stores().
  void setFolders(std::unique_ptr<StoreFolders> folders);
  /// Where exportFile writes (the data folder); empty: nowhere.
  void exportTo(std::string folder) { exportDir_ = std::move(folder); }
  /// The virtual calendar's start and offset (headless; tests play on chosen days).
  void setWallClock(std::int64_t startMs, int utcOffsetMinutes) {
    wallStartMs_ = startMs;
    utcOffset_ = utcOffsetMinutes;
  }
  /// Folder of the installed files (assets/, examBase/).
  const std::string& dataRoot() const { return dataRoot_; }
  /// Full path of an installed file; empty when the relative path would leave the data folder.
  std::string resolve(const std::string& relativePath) const;
  void seed(std::uint64_t s) { rng_.seed(s); }
  /// Whether randomAhead answers (off by default: only a backend that fetches ahead needs it).
  void setLookAhead(bool on) { lookAhead_ = on; }
  void setArchitecture(std::string arch) { architecture_ = std::move(arch); }
  /// What the device says of less movement (no device setting here: false).
  void setPrefersReducedMotion(bool on) { prefersReducedMotion_ = on; }
  double volume() const { return volume_; }
  bool keepAwake() const { return keepAwake_; }
  bool exited() const { return exited_; }
  bool contextMenuHidden() const { return contextMenuHidden_; }
  bool showAllTop() const { return showAllTop_; }
  const std::string& lastSound() const { return lastSound_; }
  /// How often the game asked for the named sound, heard or not.
  int soundsAsked(const std::string& name) const {
    auto it = soundsAsked_.find(name);
    return it == soundsAsked_.end() ? 0 : it->second;
  }
  /// The texts of the last prompt the game asked for, heard or not, and how many it asked for.
  const std::vector<std::string>& lastPrompt() const { return lastPrompt_; }
  int promptsAsked() const { return promptsAsked_; }
  /// How often the game cut the prompt off (asked or not).
  int promptStops() const { return promptStops_; }
  /// Every text the game asked to be said since the last call, in order (heard or not).
  std::vector<std::string> takeSaid() { return std::exchange(said_, {}); }
  /// How long texts take to say, in ms, where their sound is not at hand: 220 ms and 54 ms a byte
  /// each, as the game's voice says them (fitted over the played bank's prompts: within 0.11 s of
  /// a prompt's own length on average).
  static std::int64_t promptLengthMs(const std::vector<std::string>& texts);
  // Backends deliver device events through these.
  void deliverActivate() { activated_.dispatch(); }
  /// Going to the background may be the last moment the app runs: what could not be saved is
  /// tried again once the game has answered.
  void deliverDeactivate() {
    deactivated_.dispatch();
    folders_->retry();
  }
  /// Returns whether the default action was suppressed.
  bool deliverKey(Key key);

 protected:
  /// The prompt being spoken ends ms from now (instead of when it was due to).
  void endPromptIn(std::int64_t ms);

 private:
  void dropPromptEnd();
  std::string dataRoot_;
  std::unique_ptr<StoreService> stores_;
  std::unique_ptr<StoreFolders> folders_;
  std::unique_ptr<AdExtension> ads_;
  std::string exportDir_;
  // 2025-03-03 08:00 UTC: a Monday morning, far from any turn of the year.
  std::int64_t wallStartMs_ = 1740988800000;
  int utcOffset_ = 0;
  Clock clock_;
  std::mt19937_64 rng_{0x5eed};  ///< a launch seeds it again: --seed, or the system's entropy (Game::create)
  bool lookAhead_ = false;
  double volume_ = 1;
  bool keepAwake_ = false;
  bool exited_ = false;
  bool contextMenuHidden_ = false;
  bool showAllTop_ = false;
  bool prefersReducedMotion_ = false;
  mutable std::optional<std::string> architecture_;
  std::string lastSound_;
  std::map<std::string, int> soundsAsked_;
  std::vector<std::string> lastPrompt_;
  int promptsAsked_ = 0;
  int promptStops_ = 0;
  std::vector<std::string> said_;
  DelayId promptEnd_ = 0;  ///< when the prompt being spoken ends
  ListenerList<> promptEnded_;
  ListenerList<> activated_;
  ListenerList<> deactivated_;
  ListenerList<KeyEvent&> keyDown_;
};

}  // namespace pq
