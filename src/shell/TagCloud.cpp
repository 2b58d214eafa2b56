#include "shell/TagCloud.h"

#include "engine/Button.h"
#include "shell/Advertising.h"
#include "shell/DeviceHooks.h"
#include "shell/ElementNames.h"
#include "shell/GameWords.h"
#include "shell/ReadAloud.h"
#include "shell/GameParts.h"
#include "shell/Players.h"
#include "shell/StoreKeys.h"
#include "store/Store.h"

namespace pq {

TagCloud::TagCloud(Platform& platform, Stage& stage, GameParts& parts)
    : GameState(platform.clock()),
      platform_(platform),
      stage_(stage),
      parts_(parts),
      players_(std::make_unique<Players>(platform)),
      voice_(std::make_unique<ReadAloud>(*this)) {
  // 1. Fields take their initial values; q_timer exists and is not started.
  stage_.onCreate = [this](Element& e) { parts_.elementCreated(e, *this); };
  stage_.onButtonPress = [this](Element& b) {
    if (const auto& sound = static_cast<Button&>(b).sound(); !sound.empty()) platform_.playSound(sound);
  };
  // 2. Screens and their entry actions.
  parts_.addScreens(*this);
  // 3. No built-in context menu entries.
  platform_.hideBuiltInContextMenu();
  // 4. Device hooks, on ARM devices only.
  if (platform_.architecture() == "ARM") hooks_ = std::make_unique<DeviceHooks>(*this);
  // 5. Advertising start-up, on every architecture.
  adStart(platform_);
  // Less movement, before anything is drawn: the player's own choice from an earlier run, or
  // until there is one, what the device asks for.
  readMotion();
  // A quiet notice, over every screen, while what the player earns cannot be saved (a full or
  // read-only device, a store that cannot be read). The store tells when that changes.
  watchSaving();
  players_->changed().add({this, "playerChanged"}, [this] { playerChanged(); });
  // 6. The splash screen.
  enter("");
}

TagCloud::~TagCloud() {
  players_->changed().remove({this, "playerChanged"});
  if (saving_) saving_->savingChanged().remove({this, "savingNotice"});
  stage_.onCreate = nullptr;
  stage_.onButtonPress = nullptr;
  platform_.clock().removeAllOf(this);  // the splash, end and hat notice delays
  hooks_.reset();
}

void TagCloud::addScreen(const std::string& id, std::unique_ptr<Screen> screen) { screens_[id] = std::move(screen); }

void TagCloud::enter(const std::string& id) {
  auto it = screens_.find(id);
  if (it == screens_.end() || !it->second) return;  // identifiers are fixed texts of our own
  // Whatever was being said belongs to the screen being left.
  voice_->stop();
  stage_.enterScreen(id.empty() ? "splash" : id);
  if (auto s = stage_.layout().screenSounds.find(id); s != stage_.layout().screenSounds.end()) platform_.playSound(s->second);
  it->second->enter();
  savingNotice();
}

void TagCloud::startGame() { enter("start"); }

void TagCloud::ending() {
  endDelay = 0;
  enter("end");
}

void TagCloud::homeClick() { showReplayText(); }
void TagCloud::showReplayText() { showDialog(names::endHint_mc, words::kBackToTheStart); }
void TagCloud::showExitDialog() { showDialog(names::exit_mc, words::kQuitTheGame); }

void TagCloud::showDialog(const ElementName& dialog, std::string_view question) {
  Element* d = stage_.lookup(dialog);
  if (!d) return;
  // Asked when it opens; a dialog shown already stays as it is.
  const bool opens = !d->visible;
  d->visible = true;
  if (opens) voice_->say({std::string(question)});
}
void TagCloud::hideReplayText() { setVisible(names::endHint_mc, false); }

void TagCloud::gameInit(const std::string& gameName) {
  category = gameName;
  if (auto bank = parts_.makeBank(gameName)) qa = std::move(bank);
  folder = "examBase/" + gameName + "/";
}

void TagCloud::clean() { selectedQu.clear(); }

void TagCloud::removeCloud() {
  if (cloud) removePicture();
  countOn = false;
  setVisible(names::menu_mc, false);
  // The abandoned game's pending timed moves go with it, so neither "end" nor the hat notice
  // turns up over the start screen after the player has left.
  for (DelayId* pending : {&endDelay, &hatNoticeDelay}) {
    if (*pending) platform_.clock().cancel(*pending);
    *pending = 0;
  }
  enter("start");
}

void TagCloud::exitGame() { platform_.exit(); }

void TagCloud::openCorner() { parts_.openCorner(*this); }

Store& TagCloud::store() { return players_->store(); }

void TagCloud::watchSaving() {
  if (saving_) saving_->savingChanged().remove({this, "savingNotice"});
  saving_ = &store();
  saving_->savingChanged().add({this, "savingNotice"}, [this] { savingNotice(); });
}

void TagCloud::playerChanged() {
  watchSaving();
  firstGame = true;
  readMotion();
  savingNotice();
}

void TagCloud::readMotion() {
  const std::optional<double> motion = store().read(keys::kReducedMotion);
  stage_.reducedMotion = motion ? flagTest(motion) : platform_.prefersReducedMotion();
}

void TagCloud::savingNotice() {
  if (!saving_) return;
  const bool cannotSave = !saving_->savingProblem().empty();
  const bool newer = cannotSave && saving_->savedByNewerVersion();
  setVisible(names::saveNotice_mc, cannotSave && !newer);
  setVisible(names::saveNoticeNewer_mc, newer);
  // While it shows, what could not be saved is tried again every 2 s (a device full for a
  // moment, a lock held by another program); the store says when that worked, and the notice goes.
  if (cannotSave && !savingRetry_) {
    savingRetry_ = platform_.clock().delay(kSavingRetryMs, [this] {
      savingRetry_ = 0;
      platform_.folders().retry();  // the player's store, whoever plays
      savingNotice();
    }, this);
  }
}

void TagCloud::setSound(bool on) {
  platform_.setVolume(on ? 1 : 0);
  soundOn = on;
  if (atStart) setVisible(names::sound_Off_btn, !on);
  voice_->soundSwitched();
}

void TagCloud::setReducedMotion(bool still) {
  stage_.reducedMotion = still;
  Store& s = store();
  s.write(keys::kReducedMotion, still ? 1 : 0);
  s.flush();
}

TextField* TagCloud::text(const ElementName& name) const {
  Element* e = stage_.lookup(name);
  return e && e->kind() == ElementKind::Text ? static_cast<TextField*>(e) : nullptr;
}

Figure* TagCloud::figure(const ElementName& name) const {
  Element* e = stage_.lookup(name);
  return e && e->kind() == ElementKind::Figure ? static_cast<Figure*>(e) : nullptr;
}

void TagCloud::setVisible(const ElementName& name, bool visible) const {
  if (Element* e = stage_.lookup(name)) e->visible = visible;
}

void TagCloud::setText(const ElementName& name, const std::string& value) const {
  if (auto* t = text(name)) t->text = value;
}

void TagCloud::removePicture() {
  if (holder && holder->parent()) holder->parent()->removeChild(*holder);
  cloud = false;
}

void TagCloud::characterLook(const ElementName& figureName, int n) {
  Figure* f = figure(figureName);
  if (!f || n < 1 || n > 4) return;
  bool hat = flagTest(store().read(keys::charaClear(n)));
  f->gotoAndStop("chara" + keys::twoDigits(n) + (hat ? "_xmas" : ""));
}

void TagCloud::cupRule(Element* cup, int n) {
  if (!cup || n < 1 || n > 4) return;
  cup->visible = flagTest(store().read(keys::charaClear(n)));
}

}  // namespace pq
