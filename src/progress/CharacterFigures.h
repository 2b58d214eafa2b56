#pragma once
/// Character figures that keep their look rules by themselves: the king figures of the award list.

namespace pq {

class Figure;
class TagCloud;

/// King figures (king01_mc .. king04_mc of the award list; character 1 to 4): the cup rule at every first step.
void attachKingFigure(Figure& king, TagCloud& tc, int character);

}  // namespace pq
