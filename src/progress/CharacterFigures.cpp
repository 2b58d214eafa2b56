#include "progress/CharacterFigures.h"

#include "engine/Figure.h"
#include "shell/ElementNames.h"
#include "shell/TagCloud.h"

namespace pq {

void attachKingFigure(Figure& king, TagCloud& tc, int character) {
  // Every time the figure is at its first step (first shown, and each time its loop comes back).
  Figure* self = &king;
  const std::string_view cup = names::part(names::king_mcs[character - 1], names::king_cups[character - 1]);
  king.setScript(1, [self, &tc, character, cup] { tc.cupRule(self->childByName(cup).get(), character); });
}

}  // namespace pq
