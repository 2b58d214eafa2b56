/*
 * Builds the per-character key names and the table of merge rules for the store.
 */
#include "shell/StoreKeys.h"

namespace pq::keys {

std::string twoDigits(int n) {
  std::string s = std::to_string(n);
  // 3 becomes "03", while 12 stays "12".
  return s.size() < 2 ? "0" + s : s;
}

std::string charaClear(int n) { return "chara" + twoDigits(n) + "_clear"; }

StoreRules storeRules() {
  StoreRules rules;
  for (int n = 1; n <= 4; ++n) rules[charaClear(n)] = {MergeRule::kFlag, {}};
  rules[kPlayed] = {MergeRule::kFlag, {}};
  rules[kTotalScore] = {MergeRule::kSum, {}};
  rules[kHighscore] = {MergeRule::kHighest, {}};
  // Names kHighscore as the key it goes with.
  rules[kHighscoreCharactor] = {MergeRule::kLatest, kHighscore};
  return rules;
}

}  // namespace pq::keys
