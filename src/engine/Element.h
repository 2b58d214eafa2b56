#pragma once
/// Element: one named thing on the display list, with the state every kind shares.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/ListenerList.h"
#include "engine/Motion.h"

namespace pq {

class Container;
class Element;
struct ElementSpec;
using ElementPtr = std::shared_ptr<Element>;

/// Pointer kinds an element can be told about.
enum class PointerKind { Click, Down, Up, RollOut };

/// A pointer event, in stage (design) coordinates.
struct PointerEvent {
  PointerKind kind = PointerKind::Click;
  double stageX = 0;
  double stageY = 0;
  Element* target = nullptr;         ///< deepest element that took the pointer
  Element* currentTarget = nullptr;  ///< element whose listener runs now (bubbling)
};

enum class ElementKind { Shape, Container, Figure, Button, Text, Bitmap };

/// The square iris reveal on an element: grows from a start point over durationMs, linear.
struct Reveal {
  std::int64_t startMs = 0;
  int durationMs = 2000;
  int startPoint = 2;  ///< 1..9 grid, left to right, top to bottom; 2 is the top centre
};

class Element : public std::enable_shared_from_this<Element> {
 public:
  explicit Element(ElementKind kind) : kind_(kind) {}
  virtual ~Element();
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  ElementKind kind() const { return kind_; }
  Container* parent() const { return parent_; }
  bool onDisplay() const;  ///< attached under the stage root
  virtual bool isRoot() const { return false; }
  /// Whether it is a Container (a plain container, a figure or a button) and so may hold parts.
  bool isContainer() const {
    return kind_ == ElementKind::Container || kind_ == ElementKind::Figure || kind_ == ElementKind::Button;
  }

  /// Its name: its layout entry's (shared with the layout), or the one code gave it.
  const std::string& name() const { return *name_; }
  /// Names an element made by code (a renamed element is found by its new name at once).
  void setName(std::string name);
  bool visible = true;
  double x = 0, y = 0;          ///< design units, relative to the parent
  double alpha = 1;
  bool enabled = true;          ///< a disabled element and its parts take no pointer input
  double width = 0, height = 0; ///< drawn size in design units
  bool solid = false;           ///< its own rectangle takes the pointer (covers, buttons, art)
  /// Drawing of the element (asset path), empty for none: its layout entry's, or the one code gave it.
  const std::string& art() const { return *art_; }
  void setArt(std::string art);
  /// Path of the layout entry that made it; empty for dynamic elements.
  const std::string& layoutPath() const { return *layoutPath_; }
  /// The layout entry that made it, kept alive as long as the element; null for dynamic elements.
  const ElementSpec* spec() const { return spec_.get(); }
  /// Takes its name, drawing and layout path from entry (shared, not copied); the entry's owner
  /// stays alive while the element lives. For the layout's element factory.
  void useEntry(std::shared_ptr<const ElementSpec> entry);
  /// Its listener lists, once made, take their memory from pool (the one it came from). For the
  /// layout's element factory, before any listener is added.
  void usePool(BlockPool* pool) { pool_ = pool; }
  std::weak_ptr<Element> mask;  ///< when set, only the part inside the mask's rectangle shows
  std::optional<Reveal> reveal;
  /// Scenery: its drawing's canvas reaches past its box, and the window shows as much of it as
  /// lies in view beyond the design area (tall and wide screens); its box is its design part.
  bool bleed = false;
  /// A calm movement of its drawing (never of where it lies or is pressed).
  Motion motion;
  /// Clock time at which the stage made it (a motion starts there), in ms.
  std::int64_t bornMs = 0;

  /// Stage coordinates of the element's origin.
  double stageX() const;
  double stageY() const;
  /// Whether every ancestor and the element itself is visible.
  bool shownOnStage() const;

  /// Adds a pointer listener; an identity already present adds nothing.
  bool addListener(PointerKind kind, ListenerId id, ListenerList<const PointerEvent&>::Fn fn);
  bool removeListener(PointerKind kind, const ListenerId& id);
  bool hasListener(PointerKind kind, const ListenerId& id) const;
  std::size_t listenerCount(PointerKind kind) const;
  /// Removes every listener of owner: pointer listeners of every kind and the removal listener.
  std::size_t removeListenersOf(const void* owner);
  void notify(const PointerEvent& event);

  /// Told when the element leaves the display (itself or an ancestor removed from the stage).
  ListenerList<>& removedFromStage() { return listeners().removed; }
  /// Whether anything listens for the element leaving the display.
  bool hasRemovalListeners() const { return listeners_ && !listeners_->removed.empty(); }

 private:
  friend class Container;
  // Most elements are never listened to nor named by code: what only those need is made when
  // first needed, so that making and dropping the others stays cheap.
  struct Listeners {
    explicit Listeners(BlockPool* pool)
        : pointer{ListenerList<const PointerEvent&>(pool), ListenerList<const PointerEvent&>(pool),
                  ListenerList<const PointerEvent&>(pool), ListenerList<const PointerEvent&>(pool)},
          removed(pool) {}
    ListenerList<const PointerEvent&> pointer[4];
    ListenerList<> removed;
  };
  Listeners& listeners();
  ElementKind kind_;
  Container* parent_ = nullptr;
  static const std::string kNone;
  std::shared_ptr<const ElementSpec> spec_;
  // Each points into the layout entry, or at the element's own text when code set one.
  const std::string* name_ = &kNone;
  const std::string* art_ = &kNone;
  const std::string* layoutPath_ = &kNone;
  std::unique_ptr<std::string> ownName_, ownArt_;
  BlockPool* pool_ = nullptr;
  Listeners* listeners_ = nullptr;  ///< made in pool_ when it has one, else on the heap
};

}  // namespace pq
