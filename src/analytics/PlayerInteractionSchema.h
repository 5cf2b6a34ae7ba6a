#pragma once
// The closed event "player_interaction": the player worked a control of a system, such as a switch.
#include <cstdint>
#include <string>
#include <utility>

#include "analytics/BaseSchema.h"

namespace ZQAnalytics::Analytics {

class PlayerInteractionSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "player_interaction";
  static constexpr const char* CONTEXT_PARAMETER = "app_action_context";
  static constexpr const char* TYPE_PARAMETER = "app_action_type";
  static constexpr const char* VALUE_PARAMETER = "app_action_value";

  enum class InteractionAction {
    TOGGLED = 0,
    COLLECT = 1,
    DOUBLE = 2,
    TRIPLE = 3,
    ACCEPT = 4,
    DECLINE = 5,
    CORRECT = 6,
    WRONG = 7,
    CLICK = 8,
    EXIT = 9,
    NONE = 10,
  };

  // The action's name in upper case, as the event carries it.
  static const char* ActionName(InteractionAction action);

  PlayerInteractionSchema(std::string systemInteractWith, InteractionAction interactionAction, int32_t value)
      : m_systemInteractWith(std::move(systemInteractWith)),
        m_interactionAction(ActionName(interactionAction)),
        m_value(value) {}

  const char* GetEventName() const { return EVENT_NAME; }
  // The event's three parameters.
  const std::string& SystemInteractWith() const { return m_systemInteractWith; }
  const std::string& InteractionActionName() const { return m_interactionAction; }
  int32_t Value() const { return m_value; }

 private:
  std::string m_systemInteractWith;
  std::string m_interactionAction;
  int32_t m_value;
};

}  // namespace ZQAnalytics::Analytics
