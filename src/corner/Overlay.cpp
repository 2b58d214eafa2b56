/*
 * Puts a layout panel on the display, takes it off again and ties clicks to named elements.
 */
#include "corner/Overlay.h"

#include <string>

#include "engine/Layout.h"
#include "shell/TagCloud.h"

namespace pq::overlay {

ElementPtr make(TagCloud& tc, const ElementName& name) {
  const ElementSpec* spec = tc.stage().layout().find(name);
  if (!spec) return nullptr;
  ElementPtr panel = Layout::create(*spec);
  tc.stage().root().addChild(panel);
  return panel;
}

// A null or already detached panel is left alone. The caller's own pointer still holds the panel
// until it is reset.
void drop(TagCloud&, const ElementPtr& panel) {
  if (panel && panel->parent()) panel->parent()->removeChild(*panel);
}

void onClick(TagCloud& tc, const ElementName& name, const void* owner, std::function<void()> fn) {
  // A name not on the display is skipped, so panels must be made before wiring.
  if (Element* e = tc.stage().lookup(name))
    e->addListener(PointerKind::Click, {owner, std::string(name.path)}, [fn = std::move(fn)](const PointerEvent&) { fn(); });
}

}  // namespace pq::overlay
