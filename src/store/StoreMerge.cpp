/*
 * Merges the file's values with this instance's, key by key, over every key found on either side.
 * Keys that follow no other are settled first, and mineWon notes those whose result came from this
 * instance; a second pass then takes each follower from the side that won.
 */
#include "store/StoreMerge.h"

#include <algorithm>
#include <cmath>

namespace pq {
namespace {

const KeyRule& ruleOf(const StoreRules& rules, std::string_view key) {
  static const KeyRule latest;
  const auto it = rules.find(key);
  return it == rules.end() ? latest : it->second;
}

std::optional<double> valueIn(const StoreValues& values, std::string_view key, MergeRule rule) {
  const auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return ruledValue(rule, it->second);
}

// NaN never equals itself, so without the first test a NaN on both sides would pass for a change.
bool sameNumber(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

/// kLatest's choice: this instance's value only when it wrote one over a file it had read.
double latest(std::optional<double> file, std::optional<double> mine, bool wrote, bool baseKnown) {
  // Keys come from the union of both sides, so when one is missing the other has a value.
  if (!mine) return *file;
  if (!file) return *mine;
  return wrote && baseKnown ? *mine : *file;
}

}  // namespace

double ruledValue(MergeRule rule, double value) {
  if (rule != MergeRule::kHighest && rule != MergeRule::kSum) return value;
  if (!std::isfinite(value) || !(value >= 0)) return 0;
  return std::floor(value);
}

StoreValues mergeValues(const StoreValues& file, const StoreValues& mine,
                        const std::optional<StoreValues>& base, const StoreKeySet& written,
                        const StoreRules& rules) {
  StoreKeySet keys;
  for (const auto& [key, value] : file) keys.insert(key);
  for (const auto& [key, value] : mine) keys.insert(key);

  StoreValues merged;
  StoreKeySet mineWon;  // keys whose merged value is this instance's, not the file's
  auto combine = [&](const std::string& key, bool followers) {
    const KeyRule& rule = ruleOf(rules, key);
    if (rule.follows.empty() == followers) return;
    const std::optional<double> f = valueIn(file, key, rule.rule);
    const std::optional<double> m = valueIn(mine, key, rule.rule);
    const bool wrote = written.count(key) != 0 && m;
    double value = 0;
    if (followers) {
      value = m && (mineWon.count(rule.follows) || !f) ? *m : *f;
    } else {
      switch (rule.rule) {
        case MergeRule::kLatest:
          value = latest(f, m, wrote, base.has_value());
          break;
        case MergeRule::kFlag:
          value = (f == 1.0 || m == 1.0) ? 1.0 : latest(f, m, wrote, base.has_value());
          break;
        case MergeRule::kHighest:
          value = std::max(f.value_or(0), m.value_or(0));
          break;
        case MergeRule::kSum:
          if (wrote) {
            const double since = base ? valueIn(*base, key, rule.rule).value_or(0) : 0;
            // A file below what this instance last saw lost something: count from the higher.
            value = std::max(f.value_or(0), since) + std::max(0.0, *m - since);
          } else {
            value = std::max(f.value_or(0), m.value_or(0));
          }
          break;
      }
    }
    merged[key] = value;
    // A tie stays with the file: at 160 on both sides, the follower keeps the file's value too.
    if (m && (!f || !sameNumber(value, *f))) mineWon.insert(key);
  };
  // Keys are sorted by name, so a follower can come before the key it follows; mineWon must be
  // complete before the second pass.
  for (const auto& key : keys) combine(key, /*followers=*/false);
  for (const auto& key : keys) combine(key, /*followers=*/true);
  return merged;
}

}  // namespace pq
