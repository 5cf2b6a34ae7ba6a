#pragma once
// The open event a popup keeps while it is shown: its type and, once known, how it was closed.
#include <optional>
#include <string>
#include <utility>

#include "analytics/BaseSchema.h"

namespace ZQAnalytics::Analytics {

class PlayerPopupSchema : public OpenSchema {
 public:
  static constexpr const char* EVENT_NAME = "player_popup";

  PlayerPopupSchema() = default;
  explicit PlayerPopupSchema(std::string popupType) : m_popupType(std::move(popupType)) {}

  const char* GetEventName() const { return EVENT_NAME; }

  // The event's app-action type.
  const std::string& PopupType() const { return m_popupType; }
  void SetPopupType(std::string type) { m_popupType = std::move(type); }
  // The event's action context.
  const std::string& CloseType() const { return m_closeType; }
  void SetCloseType(std::string closeType) { m_closeType = std::move(closeType); }
  bool HasSetCloseType() const { return !m_closeType.empty(); }
  // The event's action value.
  std::optional<int> Value() const { return m_value; }
  void SetValue(int val) { m_value = val; }

 private:
  std::string m_popupType;
  std::string m_closeType;
  std::optional<int> m_value;
};

}  // namespace ZQAnalytics::Analytics
