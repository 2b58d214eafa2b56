#pragma once
/// Platform: everything the game asks of a device besides the display and the store. One backend
/// object per run (headless or SDL); the game logic sees only this interface.

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Store.h"
#include "platform/display/Bitmap.h"
#include "platform/display/ListenerList.h"

namespace pq {

enum class Key { Back, Menu, Search, Other };

/// A hardware key press; a handler may suppress the platform's default action.
struct KeyEvent {
  Key key = Key::Other;
  bool defaultPrevented = false;
  void preventDefault() { defaultPrevented = true; }
};

/// Loads one picture by a path relative to the installed files. Completion arrives later, as an
/// event between handlers; a missing or undecodable file completes nothing and reports nothing.
class ImageLoader {
 public:
  virtual ~ImageLoader() = default;
  virtual void load(const std::string& relativePath, std::function<void(std::shared_ptr<Bitmap>)> done) = 0;
};

/// The advertising banner extension. Ours serves no network ads; it records what it was asked.
class AdExtension {
 public:
  virtual ~AdExtension() = default;
  virtual std::string start(const std::string& publisherId, int adTime) = 0;
  virtual bool showBanner(int alignment) = 0;
};

class OfflineAdExtension final : public AdExtension {
 public:
  struct Call {
    std::string what;
    std::string text;
    int number = 0;
  };
  std::string start(const std::string& publisherId, int adTime) override;
  bool showBanner(int alignment) override;
  std::vector<Call> calls;
};

/// Processor architecture as the device reports it: "ARM" on ARM processors, else the machine name.
std::string deviceArchitecture();

class Platform {
 public:
  Platform(std::string dataRoot, std::unique_ptr<StoreService> stores, int frameRate);
  virtual ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  Clock& clock() { return clock_; }
  StoreService& stores() { return *stores_; }
  AdExtension& ads() { return *ads_; }
  void setAds(std::unique_ptr<AdExtension> ads) { ads_ = std::move(ads); }
  /// Folder of the installed files (assets/, examBase/).
  const std::string& dataRoot() const { return dataRoot_; }
  /// Full path of an installed file; empty when the relative path would leave the data folder.
  std::string resolve(const std::string& relativePath) const;

  virtual std::unique_ptr<ImageLoader> createImageLoader() = 0;
  /// Starts the square iris reveal on target (2 s, linear, from the top centre by default).
  virtual void startReveal(Element& target, int durationMs, int startPoint);

  /// Uniform random number in [0, 1).
  double random();
  void seed(std::uint64_t s) { rng_.seed(s); }

  virtual void setVolume(double v) { volume_ = v; }
  double volume() const { return volume_; }
  virtual void setKeepAwake(bool on) { keepAwake_ = on; }
  bool keepAwake() const { return keepAwake_; }
  virtual void exit() { exited_ = true; }
  bool exited() const { return exited_; }
  const std::string& architecture() const { return architecture_; }
  void setArchitecture(std::string arch) { architecture_ = std::move(arch); }
  virtual void hideBuiltInContextMenu() { contextMenuHidden_ = true; }
  bool contextMenuHidden() const { return contextMenuHidden_; }
  /// Scale the design area uniformly to fit, all of it visible, aligned to the top, centred across.
  virtual void setShowAllTopScaling() { showAllTop_ = true; }
  bool showAllTop() const { return showAllTop_; }
  virtual void playSound(const std::string& name) { lastSound_ = name; }
  const std::string& lastSound() const { return lastSound_; }

  ListenerList<>& activated() { return activated_; }
  ListenerList<>& deactivated() { return deactivated_; }
  ListenerList<KeyEvent&>& keyDown() { return keyDown_; }

  // Backends deliver device events through these.
  void deliverActivate() { activated_.dispatch(); }
  void deliverDeactivate() { deactivated_.dispatch(); }
  /// Returns whether the default action was suppressed.
  bool deliverKey(Key key);

 private:
  std::string dataRoot_;
  std::unique_ptr<StoreService> stores_;
  std::unique_ptr<AdExtension> ads_;
  Clock clock_;
  std::mt19937_64 rng_{0x5eed};
  double volume_ = 1;
  bool keepAwake_ = false;
  bool exited_ = false;
  bool contextMenuHidden_ = false;
  bool showAllTop_ = false;
  std::string architecture_;
  std::string lastSound_;
  ListenerList<> activated_;
  ListenerList<> deactivated_;
  ListenerList<KeyEvent&> keyDown_;
};

}  // namespace pq
