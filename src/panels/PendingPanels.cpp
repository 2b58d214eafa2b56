// Placeholder for the panels and dialogs until they land (removed by that work).
#include "shell/Behaviours.h"
#include "shell/TagCloud.h"
namespace pq {
void attachMenuPanel(Figure&, TagCloud&) {}
void attachMenuOpener(Element&, TagCloud&) {}
void attachRankingPanel(Figure&, TagCloud&) {}
void attachExitDialog(Figure&, TagCloud&) {}
void attachReplayDialog(Figure&, TagCloud&) {}
}  // namespace pq
