#pragma once
/// Gate: what stands before the grown-ups' corner. A press held on its button for two seconds, then
/// a number written in words ("Type the number forty-two") to type on a number pad: a child who
/// cannot read yet passes neither by chance. A wrong number closes the gate without a word.
///
/// The gate is made from the layout when it opens, over the start screen, and dropped when it
/// closes; nothing of it stays on the display.

#include <functional>
#include <memory>
#include <string>

#include "core/Clock.h"

namespace pq {

class Element;
class TagCloud;

class Gate {
 public:
  static constexpr int kHoldMs = 2000;
  static constexpr std::size_t kMaxDigits = 2;

  /// passed runs once the right number is typed, after the gate has closed.
  Gate(TagCloud& tc, std::function<void()> passed);
  ~Gate();
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;

  void open();
  void close();
  bool isOpen() const { return gate_ != nullptr; }

  /// The number asked for, while the pad shows; 0 before.
  int asked() const { return asked_; }

  // The controls' actions.
  void holdDown();
  void holdUp();
  void digit(int d);
  void erase();
  void ok();

 private:
  /// The press was held long enough: the pad, with a fresh number to type.
  void held();
  void showTyped();
  void cancelHold();
  void wire();

  TagCloud& tc_;
  Clock& clock_;  ///< the platform's: it outlives the controller, and so the gate's last delay
  std::function<void()> passed_;
  std::shared_ptr<Element> gate_;
  DelayId hold_ = 0;
  int asked_ = 0;
  std::string typed_;
};

}  // namespace pq
