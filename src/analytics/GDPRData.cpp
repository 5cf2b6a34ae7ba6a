/*
 * Turns the JSON text of a consent asset into a GDPRData object. Load fetches the text from the
 * resources and hands it to FromJson, which decodes it, demands an object at the top and copies
 * the known members through ReadText. Trouble at the top gives an error and null, while trouble
 * with a single member gives a warning and reading goes on.
 */
#include "analytics/GDPRData.h"

#include <optional>

#include "core/utils/JsonSerializer.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace ZQGDPR {
namespace {

using ZQCore::Json::Table;
using ZQCore::Json::Value;

// Writes to the field only when the key holds text, so a default already in it survives an absent
// key silently and a wrong type with a warning. A member "version": 3, for example, leaves the
// version as it was.
void ReadText(const Table& table, const char* key, std::string& field, std::string_view what) {
  const Value* value = table.Find(key);
  if (!value) return;
  if (const std::string* text = value->AsText()) {
    field = *text;
  } else {
    Engine::Log::Warning("GDPRData: " + std::string(what) + "'s \"" + key + "\" is not a text");
  }
}

}  // namespace

std::shared_ptr<GDPRData> GDPRData::Load(std::string_view resourcePath) {
  const std::optional<std::string> text = Engine::Resources::LoadText(resourcePath);
  if (!text) {
    Engine::Log::Error("GDPRData: no asset " + std::string(resourcePath));
    return nullptr;
  }
  return FromJson(*text, resourcePath);
}

std::shared_ptr<GDPRData> GDPRData::FromJson(std::string_view text, std::string_view what) {
  bool success = false;
  const Value document = ZQCore::Utils::JsonSerializer::JsonDecode(text, success);
  // A failed decode and valid JSON of another kind, such as [1, 2], both end as a null table, so
  // one check covers them.
  const Table* table = success ? document.AsTable() : nullptr;
  if (!table) {
    Engine::Log::Error("GDPRData: " + std::string(what) + " is not a JSON object");
    return nullptr;
  }
  auto data = std::make_shared<GDPRData>();
  ReadText(*table, "revokeConsentIosKey", data->revokeConsentIosKey, what);
  ReadText(*table, "revokeConsentIosNoTrackingKey", data->revokeConsentIosNoTrackingKey, what);
  ReadText(*table, "revokeConsentAndroidKey", data->revokeConsentAndroidKey, what);
  ReadText(*table, "titleKey", data->titleKey, what);
  ReadText(*table, "titleNoTrackingKey", data->titleNoTrackingKey, what);
  ReadText(*table, "footerKey", data->footerKey, what);
  ReadText(*table, "version", data->version, what);
  ReadText(*table, "acceptButton", data->acceptButton, what);
  ReadText(*table, "privacyPolicyVersion", data->privacyPolicyVersion, what);
  if (const Value* links = table->Find("bodyLinks")) {
    if (const auto* list = links->AsList()) {
      for (const Value& entry : *list) {
        const Table* linkTable = entry.AsTable();
        if (!linkTable) {
          Engine::Log::Warning("GDPRData: " + std::string(what) + " has a body link that is not an object");
          // Only this entry is dropped: an object, a number and an object give two links, in their
          // authored order.
          continue;
        }
        BodyLink link;
        ReadText(*linkTable, "bodyKey", link.bodyKey, what);
        ReadText(*linkTable, "bodyNoTrackingKey", link.bodyNoTrackingKey, what);
        ReadText(*linkTable, "linkKey", link.linkKey, what);
        ReadText(*linkTable, "link", link.link, what);
        data->bodyLinks.push_back(std::move(link));
      }
    } else {
      Engine::Log::Warning("GDPRData: " + std::string(what) + "'s \"bodyLinks\" is not a list");
    }
  }
  return data;
}

}  // namespace ZQGDPR
