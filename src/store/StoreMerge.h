#pragma once
/// How a store's values combine with what its file holds when another instance of the game (a
/// second window, a second tab) may have written the file since this one last read it: each key
/// has a rule, and a flush writes the combination, so neither instance's progress is lost.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace pq {

enum class MergeRule {
  kLatest,   // this instance's value when it wrote one since it last read the file, else the file's
  kFlag,     // once 1 on either side, 1
  kHighest,  // a whole number, 0 or more: the greater of the two
  kSum,      // a whole number, 0 or more, that only grows: the file's value plus what this
             // instance added to it since it last read it
};

struct KeyRule {
  MergeRule rule = MergeRule::kLatest;
  /// For kLatest: the value goes together with this other key's, from the side whose value of
  /// that key won (a best score's holder goes with the best score).
  std::string follows;
};

/// The rules of one store's keys; a key not listed is kLatest.
using StoreRules = std::map<std::string, KeyRule, std::less<>>;
using StoreValues = std::map<std::string, double, std::less<>>;
using StoreKeySet = std::set<std::string, std::less<>>;

/// A value as the rule holds it: kHighest and kSum keep whole numbers of 0 or more, so a value
/// that is no number, not finite or below 0 counts as 0 and a fraction is dropped; other rules
/// keep any value.
double ruledValue(MergeRule rule, double value);

/// What the store holds after combining the file's contents with this instance's.
/// - file: the file's contents now;
/// - mine: this instance's contents;
/// - base: the file's contents when this instance last read or wrote it; nothing when it never
///   could read it (then a kLatest value already in the file is not written over);
/// - written: the keys this instance wrote since it last wrote the file.
StoreValues mergeValues(const StoreValues& file, const StoreValues& mine,
                        const std::optional<StoreValues>& base, const StoreKeySet& written,
                        const StoreRules& rules);

}  // namespace pq
