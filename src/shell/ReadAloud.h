#pragma once
/// ReadAloud: the game's voice, for children who cannot read yet. It speaks questions, options and
/// the tutorial's steps through the platform's spoken prompts while reading aloud is switched on
/// (the store's "readAloud": on when absent, off when 0), sound is on and the game is not in the
/// background. A new prompt cuts off the one being spoken; going to the background cuts it off too.

#include <string>
#include <vector>

#include "core/ListenerList.h"

namespace pq {

class TagCloud;

class ReadAloud {
 public:
  explicit ReadAloud(TagCloud& tc);
  ~ReadAloud();
  ReadAloud(const ReadAloud&) = delete;
  ReadAloud& operator=(const ReadAloud&) = delete;

  /// Whether reading aloud is switched on, read afresh from the store.
  bool on() const;
  /// Switches reading aloud and stores it (with a flush); switching off cuts off the prompt.
  void setOn(bool on);
  /// Whether a prompt asked for now would be spoken: switched on, sound on, in the foreground.
  bool canSpeak() const;
  /// Speaks the non-empty texts one after another, when it can speak; else asks for nothing.
  void say(const std::vector<std::string>& texts);
  /// Cuts off the prompt being spoken.
  void stop();
  /// Texts that may be spoken soon: the platform may get their prompts ready.
  void prepare(const std::vector<std::string>& texts);
  /// Told after the switch changed.
  ListenerList<>& changed() { return changed_; }

 private:
  TagCloud& tc_;
  bool background_ = false;
  ListenerList<> changed_;
};

}  // namespace pq
