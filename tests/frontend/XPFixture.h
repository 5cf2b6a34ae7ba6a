#pragma once
// The game's ownership fixture with an experience table: levels as (level number, points to complete),
// each with the categories and chances a test gives, and a way to own items of the catalogue.
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontend/OwnershipFixture.h"
#include "frontend/XPManager.h"
#include "server/EconomyRecords.h"
#include "settings/SwervixSettingsRecords.h"

namespace XPTest {

using OldCore::XP::XPManager;
using Chances = std::vector<std::pair<std::string, int>>;

class XPFixture : public OwnershipTest::OwnershipFixture {
 protected:
  SwervixServerObject::XPSystemSettings& XP() {
    if (!settings.document) settings.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    return *settings.document->xpSystemSettings;
  }
  // Replaces the level table.
  void Levels(std::initializer_list<std::pair<int, int>> levels, const Chances& chances = {{"car", 50}, {"theme", 50}},
              std::vector<int32_t> coins = {50, 100}) {
    auto& table = XP().xpLevelSettings.emplace();
    for (const auto& [number, xp] : levels) {
      auto entry = std::make_shared<SwervixServerObject::XPLevelSettings>();
      entry->levelNumber = number;
      entry->xpToComplete = xp;
      auto& list = entry->categoryChance.emplace();
      for (const auto& [category, percentage] : chances) {
        auto chance = std::make_shared<SwervixServerObject::CategoryChance>();
        chance->category = category;
        chance->percentage = percentage;
        list.push_back(chance);
      }
      entry->currencyUnlocks = std::make_shared<SwervixServerObject::CurrencyUnlocks>();
      entry->currencyUnlocks->values = coins;
      table.push_back(entry);
    }
  }
  // The catalogue answered and the themes awake (the two defaults granted), once per process; then
  // the manager.
  XPManager& Catalogue() {
    if (!InventoryItemThemeManager::Exist()) {
      AnswerCatalogue();
      WakeThemes();
    }
    return *XPManager::Instance();
  }
  void Own(std::initializer_list<const char*> clientIDs) {
    for (const char* clientID : clientIDs) market->DoInventoryTransaction(market->GetInventoryItemWithClientID(clientID), 1);
  }
  void OwnEveryRewardItem() {
    Own({"03_Compact_Yellow", "05_Pickup_Green", "07_Sports_Black", "Theme_Sunset_Orange", "Theme_Neon_Purple",
         "Theme_Forest_Green"});
  }
};

}  // namespace XPTest
