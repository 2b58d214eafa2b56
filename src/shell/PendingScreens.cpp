// Screens whose behaviour is still being built; each moves to its own file when it lands.
#include "shell/Behaviours.h"
#include "shell/TagCloud.h"

namespace pq {

void TagCloud::gameEntry() {}
void TagCloud::successEntry() {}
void TagCloud::failureEntry() {}
void TagCloud::endEntry() {}
void TagCloud::awardEntry() {}
void TagCloud::clean() { selectedQu.clear(); }
void attachMenuPanel(Figure&, TagCloud&) {}
void attachRankingPanel(Figure&, TagCloud&) {}
void attachExitDialog(Figure&, TagCloud&) {}
void attachReplayDialog(Figure&, TagCloud&) {}
void attachTutorialStep1(Figure&, TagCloud&) {}
void attachHatNotice(Figure&, TagCloud&) {}
void attachAwardList(Figure&, TagCloud&) {}

}  // namespace pq
