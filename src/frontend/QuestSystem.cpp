/*
 * Moves quests between the three lists as events arrive and lets the quests themselves decide
 * whether an event advances them. A matching objective event leads to CompleteQuest, which sends a
 * trigger event, which in turn can start queued quests, so one event may run through several
 * quests. Because of this re-entry the event loops walk copies and check membership again before
 * each step. The lists hold shared pointers, and each quest saves its own flags.
 */
#include "frontend/QuestSystem.h"

#include <algorithm>
#include <utility>

#include "core/events/QuestEvents.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Random.h"
#include "engine/Statics.h"
#include "settings/GameSettings.h"
#include "settings/SwervixSettingsRecords.h"

namespace Quests {

namespace {

std::unique_ptr<QuestSystem> s_instance;

// Compares pointers, not ids: two quest objects with the same id count as different.
bool Contains(const std::vector<QuestSystem::QuestPtr>& list, const QuestSystem::QuestPtr& quest) {
  return std::find(list.begin(), list.end(), quest) != list.end();
}

// The quest argument must not refer to an element of this same list, because the elements are
// shifted while they are still being compared with it.
void Remove(std::vector<QuestSystem::QuestPtr>& list, const QuestSystem::QuestPtr& quest) {
  list.erase(std::remove(list.begin(), list.end(), quest), list.end());
}

bool HasId(const std::vector<QuestSystem::QuestPtr>& list, std::string_view id) {
  return std::any_of(list.begin(), list.end(), [id](const QuestSystem::QuestPtr& quest) { return quest->Id() == id; });
}

}  // namespace

QuestSystem& QuestSystem::Instance() {
  if (!s_instance) {
    // The reset destroys the instance; the next call then builds an empty one that has to be
    // activated again.
    Engine::Statics::RegisterReset(&s_instance, [] { s_instance.reset(); });
    s_instance = std::make_unique<QuestSystem>();
  }
  return *s_instance;
}

bool QuestSystem::AreQuestsEnabled() {
  const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  return settings && settings->questSettings && settings->questSettings->enabled;
}

void QuestSystem::AddQuest(QuestPtr quest) {
  if (!quest) return;
  // The flags were read from the save when the quest was constructed, so a quest finished or begun
  // in an earlier session goes straight to its list.
  if (quest->IsCompleted()) {
    m_completedQuests.push_back(std::move(quest));
  } else if (quest->IsActive()) {
    m_activeQuests.push_back(std::move(quest));
  } else {
    m_queuedQuests.push_back(std::move(quest));
  }
}

void QuestSystem::Activate() {
  // The flag has to be set before the replay, or SendQuestObjectiveEvent would put every name back
  // into the queue. Replayed events carry default metadata, so an objective that looks only at the
  // name can still advance.
  m_activated = true;
  const std::vector<std::string> queued = std::move(m_queuedEvents);
  m_queuedEvents.clear();
  for (const std::string& questEvent : queued) SendQuestObjectiveEvent(questEvent);
  OldCore::Events::QuestEvents::SendQuestSystemActivatedEvent();
}

void QuestSystem::SendQuestObjectiveEvent(const std::string& questEvent, const Metadata& metadata) {
  if (!m_activated) {
    m_queuedEvents.push_back(questEvent);
    return;
  }
  if (!AreQuestsEnabled()) return;
  // A copy: completing a quest moves it, and its trigger may start others.
  const std::vector<QuestPtr> active = m_activeQuests;
  for (auto it = active.rbegin(); it != active.rend(); ++it) {
    // A quest completed earlier in this loop may have caused this one to leave the active list.
    // Quests started during the loop are not in the copy and do not receive this event.
    if (!Contains(m_activeQuests, *it)) continue;
    if ((*it)->CheckEvent(questEvent, metadata)) CompleteQuest(*it);
  }
}

void QuestSystem::SendQuestTriggerEvent(const std::string& questTrigger, const Metadata& metadata) {
  if (!m_activated) {
    m_queuedTriggers.push_back(questTrigger);
    return;
  }
  const std::vector<QuestPtr> queued = m_queuedQuests;
  for (auto it = queued.rbegin(); it != queued.rend(); ++it) {
    // Starting one quest can be followed by changes to the queue, so only quests still waiting are
    // asked.
    if (!Contains(m_queuedQuests, *it)) continue;
    if ((*it)->CheckTriggers(questTrigger, metadata)) StartQuest(*it);
  }
}

void QuestSystem::StartQuest(const QuestPtr& quest) {
  if (!quest) return;
  quest->Start();
  // The membership test keeps an already active quest from being listed twice.
  if (!Contains(m_activeQuests, quest)) m_activeQuests.push_back(quest);
  Remove(m_queuedQuests, quest);
}

QuestSystem::QuestPtr QuestSystem::StartQuest(std::string_view questId) {
  for (const QuestPtr& quest : m_queuedQuests) {
    if (quest->Id() != questId) continue;
    // Holds its own pointer, because StartQuest erases the list element that the loop variable
    // refers to. Returning at once also avoids continuing over the changed list.
    QuestPtr started = quest;
    StartQuest(started);
    return started;
  }
  return nullptr;
}

QuestSystem::QuestPtr QuestSystem::StartRandomQuest() {
  // With an empty queue there is no valid index to draw.
  if (m_queuedQuests.empty()) return nullptr;
  QuestPtr chosen = m_queuedQuests[static_cast<size_t>(Engine::Random::Range(0, GetQueuedQuestListCount()))];
  StartQuest(chosen);
  return chosen;
}

QuestSystem::QuestPtr QuestSystem::StartQuestByIndex(int index) {
  QuestPtr chosen = At(m_queuedQuests, index);
  if (chosen) StartQuest(chosen);
  return chosen;
}

void QuestSystem::CompleteQuest(const QuestPtr& quest) {
  if (!quest) return;
  quest->Complete();
  // The lists are updated before the trigger goes out, so a quest started by it already finds this
  // one completed. The completion event comes last, after any quests waiting on the trigger have
  // been started.
  Remove(m_activeQuests, quest);
  if (!Contains(m_completedQuests, quest)) m_completedQuests.push_back(quest);
  SendQuestTriggerEvent(TriggerEvents::QuestComplete, QuestFinishedMetadata{quest->Id()});
  OldCore::Events::QuestEvents::SendQuestCompletedEvent(quest.get());
}

void QuestSystem::ResetQuest(const QuestPtr& quest) { ResetQuest(quest, GetQueuedQuestListCount()); }

void QuestSystem::ResetQuest(const QuestPtr& quest, int resetIndex) {
  if (!quest) return;
  quest->Reset();
  Remove(m_activeQuests, quest);
  Remove(m_completedQuests, quest);
  // A quest already in the queue keeps its place; the index is then ignored.
  if (Contains(m_queuedQuests, quest)) return;
  // With three quests queued, -1 inserts at the front and 10 is cut to 3, which appends.
  const int at = std::clamp(resetIndex, 0, GetQueuedQuestListCount());
  m_queuedQuests.insert(m_queuedQuests.begin() + at, quest);
}

// Touches queued quests only; active ones with a matching id stay as they are. As no trigger is
// sent, quests waiting for one of these to finish are not started by it. The copy allows removal
// during the walk.
void QuestSystem::ForceCompleteQuests(const std::vector<std::string>& questNames) {
  const std::vector<QuestPtr> queued = m_queuedQuests;
  for (const QuestPtr& quest : queued) {
    if (quest->IsCompleted()) continue;
    if (std::find(questNames.begin(), questNames.end(), quest->Id()) == questNames.end()) continue;
    quest->Complete();
    Remove(m_queuedQuests, quest);
    m_completedQuests.push_back(quest);
  }
}

// Empties the lists only: the activation flag, the waiting event names and the quests' saved
// progress remain.
void QuestSystem::Clear() {
  m_queuedQuests.clear();
  m_activeQuests.clear();
  m_completedQuests.clear();
}

bool QuestSystem::IsQuestActive(std::string_view name) const { return HasId(m_activeQuests, name); }

bool QuestSystem::IsQuestCompleted(std::string_view name) const { return HasId(m_completedQuests, name); }

QuestSystem::QuestPtr QuestSystem::GetQuestByRewardResourceCode(std::string_view code,
                                                                bool includeCompletedQuests) const {
  const auto pays = [code](const QuestPtr& quest) {
    const std::vector<Reward> rewards = quest->Rewards();
    return std::any_of(rewards.begin(), rewards.end(), [code](const Reward& r) { return r.m_resourceCode == code; });
  };
  for (const auto* list : {&m_queuedQuests, &m_activeQuests, &m_completedQuests}) {
    // The completed list is last, so leaving the loop here skips nothing else. The first match in
    // list order is returned.
    if (list == &m_completedQuests && !includeCompletedQuests) break;
    for (const QuestPtr& quest : *list) {
      if (pays(quest)) return quest;
    }
  }
  return nullptr;
}

QuestSystem::QuestPtr QuestSystem::At(const std::vector<QuestPtr>& list, int index) {
  // The signed check comes before the cast, which would turn -1 into a huge index.
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<size_t>(index)];
}

}  // namespace Quests
