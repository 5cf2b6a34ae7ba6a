#pragma once
// The open event a popup keeps while it is shown: its type and, once known, how it was closed. Its
// join key is its type, so an event without one joins nothing.
#include <optional>
#include <string>

#include "analytics/BaseSchema.h"

namespace ZQAnalytics::Analytics {

class PlayerPopupSchema : public OpenSchema {
 public:
  static constexpr const char* EVENT_NAME = "player_popup";

  PlayerPopupSchema() { m_eventName = EVENT_NAME; }
  explicit PlayerPopupSchema(const std::string& popupType) : PlayerPopupSchema() { SetPopupType(popupType); }

  void SetPopupType(const std::string& type) { SetDictValue<AnalyticParameterTypes::AppActionType>(type); }
  void SetCloseType(const std::string& closeType) {
    SetDictValue<AnalyticParameterTypes::AppActionContext>(closeType);
  }
  void SetValue(int val) { SetDictValue<AnalyticParameterTypes::AppActionValue>(val); }
  void SetAppActionID(const std::string& id) { SetDictValue<AnalyticParameterTypes::AppActionID>(id); }
  bool HasSetCloseType() const {
    return !GetDictValue<AnalyticParameterTypes::AppActionContext, std::string>().empty();
  }

  std::optional<std::string> GetUniqueKeyForJoin() const override {
    return GetDictValue<AnalyticParameterTypes::AppActionType, std::optional<std::string>>();
  }
};

}  // namespace ZQAnalytics::Analytics
