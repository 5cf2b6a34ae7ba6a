/*
 * Turns back-end quest records into engine quests and starts the engine with them. Saved progress
 * needs no separate step, because the quest, sub-quest and objective constructors each load their
 * own state by id.
 */
#include "frontend/QuestSystemNimba.h"

#include <string>

#include "core/umbrella/ServerAccess.h"
#include "core/umbrella/Umbrella.h"
#include "frontend/QuestSystem.h"
#include "server/AdaptorHelpers.h"
#include "server/NimbaRequests.h"
#include "server/ResponseObjectHandler.h"
#include "settings/LevelDocuments.h"

namespace Quests {

using Handler = std::shared_ptr<ZQServer::Server::ResponseObjectHandler>;

void QuestSystemNimba::Initialize() {
  ZQServer::Requests::NimbaRequests::QuestsOptions options;
  ZQServer::Requests::NimbaRequests::Quests(
      options, ZQServer::Requests::SearchFor<SwervixServerObject::Quest>(),
      {ZQServer::Requests::SearchFor<SwervixServerObject::QuestOrder>()}, [](const ZQCore::Json::Table&) {},
      [](const Handler&) { ZQCore::Umbrella::Server().WriteOutCache(); },
      [](const Handler& handler) { ParseCachedAnswer(handler); });
}

std::shared_ptr<Quest> QuestSystemNimba::ParseQuest(const std::shared_ptr<SwervixServerObject::Quest>& record) {
  // An id is required because it is the key under which the quest saves its state.
  if (!record || record->uniqueID.empty()) return nullptr;
  auto quest = std::make_shared<Quest>(record->uniqueID, record->description);
  if (record->subQuests) {
    for (const auto& subRecord : *record->subQuests) {
      if (!subRecord) continue;
      // Objectives are added in record order, and the saved step is a position in that order. A
      // sub-quest left without objectives counts as complete at the first event it receives.
      SubQuest& subquest = quest->AddSubQuest(subRecord->generatedId, subRecord->description);
      if (!subRecord->valueObjectives) continue;
      for (const auto& objective : *subRecord->valueObjectives) {
        if (!objective) continue;
        subquest.Add<ObjectiveTargetValue>(objective->generatedId, objective->objective, objective->comparator,
                                           objective->objectValue, objective->accumulates);
      }
    }
  }
  if (record->rewards) {
    for (const auto& reward : *record->rewards) {
      if (reward) quest->AddReward(reward->rewardAmount, reward->rewardType, reward->resourceObjectType);
    }
  }
  // No triggers are added, so CheckTriggers answers false for these quests; they become active
  // through a saved flag or a direct StartQuest call.
  QuestSystem::Instance().AddQuest(quest);
  return quest;
}

void QuestSystemNimba::ParseCachedAnswer(const Handler& handler) {
  const auto order = handler ? handler->GetHelperObject<SwervixServerObject::QuestOrder>() : nullptr;
  if (order && order->questLevelIDs) {
    for (const std::string& id : *order->questLevelIDs) ParseQuest(handler->GetHit<SwervixServerObject::Quest>(id));
  }
  // Comes after the parsing so that objective events held back until now reach the loaded quests.
  QuestSystem::Instance().Activate();
}

}  // namespace Quests
