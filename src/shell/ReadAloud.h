#pragma once
/// ReadAloud: the game's voice, for children who cannot read yet. It reads lines (a question, its
/// options, praise, a dialog's question ...) one after another through the platform's spoken
/// prompts, with a short breath between two lines, while reading aloud is switched on (the
/// store's "readAloud": on when absent, off when 0), sound is on and the game is not in the
/// background. A new reading cuts off the one going on; going to the background, switching sound
/// off and leaving a screen cut it off too.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/ListenerList.h"

namespace pq {

class TagCloud;

class ReadAloud {
 public:
  /// Told as a reading goes on: with a line's index (in the texts given to say) when it begins to
  /// be said, and with -1 once when the reading is over or cut off.
  using Cue = std::function<void(int)>;

  /// The breath between two lines, in ms.
  static constexpr std::int64_t kBreathMs = 250;

  explicit ReadAloud(TagCloud& tc);
  ~ReadAloud();
  ReadAloud(const ReadAloud&) = delete;
  ReadAloud& operator=(const ReadAloud&) = delete;

  /// Whether reading aloud is switched on, read afresh from the store.
  bool on() const;
  /// Switches reading aloud and stores it (with a flush); switching off cuts off the reading.
  void setOn(bool on);
  /// Whether a line asked for now would be said: switched on, sound on, in the foreground.
  bool canSpeak() const;
  /// Reads the non-empty texts one after another, beginning afterMs from now (after a screen's
  /// own sound), when it can speak; else asks for nothing and cuts off nothing.
  void say(const std::vector<std::string>& texts, Cue cue = {}, std::int64_t afterMs = 0);
  /// Reads texts after the reading going on (their cue is its cue, their indices follow its
  /// own); when nothing is being read, as say.
  void then(const std::vector<std::string>& texts);
  /// Cuts off the reading going on.
  void stop();
  /// Whether a reading is going on (waiting for its first line, saying a line, or between two).
  bool reading() const { return !lines_.empty(); }
  /// Texts that may be spoken soon: the platform may get their prompts ready.
  void prepare(const std::vector<std::string>& texts);
  /// Told by the sound switches after soundOn changed: sound off cuts off the reading.
  void soundSwitched();
  /// Told after the read-aloud switch or the sound switch changed.
  ListenerList<>& changed() { return changed_; }

 private:
  struct Line {
    int index;
    std::string text;
  };
  /// Says the next line, or ends the reading when none is left.
  void sayNext();
  /// The line being said has been said: a breath, then the next.
  void lineEnded();
  /// Ends the reading: the cue told, nothing left.
  void finish();
  void dropBreath();

  TagCloud& tc_;
  bool background_ = false;
  std::vector<Line> lines_;  ///< the reading: said and unsaid lines
  std::size_t next_ = 0;     ///< the next line to say
  int lastIndex_ = -1;       ///< index of the last line given, so that `then` numbers on
  bool awaiting_ = false;    ///< a line is being said; its end is awaited
  DelayId breath_ = 0;       ///< the wait before the next line
  Cue cue_;
  ListenerList<> changed_;
};

}  // namespace pq
