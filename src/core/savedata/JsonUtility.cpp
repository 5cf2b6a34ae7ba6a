#include "core/savedata/JsonUtility.h"

#include "core/utils/JsonSerializer.h"

namespace ZQCore::SaveData {

std::string JsonUtility::Encode(const Json::Table& table) {
  return Utils::JsonSerializer::JsonEncode(Json::Value(table));
}

std::optional<Json::Table> JsonUtility::DecodeTable(std::string_view text) {
  bool success = false;
  Json::Value value = Utils::JsonSerializer::JsonDecode(text, success);
  if (!success || !value.IsTable()) return std::nullopt;
  return std::move(*value.AsTable());
}

}  // namespace ZQCore::SaveData
