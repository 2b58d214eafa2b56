// Placeholder for the end and award screens until they land (removed by that work).
#include "shell/Behaviours.h"
#include "shell/TagCloud.h"
namespace pq {
void TagCloud::endEntry() {}
void TagCloud::awardEntry() {}
void attachHatNotice(Figure&, TagCloud&) {}
void attachAwardList(Figure&, TagCloud&) {}
}  // namespace pq
