// Placeholder for quiz play until it lands (removed by the quiz work).
#include "shell/Behaviours.h"
#include "shell/TagCloud.h"
namespace pq {
void TagCloud::gameEntry() {}
void TagCloud::successEntry() {}
void TagCloud::failureEntry() {}
void TagCloud::clean() { selectedQu.clear(); }
void attachTutorialStep1(Figure&, TagCloud&) {}
}  // namespace pq
