#pragma once
// The quest engine: one shared instance holding every quest in one of three lists (queued, active,
// completed). Objective events advance the active quests, trigger events start queued ones. Events
// that arrive before activation are kept by name and objective events are sent again, without
// values, when it activates. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/Quests.h"

namespace Quests {

class QuestSystem {
 public:
  using QuestPtr = std::shared_ptr<Quest>;

  // Created on first use; its reset is registered with the engine.
  static QuestSystem& Instance();

  bool Active() const { return m_activated; }
  // The settings' quest switch; false without settings or their quest record.
  static bool AreQuestsEnabled();

  // Filed by its flags: completed, else active, else queued.
  void AddQuest(QuestPtr quest);
  void Initialize() { Activate(); }
  // Sends the queued objective events again, then raises the quest hub's activation. Queued trigger
  // names stay queued.
  void Activate();

  // Before activation the name is queued; after it, with quests disabled, the event is dropped.
  void SendQuestObjectiveEvent(const std::string& questEvent, const Metadata& metadata = {});
  void SendQuestTriggerEvent(const std::string& questTrigger, const Metadata& metadata = {});

  void StartQuest(const QuestPtr& quest);
  // None when no queued quest has that id.
  QuestPtr StartQuest(std::string_view questId);
  // A queued quest drawn uniformly from the engine's generator; none when nothing is queued.
  QuestPtr StartRandomQuest();
  // None out of range.
  QuestPtr StartQuestByIndex(int index);
  // Then the trigger "QuestComplete" with the quest's id, then the quest hub's completion.
  void CompleteQuest(const QuestPtr& quest);
  // Back to its start and into the queue (appended, unless already queued).
  void ResetQuest(const QuestPtr& quest);
  // The same, inserted at resetIndex; an index past the queue appends.
  void ResetQuest(const QuestPtr& quest, int resetIndex);
  // Queued quests with these ids become completed, without events.
  void ForceCompleteQuests(const std::vector<std::string>& questNames);
  void Clear();

  int GetQueuedQuestListCount() const { return static_cast<int>(m_queuedQuests.size()); }
  int GetActiveQuestCount() const { return static_cast<int>(m_activeQuests.size()); }
  int GetCompletedQuestCount() const { return static_cast<int>(m_completedQuests.size()); }
  // None out of range.
  QuestPtr GetQueuedQuest(int index) const { return At(m_queuedQuests, index); }
  QuestPtr GetActiveQuest(int index) const { return At(m_activeQuests, index); }
  QuestPtr GetCompletedQuest(int index) const { return At(m_completedQuests, index); }
  bool IsQuestActive(std::string_view name) const;
  bool IsQuestCompleted(std::string_view name) const;
  // Through the queued, then the active and, when asked, the completed list.
  QuestPtr GetQuestByRewardResourceCode(std::string_view code, bool includeCompletedQuests) const;

  const std::vector<std::string>& QueuedEvents() const { return m_queuedEvents; }
  const std::vector<std::string>& QueuedTriggers() const { return m_queuedTriggers; }

 private:
  static QuestPtr At(const std::vector<QuestPtr>& list, int index);

  std::vector<QuestPtr> m_queuedQuests;
  std::vector<QuestPtr> m_activeQuests;
  std::vector<QuestPtr> m_completedQuests;
  bool m_activated = false;
  std::vector<std::string> m_queuedEvents;
  std::vector<std::string> m_queuedTriggers;
};

}  // namespace Quests
