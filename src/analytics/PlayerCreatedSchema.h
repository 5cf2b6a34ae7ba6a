/*
 * Holds the country code, segment ids and reinstall flag of the event that reports a new player,
 * set at construction and read through const accessors.
 */
#pragma once
// The closed event "player_created": the back end has created this installation's player.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/BaseSchema.h"

namespace ZQAnalytics::Analytics {

class PlayerCreatedSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "player_created";

  // The string and the ids are taken by value and moved in, so the object owns them and keeps no
  // reference to the caller's data.
  PlayerCreatedSchema(std::string countryCode, std::optional<std::vector<std::string>> segmentIDs, bool reinstall)
      : m_countryCode(std::move(countryCode)), m_segmentIDs(std::move(segmentIDs)), m_reinstall(reinstall) {}

  const std::string& countryCode() const { return m_countryCode; }
  const std::optional<std::vector<std::string>>& segmentIDs() const { return m_segmentIDs; }  // not sent
  bool reinstall() const { return m_reinstall; }

 private:
  std::string m_countryCode;
  std::optional<std::vector<std::string>> m_segmentIDs;
  bool m_reinstall;
};

}  // namespace ZQAnalytics::Analytics
