/*
 * Builds the player-interaction event from a system name, an action and a number. The enum
 * constructor turns its action into text with ActionName and hands over to the string constructor,
 * which sets the event name and the parameters.
 */
#include "analytics/PlayerInteractionSchema.h"

namespace ZQAnalytics::Analytics {

using Kinds = AnalyticParameterTypes;

const char* PlayerInteractionSchema::ActionName(InteractionAction action) {
  switch (action) {
    case InteractionAction::TOGGLED: return "TOGGLED";
    case InteractionAction::COLLECT: return "COLLECT";
    case InteractionAction::DOUBLE: return "DOUBLE";
    case InteractionAction::TRIPLE: return "TRIPLE";
    case InteractionAction::ACCEPT: return "ACCEPT";
    case InteractionAction::DECLINE: return "DECLINE";
    case InteractionAction::CORRECT: return "CORRECT";
    case InteractionAction::WRONG: return "WRONG";
    case InteractionAction::CLICK: return "CLICK";
    case InteractionAction::EXIT: return "EXIT";
    case InteractionAction::NONE: return "NONE";
  }
  // Reached only by a value cast from outside the enumerators, since each of them returns inside
  // the switch.
  return "NONE";
}

PlayerInteractionSchema::PlayerInteractionSchema(const std::string& systemInteractWith,
                                                 InteractionAction interactionAction, int value)
    : PlayerInteractionSchema(systemInteractWith, std::string(ActionName(interactionAction)), value) {}

// The action text is written as given, so an action that has no enumerator can be sent too.
PlayerInteractionSchema::PlayerInteractionSchema(const std::string& systemInteractWith,
                                                 const std::string& interactionAction, int value) {
  m_eventName = EVENT_NAME;
  SetDictValue<Kinds::AppActionContext>(systemInteractWith);
  SetDictValue<Kinds::AppActionType>(interactionAction);
  SetDictValue<Kinds::AppActionValue>(value);
}

}  // namespace ZQAnalytics::Analytics
