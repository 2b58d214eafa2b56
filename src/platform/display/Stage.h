#pragma once
/// Stage: the root of the display list, the screens of the layout and the pointer routing.
///
/// Entering a screen keeps the elements the old screen also held (same object, state and
/// listeners), creates the new ones fresh (shown, first look, step sequence started) and drops the
/// rest. Elements added by code (not from the layout) stay where they are.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Clock.h"
#include "platform/display/Container.h"
#include "platform/display/Layout.h"

namespace pq {

class Stage {
 public:
  Stage(Layout layout, Clock& clock);
  /// A stage on a layout shared with other stages (it is never changed).
  Stage(std::shared_ptr<const Layout> layout, Clock& clock);
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  const Layout& layout() const { return *layout_; }
  Container& root() { return *root_; }
  const std::string& screen() const { return screen_; }

  /// Told about every element made from the layout (parts before their figure's first step runs),
  /// so behaviour (step scripts) can be attached.
  std::function<void(Element&)> onCreate;

  /// Keep / create / drop for screen id, then start the new figures' steps. Entry actions are the
  /// caller's, run after this returns.
  void enterScreen(const std::string& id);

  /// Element on the display at a dotted path, or null.
  ElementPtr find(std::string_view path) const;
  /// The same, not shared: for a caller that uses it at once and keeps nothing.
  Element* lookup(std::string_view path) const { return root_->lookupPath(path); }
  template <class T>
  std::shared_ptr<T> get(std::string_view path) const {
    return std::dynamic_pointer_cast<T>(find(path));
  }
  /// Whether the layout names path at all.
  bool knows(const std::string& path) const { return layout_->find(path) != nullptr; }

  /// Deepest element under a stage point that takes the pointer, or null.
  Element* hitTest(double x, double y) const;

  // Pointer input in design coordinates.
  void pointerDown(double x, double y);
  void pointerMove(double x, double y);
  void pointerUp(double x, double y);
  /// A whole press: down and up at one point (a click when both land on the same element).
  void tap(double x, double y);
  double pointerX() const { return pointerX_; }
  double pointerY() const { return pointerY_; }

  /// Steps every playing figure on the display once (run at every frame, before other refreshes).
  void stepFigures();

  /// Told about every click that reached a button (sound hooks).
  std::function<void(Element&)> onButtonPress;

  /// The player asked for less movement: element motions stand at rest and the figures' step poses
  /// keep their drawings and fades but not their offsets. Only drawing reads it.
  bool reducedMotion = false;
  /// The clock the stage runs on (a drawing's motion reads its time).
  const Clock& clock() const { return clock_; }

 private:
  void dispatchBubbling(PointerKind kind, Element* target, double x, double y);
  void startSteps(Element& e);
  void created(Element& e);
  std::unordered_map<std::string, std::size_t> screenIndex_;  ///< screen id -> place in the layout's list
  std::vector<std::uint64_t> screenBits_;  ///< per top-level entry: the screens holding it, as bits
  std::vector<const ElementPtr*> bySpec_;  ///< enterScreen's table, kept for its storage
  std::shared_ptr<const Layout> layout_;
  std::vector<std::shared_ptr<Figure>> playing_;
  std::vector<Figure*> figures_;  ///< every figure under the root, tree order, as of figuresVersion_
  std::uint64_t figuresVersion_ = 0;
  std::vector<Figure*> playingNow_;  ///< those of figures_ that played, as of playVersion_
  std::uint64_t playVersion_ = 0;
  bool figuresValid_ = false;
  Clock& clock_;
  std::shared_ptr<Container> root_;
  std::string screen_;
  std::weak_ptr<Element> downTarget_;
  std::vector<std::weak_ptr<Element>> hovered_;
  double pointerX_ = 0, pointerY_ = 0;
  bool pointerIsDown_ = false;
};

}  // namespace pq
