#include "progress/CharacterFigures.h"

#include "platform/display/Figure.h"
#include "shell/TagCloud.h"

namespace pq {

void attachKingFigure(Figure& king, TagCloud& tc, int character) {
  // Every time the figure is at its first step (first shown, and each time its loop comes back).
  Figure* self = &king;
  king.setScript(1, [self, &tc, character] { tc.cupRule(self->childByName("cup_mc").get(), character); });
}

}  // namespace pq
