/*
 * Gives two yes/no figures their behaviour. The attach functions put a script on the second step;
 * when a figure gets there, takeParent() stops it, stores the controller and wires both controls.
 * Both No answers run the shared answerNo(), while each Yes calls its own method of the
 * controller.
 */
#include "panels/Dialogs.h"

#include "engine/Figure.h"
#include "shell/ElementNames.h"
#include "shell/ReadAloud.h"
#include "shell/TagCloud.h"

namespace pq {

namespace {
constexpr int kWireStep = 2;

/// Wires one of the dialog's controls to action under the dialog's identity (again: nothing added).
template <class Self>
void wireControl(Figure& dialog, std::string_view name, const char* op, const std::shared_ptr<Self>& self,
                 void (Self::*action)()) {
  // The listener holds self, so the dialog object lives as long as the control keeps the listener;
  // a control that is not found is skipped.
  if (auto control = dialog.findPath(name))
    control->addListener(PointerKind::Click, {self.get(), op}, [self, action](const PointerEvent&) { ((*self).*action)(); });
}
}  // namespace

// The figure must already be owned by a shared_ptr, or shared_from_this() has nothing to share.
YesNoDialog::YesNoDialog(Figure& dialog) : dialog_(std::static_pointer_cast<Figure>(dialog.shared_from_this())) {}

void YesNoDialog::hide() {
  if (auto d = dialog_.lock()) d->visible = false;
}

void YesNoDialog::answerNo() {
  hide();
  if (myParent) myParent->voice().stop();
}

void ExitDialog::exit_no_Click() { answerNo(); }
void ReplayDialog::replay_no_Click() { answerNo(); }

void ExitDialog::takeParent(TagCloud& parent) {
  auto d = dialog_.lock();
  if (!d) return;
  d->stop();
  myParent = &parent;
  wireControl(*d, names::part(names::exit_mc, names::exit_mc_exit_yes_btn), "exit_yes_Click", shared_from_this(), &ExitDialog::exit_yes_Click);
  wireControl(*d, names::part(names::exit_mc, names::exit_mc_exit_no_btn), "exit_no_Click", shared_from_this(), &ExitDialog::exit_no_Click);
}

void ExitDialog::exit_yes_Click() {
  if (myParent) myParent->exitGame();
}

void ReplayDialog::takeParent(TagCloud& parent) {
  auto d = dialog_.lock();
  if (!d) return;
  d->stop();
  myParent = &parent;
  wireControl(*d, names::part(names::endHint_mc, names::endHint_mc_replay_yes_btn), "replay_yes_Click", shared_from_this(), &ReplayDialog::replay_yes_Click);
  wireControl(*d, names::part(names::endHint_mc, names::endHint_mc_replay_no_btn), "replay_no_Click", shared_from_this(), &ReplayDialog::replay_no_Click);
}

void ReplayDialog::replay_yes_Click() {
  // hide() locks the weak pointer anew, so it does nothing if the figure is gone once
  // removeCloud() returns.
  if (myParent) myParent->removeCloud();
  hide();
}

void attachExitDialog(Figure& dialog, TagCloud& parent) {
  auto d = std::make_shared<ExitDialog>(dialog);
  // The script shares ownership of d but holds parent by reference, so the controller must outlive
  // the script.
  dialog.setScript(kWireStep, [d, &parent] { d->takeParent(parent); });
}

void attachReplayDialog(Figure& dialog, TagCloud& parent) {
  auto d = std::make_shared<ReplayDialog>(dialog);
  dialog.setScript(kWireStep, [d, &parent] { d->takeParent(parent); });
}

}  // namespace pq
