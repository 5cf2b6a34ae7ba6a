/*
 * Keeps one current quest and one card in step with the quest engine. SetUp chooses a quest if
 * there is none and builds its card, SwapMission replaces both, and OnMissionRewarded gives the
 * quest back and advances the saved index. Outside random mode a swap starts the quest at that
 * index, so a reward has to be handled before the swap for the swap to use the new index.
 * Disabling destroys the card but keeps the quest, which the next enable shows again.
 */
#include "frontend/MissionHandler.h"

#include "core/events/QuestEvents.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "frontend/MissionEvents.h"
#include "frontend/QuestSystem.h"
#include "settings/GameSettings.h"
#include "settings/SwervixSettingsRecords.h"

namespace {

using Quests::QuestSystem;
using Index = ZQCore::SaveData::BucketMission;

// Missing settings count as not random, so quests then go by the saved index.
bool RandomMissions() {
  const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  return settings && settings->questSettings && settings->questSettings->shouldQuestsBeRandom;
}

int SavedIndex() { return ZQCore::Umbrella::Core().GetInt(Index::CURRENT_QUEST_INDEX, 0); }

}  // namespace

void MissionHandler::Awake() {
  // Subscribed from Awake to OnDestroy and not per enable, so a disabled handler still takes swaps
  // and rewards.
  MissionEvents::MissionCompleteAnimationDone.Add(this, &MissionHandler::SwapMission);
  MissionEvents::RequestedSwapMission.Add(this, &MissionHandler::SwapMission);
  MissionEvents::MissionRewarded.Add(this, &MissionHandler::OnMissionRewarded);
  OldCore::Events::QuestEvents::QuestSystemActivated.Add(this, &MissionHandler::SetUp);
}

void MissionHandler::OnDestroy() {
  MissionEvents::MissionCompleteAnimationDone.Remove(this, &MissionHandler::SwapMission);
  MissionEvents::RequestedSwapMission.Remove(this, &MissionHandler::SwapMission);
  MissionEvents::MissionRewarded.Remove(this, &MissionHandler::OnMissionRewarded);
  OldCore::Events::QuestEvents::QuestSystemActivated.Remove(this, &MissionHandler::SetUp);
  BaseBehaviour::OnDestroy();
}

void MissionHandler::OnEnable() {
  // If the quest system is not active yet, QuestSystemActivated calls SetUp later.
  if (QuestSystem::Instance().Active()) SetUp();
}

void MissionHandler::OnDisable() {
  if (MissionWidget* widget = m_widget.Get()) Engine::Object::Destroy(widget->gameObject());
  m_widget = nullptr;
}

void MissionHandler::SetUp() {
  if (!QuestSystem::AreQuestsEnabled() || !isActiveAndEnabled()) return;
  // A quest swapped in while the handler was away is the one to show.
  if (!m_currentQuest) ChooseCurrentQuest();
  if (!m_currentQuest) return;
  // SetUp may run again with a card already present, which must go before a second one is made.
  if (MissionWidget* widget = m_widget.Get()) Engine::Object::Destroy(widget->gameObject());
  CreateWidget();
}

void MissionHandler::ChooseCurrentQuest() {
  QuestSystem& quests = QuestSystem::Instance();
  if (quests.GetActiveQuestCount() > 0) {
    m_currentQuest = quests.GetActiveQuest(0);
    return;
  }
  if (quests.GetCompletedQuestCount() > 0) {
    m_currentQuest = quests.GetCompletedQuest(0);
    return;
  }
  m_currentQuest = RandomMissions() ? quests.StartRandomQuest() : quests.StartQuestByIndex(SavedIndex());
  if (m_currentQuest) m_currentQuest->IsNew = true;
}

void MissionHandler::CreateWidget() {
  Engine::Transform* parent = m_overrideParentTransform.Get();
  if (!parent) parent = transform();
  // A completed quest's card reports its reward at once, which clears the current quest.
  std::shared_ptr<Quests::Quest> quest = m_currentQuest;
  m_widget = MissionWidget::CreateMissionWidget(quest, parent, m_onlyShowCompleted);
}

void MissionHandler::SwapMission() {
  QuestSystem& quests = QuestSystem::Instance();
  std::shared_ptr<Quests::Quest> next;
  if (RandomMissions()) {
    // The draw comes before the reset, so the old quest has not been reset yet when the next one
    // is picked.
    next = quests.StartRandomQuest();
    if (m_currentQuest) quests.ResetQuest(m_currentQuest);
  } else {
    next = quests.StartQuestByIndex(SavedIndex());
  }
  if (!next) return;
  next->IsNew = true;
  m_currentQuest = next;
  // Away, the next enable shows it.
  if (!isActiveAndEnabled()) return;

  MissionWidget* old = m_widget.Get();
  // Cleared before the outro because the callback builds a card only while m_widget is empty.
  m_widget = nullptr;
  if (!old || !old->gameObject()->activeInHierarchy()) {
    // A hidden card plays no outro: it goes at once, so the handler keeps one card.
    if (old) Engine::Object::Destroy(old->gameObject());
    CreateWidget();
    return;
  }
  if (m_waitForOutro) {
    // By the end of the outro the handler may be destroyed, disabled or already showing a new
    // card, so the callback holds a Ref and checks all of this again.
    Engine::Ref<MissionHandler> self = this;
    old->Outro([self] {
      MissionHandler* handler = self.Get();
      if (handler && handler->isActiveAndEnabled() && !handler->m_widget.Get() && handler->m_currentQuest) {
        handler->CreateWidget();
      }
    });
  } else {
    // Without waiting, the new card is created right after the old one is told to leave.
    old->Outro(nullptr);
    CreateWidget();
  }
}

void MissionHandler::OnMissionRewarded(int /*reward*/) {
  // The quest is cleared below, so a repeated reward event neither resets it again nor moves the
  // index twice.
  if (!m_currentQuest) return;
  QuestSystem& quests = QuestSystem::Instance();
  int index = SavedIndex();
  // Takes the index from before the step forward, the one saved while this quest was current.
  quests.ResetQuest(m_currentQuest, index);
  m_currentQuest = nullptr;
  ++index;
  // Wraps at the end of the queue: with 3 quests queued, index 2 steps to 3 and is saved as 0.
  if (index >= quests.GetQueuedQuestListCount()) index = 0;
  ZQCore::Umbrella::Core().SetInt(Index::CURRENT_QUEST_INDEX, index);
}
