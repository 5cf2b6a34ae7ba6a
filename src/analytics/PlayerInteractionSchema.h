#pragma once
// The closed event "player_interaction": the player worked a control of a system, such as a switch.
#include <string>

#include "analytics/BaseSchema.h"

namespace ZQAnalytics::Analytics {

class PlayerInteractionSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "player_interaction";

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

  PlayerInteractionSchema(const std::string& systemInteractWith, InteractionAction interactionAction, int value);
  PlayerInteractionSchema(const std::string& systemInteractWith, const std::string& interactionAction, int value);
};

}  // namespace ZQAnalytics::Analytics
