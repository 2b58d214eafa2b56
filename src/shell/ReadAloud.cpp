#include "shell/ReadAloud.h"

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
}

ReadAloud::~ReadAloud() {
  Platform& p = tc_.platform();
  p.deactivated().remove({this, "readAloudBackground"});
  p.activated().remove({this, "readAloudForeground"});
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

void ReadAloud::say(const std::vector<std::string>& texts) {
  std::vector<std::string> said;
  for (const auto& t : texts)
    if (!t.empty()) said.push_back(t);
  if (said.empty() || !canSpeak()) return;
  tc_.platform().playPrompts(said);
}

void ReadAloud::stop() { tc_.platform().stopPrompt(); }

void ReadAloud::prepare(const std::vector<std::string>& texts) { tc_.platform().preparePrompts(texts); }

}  // namespace pq
