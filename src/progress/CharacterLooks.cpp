#include "progress/StoreKeys.h"
#include "platform/Store.h"
#include "shell/TagCloud.h"

namespace pq {

void TagCloud::characterLook(const std::string& figurePath, int n) {
  Figure* f = figure(figurePath);
  if (!f || n < 1 || n > 4) return;
  bool hat = flagTest(store().read(keys::charaClear(n)));
  f->gotoAndStop("chara" + keys::twoDigits(n) + (hat ? "_xmas" : ""));
}

void TagCloud::cupRule(Element* cup, int n) {
  if (!cup || n < 1 || n > 4) return;
  cup->visible = flagTest(store().read(keys::charaClear(n)));
}

void attachKingFigure(Figure& king, TagCloud& parent, int character) {
  // Every time the figure is at its first step (first shown, and each time its loop comes back).
  Figure* self = &king;
  king.setScript(1, [self, &parent, character] { parent.cupRule(self->childByName("cup_mc").get(), character); });
}

}  // namespace pq
