#pragma once
/// Reading a question record's text: decoding never throws; a broken record reads as having no
/// answer, no picture and no options.

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pq {

/// The decoded record, or a discarded value when the text is missing or is not JSON.
inline nlohmann::json decodeRecord(std::optional<std::string_view> text) {
  if (!text) return nlohmann::json(nlohmann::json::value_t::discarded);
  return nlohmann::json::parse(text->begin(), text->end(), nullptr, false);
}

/// Records already decoded, by their text: for a program that plays many games over the same
/// banks (benchmarks, long test runs). Its owner keeps it and lends it to each game; a value is
/// never changed once decoded.
class DecodedRecords {
 public:
  std::shared_ptr<const nlohmann::json> decode(std::string_view text) {
    auto it = known_.find(text);
    if (it == known_.end())
      it = known_.emplace(std::string(text), std::make_shared<const nlohmann::json>(decodeRecord(text))).first;
    return it->second;
  }

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>, TextHash, std::equal_to<>> known_;
};

/// The last record decoded, kept by its owner (the game screen): decoding the same text again (a
/// question, then its options, then its answer) gives the same value without parsing it again.
class LastRecord {
 public:
  /// shared: records its owner's other games decoded already; may be null.
  std::shared_ptr<const nlohmann::json> decode(std::optional<std::string_view> text, DecodedRecords* shared = nullptr) {
    if (value_ && text_ == text) return value_;
    value_ = text && shared ? shared->decode(*text) : std::make_shared<const nlohmann::json>(decodeRecord(text));
    text_ = text ? std::optional<std::string>(*text) : std::nullopt;
    return value_;
  }

 private:
  std::optional<std::string> text_;
  std::shared_ptr<const nlohmann::json> value_;
};

/// A text field of the record ("answer", "pic"), or nothing when absent or not a text.
inline std::optional<std::string> recordText(const nlohmann::json& record, const char* key) {
  if (!record.is_object()) return std::nullopt;
  auto it = record.find(key);
  if (it == record.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

/// Entry i of the record's "options", or nothing when absent or not a text.
inline std::optional<std::string> recordOption(const nlohmann::json& record, std::size_t i) {
  if (!record.is_object()) return std::nullopt;
  auto it = record.find("options");
  if (it == record.end() || !it->is_array() || i >= it->size() || !(*it)[i].is_string()) return std::nullopt;
  return (*it)[i].get<std::string>();
}

}  // namespace pq
