/*
 * Moves a figure through its steps and runs the script waiting at the step it reaches. Gotos and
 * advance() all end in enter(), which sets the step before it runs anything. Step tables are
 * shared between figures until one changes its own, when ownSteps() makes a private copy.
 */
#include "engine/Figure.h"

#include <algorithm>

namespace pq {

const std::shared_ptr<const FigureSteps>& Figure::defaultSteps() {
  static const std::shared_ptr<const FigureSteps> one = std::make_shared<const FigureSteps>();
  return one;
}

FigureSteps& Figure::ownSteps() {
  if (!own_) {
    // The copy is taken before steps_ lets go of the shared table; own_ is then a writable view of
    // what steps_ holds.
    auto mine = std::make_shared<FigureSteps>(*steps_);
    own_ = mine.get();
    steps_ = std::move(mine);
  }
  return *own_;
}

std::shared_ptr<const FigureSteps> Figure::makeSteps(int steps, const std::map<std::string, int>& labels,
                                                     const std::vector<StepPose>& poses) {
  auto table = std::make_shared<FigureSteps>();
  table->poses.resize(static_cast<std::size_t>(std::max(1, steps)));
  for (std::size_t i = 0; i < poses.size() && i < table->poses.size(); ++i) table->poses[i] = poses[i];
  table->labels = labels;
  return table;
}

void Figure::useSteps(std::shared_ptr<const FigureSteps> steps) {
  if (!steps) return;
  steps_ = std::move(steps);
  // The new table may be shared, so the next change must copy it again.
  own_ = nullptr;
  // A figure at step 5 given a 3-step table lands on step 3, and no script runs for it.
  step_ = std::clamp(step_, 1, totalSteps());
  if (totalSteps() == 1) setPlaying(false);
}

void Figure::setStepCount(int steps) {
  auto count = static_cast<std::size_t>(std::max(1, steps));
  // An unchanged count leaves the shared table uncopied.
  if (count != steps_->poses.size()) ownSteps().poses.resize(count);
  step_ = std::clamp(step_, 1, totalSteps());
  if (totalSteps() == 1) setPlaying(false);
}

void Figure::setPose(int step, StepPose pose) {
  if (step >= 1 && step <= totalSteps()) ownSteps().poses[static_cast<std::size_t>(step - 1)] = std::move(pose);
}

int Figure::labelStep(const std::string& label) const {
  auto it = steps_->labels.find(label);
  return it == steps_->labels.end() ? 0 : it->second;
}

std::string Figure::look() const {
  std::string best;
  int bestStep = 0;
  // With labels on steps 1 and 5, step 4 gives the one on 1. Two labels on one step give the first
  // in alphabetical order.
  for (const auto& [label, step] : steps_->labels)
    if (step <= step_ && step > bestStep) {
      best = label;
      bestStep = step;
    }
  return best;
}

void Figure::setScript(int step, std::function<void()> fn) {
  for (auto& [at, script] : scripts_)
    if (at == step) {
      script = std::move(fn);
      return;
    }
  scripts_.emplace_back(step, std::move(fn));
}

void Figure::enter(int step) {
  step_ = std::clamp(step, 1, totalSteps());
  auto it = std::find_if(scripts_.begin(), scripts_.end(), [this](const auto& s) { return s.first == step_; });
  if (it != scripts_.end() && it->second) {
    // The script may replace itself or drop this figure; run a copy on a kept-alive figure.
    auto keep = shared_from_this();
    auto fn = it->second;
    fn();
  }
}

void Figure::gotoAndStop(int step) {
  // Set before enter(), so a script that calls play() has the last word.
  setPlaying(false);
  enter(step);
}

bool Figure::gotoAndStop(const std::string& label) {
  int step = labelStep(label);
  if (step == 0) return false;
  gotoAndStop(step);
  return true;
}

void Figure::gotoAndPlay(int step) {
  setPlaying(totalSteps() > 1);
  enter(step);
}

bool Figure::scriptAhead() const {
  if (scripts_.empty()) return false;
  // Must wrap as advance() does: from step 3 of 3, the next is 1.
  const int next = step_ >= totalSteps() ? 1 : step_ + 1;
  for (const auto& [at, script] : scripts_)
    if (at == next && script) return true;
  return false;
}

void Figure::advance() {
  if (!playing_) return;
  enter(step_ >= totalSteps() ? 1 : step_ + 1);
}

}  // namespace pq
