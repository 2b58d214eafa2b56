#pragma once
/// What the gate and the corner share: a panel made from its layout entry when it opens, on top of
/// everything on the display, and dropped when it closes; its controls wired by name.

#include <functional>
#include <memory>

#include "engine/Element.h"
#include "engine/ElementName.h"

namespace pq {

class TagCloud;

namespace overlay {

/// Makes the layout's top-level entry name and puts it on top of the display; null when the
/// layout has no such entry.
ElementPtr make(TagCloud& tc, const ElementName& name);
/// Takes a panel made by make() off the display.
void drop(TagCloud& tc, const ElementPtr& panel);
/// Runs fn when the element at name is clicked (owner and name are the listener's identity, so
/// wiring again adds nothing).
void onClick(TagCloud& tc, const ElementName& name, const void* owner, std::function<void()> fn);

}  // namespace overlay
}  // namespace pq
