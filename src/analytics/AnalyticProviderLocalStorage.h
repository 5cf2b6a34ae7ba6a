#pragma once
// Analytics events parked in save data until a batch can carry them: one JSON text per event under
// "item_json" with its index as sub-key, and their number under "item_count". Taking them all
// resets the count; later events overwrite the old texts from index 0. At most MAX_EVENTS are
// held, so a device that never reaches a collector does not grow its save data without end.
// Main thread.
#include <cstddef>
#include <vector>

#include "core/json/Value.h"

namespace ZQAnalytics::Analytics {

class AnalyticProviderLocalStorage {
 public:
  // About 1 MB of JSON in one bucket.
  static constexpr int MAX_EVENTS = 1000;

  AnalyticProviderLocalStorage() { Initialise(); }

  void Initialise();
  // False, with nothing written, when the storage is full.
  bool SaveEvent(const ZQCore::Json::Table& table);
  // The number of tables refused because the storage was full.
  size_t SaveEvent(const std::vector<ZQCore::Json::Table>& tables);
  // The parked tables in index order; entries that do not decode to a non-empty table are skipped.
  std::vector<ZQCore::Json::Table> GetAllEvents(bool clear);

  int Count() const { return m_numPages; }
  bool Full() const { return m_numPages >= MAX_EVENTS; }

 private:
  // Writes one entry at the next index; the count moves on even when the entry could not be written.
  bool Write(const ZQCore::Json::Table& table);
  void StoreCount();

  int m_numPages = 0;
};

}  // namespace ZQAnalytics::Analytics
