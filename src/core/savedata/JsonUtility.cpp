/*
 * Converts JSON tables to text and back, and reads numbers out of values that may hold them as
 * text. The header's templates build and walk the tables; encoding a caller's table or a record
 * goes through AllFinite first, while lists are checked as they are built.
 */
#include "core/savedata/JsonUtility.h"

#include "core/json/JsonCodec.h"
#include "core/utils/JsonSerializer.h"

namespace ZQCore::SaveData {

std::string JsonUtility::Encode(const Json::Table& table) { return Json::Encode(Json::Value(table), Json::Layout::Tight); }

std::optional<std::string> JsonUtility::ToJson(const Json::Table& fields) {
  const Json::Value value(fields);
  if (!AllFinite(value)) return std::nullopt;
  return Json::Encode(value, Json::Layout::Record);
}

std::optional<double> JsonUtility::NumberOf(const Json::Value& value) {
  if (const auto number = value.AsNumber()) return number;
  const std::string* text = value.AsText();
  if (!text || text->empty()) return std::nullopt;
  double number = 0;
  const char* end = text->data() + text->size();
  const auto [ptr, error] = std::from_chars(text->data(), end, number);
  // from_chars skips no blanks and stops at the first stray character, so " 5" and "5x" both fail.
  // It does accept "inf" and "nan", hence the finite check.
  if (error != std::errc() || ptr != end || !std::isfinite(number)) return std::nullopt;
  return number;
}

std::optional<int64_t> JsonUtility::IntegerOf(const Json::Value& value) {
  if (const auto integer = value.AsInteger()) return integer;
  // Parsed as an integer first to keep every digit: through a double, "9007199254740993" would end
  // in 992.
  if (const std::string* text = value.AsText()) {
    int64_t integer = 0;
    const char* end = text->data() + text->size();
    const auto [ptr, error] = std::from_chars(text->data(), end, integer);
    if (!text->empty() && error == std::errc() && ptr == end) return integer;
  }
  // A whole number written with a point, such as 3.0.
  const auto number = NumberOf(value);
  // Below 9.0e15 a double holds every whole number exactly. "1e3" gives 1000, "3.5" nothing; NaN
  // and infinity fail here too.
  if (!number || *number != std::floor(*number) || std::fabs(*number) > 9.0e15) return std::nullopt;
  return static_cast<int64_t>(*number);
}

bool JsonUtility::AllFinite(const Json::Value& value) {
  if (const auto f = value.AsFloat()) return std::isfinite(*f);
  if (const auto d = value.AsDouble()) return std::isfinite(*d);
  if (const Json::List* list = value.AsList()) {
    for (const Json::Value& element : *list) {
      if (!AllFinite(element)) return false;
    }
  }
  if (const Json::Table* table = value.AsTable()) {
    for (const auto& [key, member] : *table) {
      if (!AllFinite(member)) return false;
    }
  }
  return true;
}

std::optional<Json::Table> JsonUtility::DecodeTable(std::string_view text) {
  bool success = false;
  Json::Value value = Utils::JsonSerializer::JsonDecode(text, success);
  if (!success || !value.IsTable()) return std::nullopt;
  return std::move(*value.AsTable());
}

}  // namespace ZQCore::SaveData
