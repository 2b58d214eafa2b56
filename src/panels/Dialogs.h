#pragma once
/// The two yes/no dialogs: the exit dialog (exit_mc) quits the application, the return-to-start
/// dialog (endHint_mc) leaves what is going on for the start screen. Each passes its first step
/// and stops at its second, where it takes the controller and wires its two controls.

#include <memory>

namespace pq {

class Figure;
class TagCloud;

/// What both dialogs share: the figure, the controller and hiding.
class YesNoDialog {
 public:
  explicit YesNoDialog(Figure& dialog);
  virtual ~YesNoDialog() = default;
  YesNoDialog(const YesNoDialog&) = delete;
  YesNoDialog& operator=(const YesNoDialog&) = delete;

  /// The controller, taken at step 2.
  TagCloud* myParent = nullptr;
  void hide();
  /// No: hidden, and its question no longer said.
  void answerNo();

 protected:
  std::weak_ptr<Figure> dialog_;
};

class ExitDialog : public YesNoDialog, public std::enable_shared_from_this<ExitDialog> {
 public:
  using YesNoDialog::YesNoDialog;
  /// Step 2: stop, take the controller, wire exit_yes_btn and exit_no_btn.
  void takeParent(TagCloud& parent);
  /// Quits at once; the dialog is not hidden first.
  void exit_yes_Click();
  void exit_no_Click();
};

class ReplayDialog : public YesNoDialog, public std::enable_shared_from_this<ReplayDialog> {
 public:
  using YesNoDialog::YesNoDialog;
  /// Step 2: stop, take the controller, wire replay_yes_btn and replay_no_btn.
  void takeParent(TagCloud& parent);
  /// Back to the start screen (removeCloud), then the dialog hides.
  void replay_yes_Click();
  void replay_no_Click();
};

/// The dialogs' scripts: each builds its dialog object and takes the controller at step 2.
void attachExitDialog(Figure& dialog, TagCloud& parent);
void attachReplayDialog(Figure& dialog, TagCloud& parent);

}  // namespace pq
