#include "progress/LtouchScroll.h"

#include "engine/Container.h"
#include "engine/Stage.h"

namespace pq {

namespace {

constexpr PointerKind kEndKinds[] = {PointerKind::Up, PointerKind::Click, PointerKind::RollOut};

/// Hidden: fully transparent, disabled, and its inner parts take no pointer input. Shown: the reverse.
void setTaking(const std::weak_ptr<Element>& button, bool on) {
  auto b = button.lock();
  if (!b) return;
  b->alpha = on ? 1 : 0;
  b->enabled = on;
  if (auto* c = dynamic_cast<Container*>(b.get())) c->mouseChildren = on;
}

}  // namespace

LtouchScroll::LtouchScroll(Stage& stage, Clock& clock, const ElementPtr& content, const ElementPtr& mask)
    : stage_(stage), clock_(clock) {
  // 1. Keep the content and the mask.
  v_targetMC = content;
  v_maskMC = mask;
  if (!content || !mask) return;  // nothing to scroll: the scroller stays idle
  // 2.-4. The mask moves to the content; the target is where the content stands.
  StopPos = content->y;
  mask->y = content->y;
  mask->x = content->x;
  distance = StopPos;
  // 5. The two limits, from the drawn heights at this moment.
  LimitLeft = mask->y;
  LimitRight = mask->y - content->height + mask->height;
  // 6. Pointer listeners on the content and the per-refresh update.
  content->addListener(PointerKind::Down, {this, "mouseDown"}, [this](const PointerEvent& e) { pointerDown(e); });
  for (PointerKind k : kEndKinds) content->addListener(k, {this, "mouseUp"}, [this](const PointerEvent&) { endDrag(); });
  content->removedFromStage().add({this, "detach"}, [this] { detach(); });
  clock_.refresh().add({this, "update"}, [this] { update(); });
}

LtouchScroll::~LtouchScroll() {
  detach();
  for (const auto& weak : {v_targetMC, v_Lbnt, v_Rbnt})
    if (auto e = weak.lock()) e->removeListenersOf(this);
}

void LtouchScroll::LEFT(const ElementPtr& button) {
  if (auto old = v_Lbnt.lock()) old->removeListener(PointerKind::Click, {this, "LEFT"});
  v_Lbnt = button;
  if (button) button->addListener(PointerKind::Click, {this, "LEFT"}, [this](const PointerEvent&) { distance += moveSetp; });
}

void LtouchScroll::RIGHT(const ElementPtr& button) {
  if (auto old = v_Rbnt.lock()) old->removeListener(PointerKind::Click, {this, "RIGHT"});
  v_Rbnt = button;
  if (button) button->addListener(PointerKind::Click, {this, "RIGHT"}, [this](const PointerEvent&) { distance -= moveSetp; });
}

void LtouchScroll::autoMask(bool on) {
  automask = on;
  if (!on) return;
  if (auto content = v_targetMC.lock()) content->mask = v_maskMC;
}

void LtouchScroll::reFresh() {
  distance = StopPos;
  auto content = v_targetMC.lock();
  auto mask = v_maskMC.lock();
  if (content && mask) LimitRight = mask->y - content->height + mask->height;
}

void LtouchScroll::update() {
  auto content = v_targetMC.lock();
  if (!content) {
    detach();  // the content is gone: nothing left to move
    return;
  }
  if (distance <= LimitRight) {
    distance = LimitRight;
    setTaking(v_Rbnt, false);
  } else if (distance >= LimitLeft) {
    distance = LimitLeft;
    setTaking(v_Lbnt, false);
  } else {
    setTaking(v_Lbnt, true);
    setTaking(v_Rbnt, true);
  }
  content->y += (distance - content->y) * tween;
}

bool LtouchScroll::live() const { return clock_.refresh().contains({this, "update"}); }
bool LtouchScroll::dragging() const { return clock_.refresh().contains({this, "dragUpdate"}); }

void LtouchScroll::pointerDown(const PointerEvent& event) {
  auto content = v_targetMC.lock();
  if (!content || !live()) return;
  StartPositionX = event.stageY - content->y;
  clock_.refresh().add({this, "dragUpdate"}, [this] { dragUpdate(); });
}

void LtouchScroll::dragUpdate() {
  double pointerY = stage_.pointerY();
  toPositionX = pointerY;
  distance = pointerY - StartPositionX.value_or(0);
}

void LtouchScroll::endDrag() { clock_.refresh().remove({this, "dragUpdate"}); }

void LtouchScroll::detach() { clock_.removeAllOf(this); }

}  // namespace pq
