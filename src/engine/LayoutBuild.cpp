// Building elements from a checked layout description: each entry becomes a fresh element (and its
// parts) in its layout state. Nothing here refuses anything: the reader has checked it all.
#include <memory>
#include <utility>

#include "engine/Bitmap.h"
#include "engine/Button.h"
#include "engine/Layout.h"

namespace pq {

ElementPtr Layout::create(const ElementSpec& spec) {
  // A lone entry: copied, so that the elements depend on nothing the caller keeps.
  auto own = std::make_shared<const ElementSpec>(spec);
  return create(*own, own);
}

namespace {

template <class T, class... Args>
std::shared_ptr<T> makeIn(BlockPool* pool, Args&&... args) {
  if (pool) return std::allocate_shared<T>(PoolAllocator<T>(pool), std::forward<Args>(args)...);
  return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace

ElementPtr Layout::create(const ElementSpec& spec, const std::shared_ptr<const void>& keeper, BlockPool* pool) {
  ElementPtr e;
  switch (spec.kind) {
    case ElementKind::Figure: {
      auto f = makeIn<Figure>(pool);
      f->useSteps(spec.figureSteps ? spec.figureSteps : Figure::makeSteps(spec.steps, spec.labels, spec.poses));
      e = std::move(f);
      break;
    }
    case ElementKind::Button: {
      auto b = makeIn<Button>(pool);
      b->useTexts(spec.label, spec.sound);
      e = std::move(b);
      break;
    }
    case ElementKind::Container:
      e = makeIn<Container>(pool);
      break;
    case ElementKind::Text: {
      auto t = makeIn<TextField>(pool);
      t->text = spec.text;
      t->fontSize = spec.fontSize;
      t->useColor(spec.color);
      t->align = spec.align;
      t->bold = spec.bold;
      t->multiline = spec.multiline;
      e = std::move(t);
      break;
    }
    case ElementKind::Bitmap:
    case ElementKind::Shape:
      e = makeIn<Element>(pool, ElementKind::Shape);
      break;
  }
  // Its texts stay the entry's: shared, with the entry's owner kept alive as long as the element.
  e->useEntry(std::shared_ptr<const ElementSpec>(keeper, &spec));
  e->usePool(pool);
  e->x = spec.x;
  e->y = spec.y;
  e->width = spec.w;
  e->height = spec.h;
  e->alpha = spec.alpha;
  e->visible = spec.visible;
  e->enabled = spec.enabled;
  e->bleed = spec.bleed;
  e->motion = spec.motion;
  bool defaultSolid = spec.kind == ElementKind::Button ||
                      (spec.kind != ElementKind::Text && !spec.art.empty() && spec.w > 0 && spec.h > 0);
  e->solid = spec.solid.value_or(defaultSolid);
  if (e->isContainer()) {
    auto& c = static_cast<Container&>(*e);
    c.mouseChildren = spec.mouseChildren;
    c.reserveChildren(spec.children.size());
    for (const auto& child : spec.children) c.adoptNew(create(child, keeper, pool));
  }
  return e;
}

}  // namespace pq
