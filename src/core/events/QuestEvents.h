/*
 * Hands quest changes to listeners as raw pointers, which the hub neither owns nor checks for
 * null.
 */
#pragma once
// The older quest hub: quests started and completed, and the quest system's activation.
#include "core/events/HubEvent.h"

namespace Quests {
class Quest;
}

namespace OldCore::Events {

class QuestEvents {
 public:
  using BasicDelgate = Engine::Callback<>;
  using QuestEvent = Engine::Callback<Quests::Quest*>;

  QuestEvents() = delete;

  // Only the declaration of Quest is visible here, so a listener that reads the quest must include
  // its definition.
  static inline constinit ZQCore::Events::HubEvent<Quests::Quest*> QuestCompleted;
  static inline constinit ZQCore::Events::HubEvent<Quests::Quest*> QuestStarted;
  static inline constinit ZQCore::Events::HubEvent<> QuestSystemActivated;

  static void SendQuestCompletedEvent(Quests::Quest* quest) { QuestCompleted.Send(quest); }
  static void SendQuestStartedEvent(Quests::Quest* quest) { QuestStarted.Send(quest); }
  static void SendQuestSystemActivatedEvent() { QuestSystemActivated.Send(); }
};

}  // namespace OldCore::Events
