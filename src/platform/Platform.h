#pragma once
/// Platform: everything the game asks of a device besides the display: time, the stores, pictures,
/// the reveal, randomness, sound, the application's lifecycle and keys, and the advertising
/// extension. A pure interface, as small as the game needs; backends build on BasicPlatform.

#include <cstdint>
#include <functional>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/ListenerList.h"
#include "store/Store.h"
#include "store/StoreFolders.h"

namespace pq {

class Bitmap;
class Element;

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

/// The advertising banner extension.
class AdExtension {
 public:
  virtual ~AdExtension() = default;
  virtual std::string start(const std::string& publisherId, int adTime) = 0;
  virtual bool showBanner(int alignment) = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  virtual Clock& clock() = 0;
  /// Stores opened by name.
  virtual StoreService& stores() = 0;
  /// The folders stores are kept in: the data folder's own (stores()) and one per player.
  virtual StoreFolders& folders() = 0;
  /// The time of day on the device's calendar: ms since 1970 (UTC), and the offset of the
  /// device's local time from UTC in minutes, for telling days apart as the player lives them.
  virtual std::int64_t wallTimeMs() const = 0;
  virtual int utcOffsetMinutes() const = 0;
  /// Hands a file to the grown-up: in the window a file of that name in the data folder, in a
  /// browser a download. What to tell them (the file's path, or the download's name); nothing
  /// when it could not be made. name is the game's own, never typed by a player.
  virtual std::optional<std::string> exportFile(const std::string& name, const std::string& contents) = 0;
  virtual AdExtension& ads() = 0;
  virtual std::unique_ptr<ImageLoader> createImageLoader() = 0;
  /// Starts the square iris reveal on target (linear, from the top centre by default).
  virtual void startReveal(Element& target, int durationMs, int startPoint) = 0;
  /// Uniform random number in [0, 1).
  virtual double random() = 0;
  /// The number random() will return after skip more calls, read without drawing it: the stream
  /// goes on as if it had never been read. Nothing when the platform cannot look ahead.
  virtual std::optional<double> randomAhead(std::size_t skip) const = 0;
  /// Global sound volume, 0 or 1.
  virtual void setVolume(double v) = 0;
  virtual void playSound(const std::string& name) = 0;
  /// Speaks texts one after another, each from its prompt file (promptPath), cutting off whatever
  /// prompt is still being spoken. A text without a prompt file is skipped; nothing plays while
  /// the volume is 0. promptEnded() follows when the prompt has been spoken to its end.
  virtual void playPrompts(const std::vector<std::string>& texts) = 0;
  /// Cuts off the prompt being spoken, if any.
  virtual void stopPrompt() = 0;
  /// Told, as an event between handlers, when the prompt asked for last has been spoken to its
  /// end: once for each playPrompts, never for one cut off (stopPrompt, a later playPrompts). A
  /// prompt that is not heard (no sound device, no file, volume 0) ends after the time it would
  /// take to say.
  virtual ListenerList<>& promptEnded() = 0;
  /// The texts that may be spoken soon (a question's caption and options, when it is drawn): a
  /// backend may fetch or decode their prompts ahead. Changes nothing the game can see.
  virtual void preparePrompts(const std::vector<std::string>& texts) = 0;
  /// A question that comes after the one on screen: its picture (a path relative to the installed
  /// files) and the texts it may speak. A backend may fetch them while this question runs, after
  /// what this question needs. Changes nothing the game can see.
  virtual void prepareAhead(const std::string& picture, const std::vector<std::string>& texts) = 0;
  virtual void setKeepAwake(bool on) = 0;
  /// Ends the application.
  virtual void exit() = 0;
  /// Processor architecture as the device reports it: "ARM" on ARM processors.
  virtual const std::string& architecture() const = 0;
  virtual void hideBuiltInContextMenu() = 0;
  /// Whether the device asks apps for less movement (a browser's prefers-reduced-motion): the
  /// game's default until the player sets its own motion switch.
  virtual bool prefersReducedMotion() const = 0;
  /// Scale the design area uniformly to fit, all of it visible, aligned to the top, centred across.
  virtual void setShowAllTopScaling() = 0;

  virtual ListenerList<>& activated() = 0;
  virtual ListenerList<>& deactivated() = 0;
  virtual ListenerList<KeyEvent&>& keyDown() = 0;
};

}  // namespace pq
