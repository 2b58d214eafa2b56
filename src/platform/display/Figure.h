#pragma once
/// Figure: a container with a 1-based step sequence, named looks (labels on steps) and scripts
/// that run when their step is reached. Panels, dialogs and character figures are figures.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/display/Container.h"

namespace pq {

/// What a figure's own drawing looks like at one step (offset and fade of its parts, its art).
struct StepPose {
  std::string art;  ///< empty: the figure's base art
  double dx = 0, dy = 0;
  double alpha = 1;
};

class Figure : public Container {
 public:
  Figure() : Container(ElementKind::Figure) {}

  int totalSteps() const { return static_cast<int>(poses_.size()); }
  int currentStep() const { return step_; }
  bool playing() const { return playing_; }

  /// Sets the number of steps (at least 1); poses default to the base art.
  void setStepCount(int steps);
  void setLabel(const std::string& label, int step) { labels_[label] = step; }
  void setPose(int step, StepPose pose);
  const StepPose& pose() const { return poses_[step_ - 1]; }
  /// Step of a label, or 0.
  int labelStep(const std::string& label) const;
  /// The label on the current step, or on the nearest step before it; empty when none.
  std::string look() const;

  /// Runs fn whenever step is reached (by playing or by a goto). One script per step.
  void setScript(int step, std::function<void()> fn);

  void play() { playing_ = totalSteps() > 1; }
  void stop() { playing_ = false; }
  /// Goes to step (clamped to 1..total) and stops there; runs that step's script.
  void gotoAndStop(int step);
  /// Goes to a label's step and stops; false (and nothing happens) for an unknown label.
  bool gotoAndStop(const std::string& label);
  /// Goes to step and plays on from there; runs that step's script.
  void gotoAndPlay(int step);

  /// One frame: a playing figure moves to its next step, from the last back to the first.
  void advance();

 private:
  void enter(int step);
  std::vector<StepPose> poses_{StepPose{}};
  std::map<std::string, int> labels_;
  std::map<int, std::function<void()>> scripts_;
  int step_ = 1;
  bool playing_ = false;
};

}  // namespace pq
