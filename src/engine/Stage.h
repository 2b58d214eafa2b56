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
#include <vector>

#include "core/Clock.h"
#include "engine/Container.h"
#include "engine/ElementName.h"
#include "engine/Layout.h"
#include "engine/LookupCache.h"
#include "engine/ScreenTable.h"

namespace pq {

class Stage {
 public:
  Stage(Layout layout, Clock& clock);
  /// A stage on a layout shared with other stages (it is never changed), with the layout's screen
  /// table when its owner made one (else the stage makes its own), and the names whose elements
  /// lookup() remembers (none: it walks every path), and the pool its elements take their memory
  /// from (shared with the owner's other stages; none: its own).
  Stage(std::shared_ptr<const Layout> layout, Clock& clock, std::shared_ptr<const ScreenTable> screens = nullptr,
        std::shared_ptr<const WatchedNames> names = nullptr, BlockPool* pool = nullptr);
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  const Layout& layout() const { return *layout_; }
  Container& root() { return *root_; }
  const Container& root() const { return *root_; }
  const std::string& screen() const { return screen_; }

  /// Told about every element made from the layout (parts before their figure's first step runs),
  /// so behaviour (step scripts) can be attached.
  std::function<void(Element&)> onCreate;

  /// Keep / create / drop for screen id, then start the new figures' steps. Entry actions are the
  /// caller's, run after this returns.
  void enterScreen(const std::string& id);

  /// Element on the display at a dotted path, or null.
  ElementPtr find(const ElementName& name) const {
    Element* e = lookup(name);
    return e ? e->shared_from_this() : nullptr;
  }
  /// The same, not shared: for a caller that uses it at once and keeps nothing. A name of the
  /// watched set is walked once and the answer kept until the display changes on its way
  /// (engine/LookupCache.h says when); any other path is walked every time.
  Element* lookup(const ElementName& name) const { return lookups_.lookup(*root_, name); }
  template <class T>
  std::shared_ptr<T> get(const ElementName& path) const {
    return std::dynamic_pointer_cast<T>(find(path));
  }
  /// Whether the layout names path at all.
  bool knows(std::string_view path) const { return layout_->find(path) != nullptr; }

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
  /// Whether any listener ran.
  bool dispatchBubbling(PointerKind kind, Element* target, double x, double y);
  /// Moves the pointer to (x, y), telling what it left; the element under it then.
  Element* hover(double x, double y);
  void startSteps(Element& e);
  void created(Element& e);
  // enterScreen's lists, kept for their storage: each entry's place on the display, where each of
  // the next list comes from, what it made.
  std::vector<int> bySpec_;
  std::vector<int> from_;
  std::vector<ElementPtr> fresh_;
  std::vector<ElementPtr> spare_;  ///< the list the root gave back at the last entry
  class Root;
  std::shared_ptr<const Layout> layout_;
  std::shared_ptr<const void> keeper_;  ///< layout_, as what the elements made from it keep alive
  std::shared_ptr<const ScreenTable> screens_;  ///< the entries each screen holds
  LookupCache lookups_;  ///< where the watched names led
  std::vector<std::shared_ptr<Figure>> playing_;
  std::vector<Figure*> figures_;  ///< every figure under the root, tree order, as of figuresVersion_
  std::uint64_t figuresVersion_ = 0;
  std::vector<Figure*> playingNow_;  ///< those of figures_ that played, as of playVersion_
  std::uint64_t playVersion_ = 0;
  bool figuresValid_ = false;
  Clock& clock_;
  /// Memory of the elements made from the layout, kept for the next ones (held: see BlockPool).
  BlockPool* pool_;
  std::shared_ptr<Container> root_;
  std::string screen_;
  std::weak_ptr<Element> downTarget_;
  std::vector<std::weak_ptr<Element>> hovered_;
  std::vector<const Element*> hoveredAt_;  ///< where each of hovered_ was when it was taken
  // Storage kept for the next pointer move and press.
  std::vector<std::weak_ptr<Element>> hoverSpare_;
  std::vector<const Element*> hoverSpareAt_;
  std::vector<ElementPtr> chain_;
  double pointerX_ = 0, pointerY_ = 0;
  bool pointerIsDown_ = false;
};

}  // namespace pq
