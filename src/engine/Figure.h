#pragma once
/// Figure: a container with a 1-based step sequence, named looks (labels on steps) and scripts
/// that run when their step is reached. Panels, dialogs and character figures are figures.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Container.h"

namespace pq {

/// What a figure's own drawing looks like at one step (offset and fade of its parts, its art).
struct StepPose {
  std::string art;  ///< empty: the figure's base art
  double dx = 0, dy = 0;
  double alpha = 1;
};

/// A figure's step table: one pose per step and the labels on steps. Figures made from one layout
/// entry share one table; a figure copies it the first time it changes it.
struct FigureSteps {
  std::vector<StepPose> poses{StepPose{}};
  std::map<std::string, int> labels;
};

class Figure : public Container {
 public:
  Figure() : Container(ElementKind::Figure) {}

  int totalSteps() const { return static_cast<int>(steps_->poses.size()); }
  int currentStep() const { return step_; }
  bool playing() const { return playing_; }

  /// Sets the number of steps (at least 1); poses default to the base art.
  void setStepCount(int steps);
  void setLabel(const std::string& label, int step) { ownSteps().labels[label] = step; }
  void setPose(int step, StepPose pose);
  const StepPose& pose() const { return steps_->poses[static_cast<std::size_t>(step_ - 1)]; }
  /// Every step's pose, first step first.
  const std::vector<StepPose>& poses() const { return steps_->poses; }
  /// The table setStepCount(steps), then setLabel and setPose for each entry (poses past the step
  /// count dropped), would give.
  static std::shared_ptr<const FigureSteps> makeSteps(int steps, const std::map<std::string, int>& labels,
                                                      const std::vector<StepPose>& poses);
  /// Takes a whole step table at once (shared, not copied), as setStepCount then setLabel and
  /// setPose would set it.
  void useSteps(std::shared_ptr<const FigureSteps> steps);
  /// Step of a label, or 0.
  int labelStep(const std::string& label) const;
  /// The label on the current step, or on the nearest step before it; empty when none.
  std::string look() const;

  /// Runs fn whenever step is reached (by playing or by a goto). One script per step.
  void setScript(int step, std::function<void()> fn);

  void play() { setPlaying(totalSteps() > 1); }
  void stop() { setPlaying(false); }
  /// Goes to step (clamped to 1..total) and stops there; runs that step's script.
  void gotoAndStop(int step);
  /// Goes to a label's step and stops; false (and nothing happens) for an unknown label.
  bool gotoAndStop(const std::string& label);
  /// Goes to step and plays on from there; runs that step's script.
  void gotoAndPlay(int step);

  /// One frame: a playing figure moves to its next step, from the last back to the first.
  void advance();
  /// Whether advance() would run a script (one waits at the next step).
  bool scriptAhead() const;
  /// advance() when scriptAhead() is false: the next step, with nothing to run there.
  void advanceUnscripted() {
    if (playing_) step_ = step_ >= totalSteps() ? 1 : step_ + 1;
  }

 private:
  void enter(int step);
  /// The table, copied first when it is shared.
  FigureSteps& ownSteps();
  std::shared_ptr<const FigureSteps> steps_ = defaultSteps();
  FigureSteps* own_ = nullptr;  ///< steps_ when this figure made it and may change it, else null
  static const std::shared_ptr<const FigureSteps>& defaultSteps();
  /// Step and script, by step; a figure has a few at most.
  std::vector<std::pair<int, std::function<void()>>> scripts_;
  int step_ = 1;
  /// Every change of playing_ goes through here, so the tree's play counter sees it.
  void setPlaying(bool on) {
    if (on == playing_) return;
    playing_ = on;
    playChanged();
  }
  bool playing_ = false;
};

}  // namespace pq
