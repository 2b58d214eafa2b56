/*
 * Flips three switches and shows their state, keeping no copy of its own: each toggle reads the
 * current setting, sets its opposite and calls show(), which writes all the labels again from the
 * settings themselves.
 */
#include "corner/SettingsPage.h"

#include "corner/Overlay.h"
#include "shell/ElementNames.h"
#include "shell/ReadAloud.h"
#include "shell/TagCloud.h"

namespace pq {

void SettingsPage::wire(const void* owner) {
  overlay::onClick(tc_, names::corner_mc_settings_mc_voice_btn, owner, [this] { toggleVoice(); });
  overlay::onClick(tc_, names::corner_mc_settings_mc_motion_btn, owner, [this] { toggleMotion(); });
  overlay::onClick(tc_, names::corner_mc_settings_mc_sound_btn, owner, [this] { toggleSound(); });
}

void SettingsPage::show() {
  auto onOff = [](bool on) { return on ? "On" : "Off"; };
  tc_.setText(names::corner_mc_settings_mc_voice_btn_label_text, onOff(tc_.voice().on()));
  // Inverted because the label speaks of movement while the stage stores its reduction:
  // reducedMotion true reads "Off".
  tc_.setText(names::corner_mc_settings_mc_motion_btn_label_text, onOff(!tc_.stage().reducedMotion));
  tc_.setText(names::corner_mc_settings_mc_sound_btn_label_text, onOff(tc_.soundOn));
}

void SettingsPage::toggleVoice() {
  tc_.voice().setOn(!tc_.voice().on());
  show();
}

void SettingsPage::toggleMotion() {
  tc_.setReducedMotion(!tc_.stage().reducedMotion);
  show();
}

void SettingsPage::toggleSound() {
  tc_.setSound(!tc_.soundOn);
  show();
}

}  // namespace pq
