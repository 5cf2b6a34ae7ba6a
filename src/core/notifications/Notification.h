#pragma once
// One in-game "new" badge: an item marked at a location of the user interface.
#include <string>

#include "core/json/Value.h"

namespace OldCore::Notifications {

class Notification {
 public:
  static constexpr const char* LOCATION = "location";
  static constexpr const char* ITEM = "item";

  Notification() = default;
  Notification(std::string item, std::string location) : item(std::move(item)), location(std::move(location)) {}
  // A missing or non-text value reads as "".
  explicit Notification(const ZQCore::Json::Table& table)
      : item(ZQCore::Json::TextOf(table.Find(ITEM))), location(ZQCore::Json::TextOf(table.Find(LOCATION))) {}

  ZQCore::Json::Table GetHashtable() const { return {{LOCATION, location}, {ITEM, item}}; }

  std::string item;
  std::string location;

  friend bool operator==(const Notification&, const Notification&) = default;
};

}  // namespace OldCore::Notifications
