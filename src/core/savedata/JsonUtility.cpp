#include "core/savedata/JsonUtility.h"

#include "core/json/JsonCodec.h"
#include "core/utils/JsonSerializer.h"

namespace ZQCore::SaveData {

std::string JsonUtility::Encode(const Json::Table& table) { return Json::Encode(Json::Value(table), Json::Layout::Tight); }

std::optional<std::string> JsonUtility::ToJson(const Json::Table& fields) {
  const Json::Value value(fields);
  if (!AllFinite(value)) return std::nullopt;
  return Json::Encode(value, Json::Layout::Tight);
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
