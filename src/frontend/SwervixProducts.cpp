/*
 * Works out how many coins an award is worth, doubling it when the player owns the multiplier
 * item, and pays it into the bank. It keeps no state: ownership, bank and settings are looked up
 * afresh on each call.
 */
#include "frontend/SwervixProducts.h"

#include "core/services/IGameSettingsManager.h"
#include "core/umbrella/GameCoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Log.h"
#include "settings/GameSettings.h"

bool SwervixProducts::HasDoubleCoins() {
  if (!ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Market)) return false;
  ZQCore::LegacyAccess& inventory = ZQCore::Umbrella::Market().Deprecated();
  const auto item = inventory.GetInventoryItemWithClientID(DOUBLE_COINS_INVENTORY_ITEM_CLIENT_ID);
  return item && inventory.PlayerOwnsInventoryItem(item);
}

int SwervixProducts::GetCoinsToAward(int coinsToGive) {
  // The shift is done on an unsigned value, so a very large amount wraps where a signed overflow
  // would be undefined; 150 becomes 300.
  return HasDoubleCoins() ? static_cast<int>(static_cast<unsigned>(coinsToGive) << 1) : coinsToGive;
}

void SwervixProducts::AwardCoins(int coinsToGive, const std::string& coinDesc, bool shouldDouble) {
  const int amount = shouldDouble ? GetCoinsToAward(coinsToGive) : coinsToGive;
  ZQCore::Services::IBaseBank* bank = ZQCore::Umbrella::GameCore().Bank().BaseBank();
  if (!bank) {
    Engine::Log::Warning("SwervixProducts: no bank; " + std::to_string(amount) + " coins for " + coinDesc +
                         " are not credited");
    return;
  }
  bank->AddMoney(amount, coinDesc, "collect", bank->GetGameRewardCurrencyID().value_or(""));
}

std::string SwervixProducts::GetNoAdsProduct() {
  const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  // A missing document and an empty id both lead to the constant below.
  if (settings && !settings->noAdsClientID.empty()) return settings->noAdsClientID;
  return NO_ADS_0_CLIENT_ID;
}
