/*
 * Appends events to save data as numbered JSON texts and reads them back in that order. Both
 * SaveEvent overloads add entries through Write, which moves only m_numPages; StoreCount then
 * makes the new number last beyond this object.
 */
#include "analytics/AnalyticProviderLocalStorage.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/savedata/Buckets.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/JsonSerializer.h"
#include "engine/Log.h"

namespace ZQAnalytics::Analytics {

using ZQCore::Umbrella;
using Storage = ZQCore::SaveData::BucketAnalyticsProviderLocalStorage;

void AnalyticProviderLocalStorage::Initialise() {
  // A negative stored count is raised to 0, so the sub-keys built from it never start below 0.
  m_numPages = std::max(0, Umbrella::Core().GetInt(Storage::ITEM_COUNT, 0));
}

bool AnalyticProviderLocalStorage::Write(const ZQCore::Json::Table& table) {
  if (Full()) return false;
  try {
    Umbrella::Core().SetString(Storage::ITEM_JSON, ZQCore::Utils::JsonSerializer::JsonEncode(ZQCore::Json::Value(table)),
                               std::to_string(m_numPages));
  } catch (const std::exception& error) {
    Engine::Log::Warning(std::string("AnalyticProviderLocalStorage: an event could not be stored: ") + error.what());
  }
  ++m_numPages;
  return true;
}

void AnalyticProviderLocalStorage::StoreCount() { Umbrella::Core().SetInt(Storage::ITEM_COUNT, m_numPages); }

bool AnalyticProviderLocalStorage::SaveEvent(const ZQCore::Json::Table& table) {
  const bool kept = Write(table);
  if (kept) StoreCount();
  return kept;
}

// With 998 events held, a batch of five writes two, refuses three and returns 3.
size_t AnalyticProviderLocalStorage::SaveEvent(const std::vector<ZQCore::Json::Table>& tables) {
  size_t refused = 0;
  for (const ZQCore::Json::Table& table : tables) {
    if (!Write(table)) ++refused;
  }
  // Stored once, after the texts, so a batch costs a single count write.
  StoreCount();
  return refused;
}

std::vector<ZQCore::Json::Table> AnalyticProviderLocalStorage::GetAllEvents(bool clear) {
  std::vector<ZQCore::Json::Table> events;
  ZQCore::CoreAccess& core = Umbrella::Core();
  for (int index = 0; index < m_numPages; ++index) {
    const std::string text = core.GetString(Storage::ITEM_JSON, "", std::to_string(index));
    bool success = false;
    ZQCore::Json::Value value = ZQCore::Utils::JsonSerializer::JsonDecode(text, success);
    ZQCore::Json::Table* table = value.AsTable();
    if (!success || !table || table->empty()) continue;
    // The table belongs to the local value, which ends with this iteration, so it can be moved out
    // instead of copied.
    events.push_back(std::move(*table));
  }
  if (clear) {
    m_numPages = 0;
    StoreCount();
  }
  return events;
}

}  // namespace ZQAnalytics::Analytics
