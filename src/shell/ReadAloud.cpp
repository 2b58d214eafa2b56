#include "shell/ReadAloud.h"

#include <utility>

#include "shell/StoreKeys.h"
#include "shell/TagCloud.h"
#include "store/Store.h"

namespace pq {

ReadAloud::ReadAloud(TagCloud& tc) : tc_(tc) {
  // The voice keeps its own watch on the lifecycle: on every device, not only where the device
  // hooks mute the volume, nothing is spoken while the game is in the background.
  Platform& p = tc_.platform();
  p.deactivated().add({this, "readAloudBackground"}, [this] {
    background_ = true;
    stop();
  });
  p.activated().add({this, "readAloudForeground"}, [this] { background_ = false; });
  p.promptEnded().add({this, "readAloudLineEnded"}, [this] { lineEnded(); });
}

ReadAloud::~ReadAloud() {
  Platform& p = tc_.platform();
  p.deactivated().remove({this, "readAloudBackground"});
  p.activated().remove({this, "readAloudForeground"});
  p.promptEnded().remove({this, "readAloudLineEnded"});
  dropBreath();
}

bool ReadAloud::on() const {
  const std::optional<double> v = tc_.store().read(keys::kReadAloud);
  return !v || *v != 0;
}

void ReadAloud::setOn(bool on) {
  Store& s = tc_.store();
  s.write(keys::kReadAloud, on ? 1 : 0);
  s.flush();
  if (!on) stop();
  changed_.dispatch();
}

bool ReadAloud::canSpeak() const { return tc_.soundOn && !background_ && on(); }

void ReadAloud::say(const std::vector<std::string>& texts, Cue cue, std::int64_t afterMs) {
  std::vector<Line> lines;
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (!texts[i].empty()) lines.push_back({static_cast<int>(i), texts[i]});
  if (lines.empty() || !canSpeak()) return;
  // A new reading cuts off the one going on: what it cued is told it is over first.
  if (reading()) {
    tc_.platform().stopPrompt();
    finish();
  }
  lines_ = std::move(lines);
  lastIndex_ = static_cast<int>(texts.size()) - 1;
  next_ = 0;
  cue_ = std::move(cue);
  if (afterMs > 0) breath_ = tc_.platform().clock().delay(afterMs, [this] {
    breath_ = 0;
    sayNext();
  }, this);
  else sayNext();
}

void ReadAloud::then(const std::vector<std::string>& texts) {
  if (!reading()) {
    say(texts);
    return;
  }
  if (!canSpeak()) return;
  for (const auto& t : texts) {
    ++lastIndex_;
    if (!t.empty()) lines_.push_back({lastIndex_, t});
  }
}

void ReadAloud::sayNext() {
  if (next_ >= lines_.size()) {
    finish();
    return;
  }
  const Line& line = lines_[next_++];
  awaiting_ = true;
  if (cue_) cue_(line.index);
  tc_.platform().playPrompts({line.text});
}

void ReadAloud::lineEnded() {
  // An end that is not the awaited line's (a prompt the platform brought late) moves nothing.
  if (!awaiting_) return;
  awaiting_ = false;
  if (next_ >= lines_.size()) {
    finish();
    return;
  }
  breath_ = tc_.platform().clock().delay(kBreathMs, [this] {
    breath_ = 0;
    sayNext();
  }, this);
}

void ReadAloud::stop() {
  tc_.platform().stopPrompt();
  if (reading()) finish();
}

void ReadAloud::finish() {
  dropBreath();
  awaiting_ = false;
  lines_.clear();
  next_ = 0;
  lastIndex_ = -1;
  // Taken out first: the cue may start another reading.
  Cue cue = std::move(cue_);
  cue_ = nullptr;
  if (cue) cue(-1);
}

void ReadAloud::dropBreath() {
  if (breath_) tc_.platform().clock().cancel(breath_);
  breath_ = 0;
}

void ReadAloud::prepare(const std::vector<std::string>& texts) { tc_.platform().preparePrompts(texts); }

void ReadAloud::soundSwitched() {
  if (!tc_.soundOn) stop();
  changed_.dispatch();
}

}  // namespace pq
