/*
 * Moves a figure through its steps, numbered from 1, and runs the script of the step it lands on.
 * Gotos and frames all pass through enter, which clamps the step. The playing flag is set before
 * that call, so a script that plays or stops the figure has the last word.
 */
#include "platform/display/Figure.h"

#include <algorithm>

namespace pq {

void Figure::setStepCount(int steps) {
  poses_.resize(static_cast<std::size_t>(std::max(1, steps)));
  // A shorter sequence pulls the step back to its new last one, without running that step's
  // script.
  step_ = std::clamp(step_, 1, totalSteps());
  if (totalSteps() == 1) playing_ = false;
}

void Figure::setPose(int step, StepPose pose) {
  if (step >= 1 && step <= totalSteps()) poses_[static_cast<std::size_t>(step - 1)] = std::move(pose);
}

int Figure::labelStep(const std::string& label) const {
  auto it = labels_.find(label);
  return it == labels_.end() ? 0 : it->second;
}

std::string Figure::look() const {
  std::string best;
  int bestStep = 0;
  // With labels on steps 2 and 5, step 4 gives the one on 2; of two labels on one step, the first
  // in name order wins.
  for (const auto& [label, step] : labels_)
    if (step <= step_ && step > bestStep) {
      best = label;
      bestStep = step;
    }
  return best;
}

void Figure::setScript(int step, std::function<void()> fn) { scripts_[step] = std::move(fn); }

void Figure::enter(int step) {
  step_ = std::clamp(step, 1, totalSteps());
  auto it = scripts_.find(step_);
  if (it != scripts_.end() && it->second) {
    // The script may replace itself or drop this figure; run a copy on a kept-alive figure.
    auto keep = shared_from_this();
    auto fn = it->second;
    fn();
  }
}

void Figure::gotoAndStop(int step) {
  playing_ = false;
  enter(step);
}

bool Figure::gotoAndStop(const std::string& label) {
  int step = labelStep(label);
  if (step == 0) return false;
  gotoAndStop(step);
  return true;
}

void Figure::gotoAndPlay(int step) {
  playing_ = totalSteps() > 1;
  enter(step);
}

void Figure::advance() {
  if (!playing_) return;
  enter(step_ >= totalSteps() ? 1 : step_ + 1);
}

}  // namespace pq
