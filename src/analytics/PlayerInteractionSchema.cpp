#include "analytics/PlayerInteractionSchema.h"

namespace ZQAnalytics::Analytics {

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
  return "NONE";
}

}  // namespace ZQAnalytics::Analytics
