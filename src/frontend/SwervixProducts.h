#pragma once
// The one routine through which the game gives coins, and the double-coin item that doubles them.
// Static only. Main thread.
#include <string>

#include "server/EconomyRecords.h"

class SwervixProducts : public ZQServer::Requests::Product {
 public:
  static constexpr const char* NO_ADS_0_CLIENT_ID = "no_ads_0";
  static constexpr const char* NO_ADS_1_CLIENT_ID = "no_ads_1";  // not read
  static constexpr const char* DOUBLE_COINS_INVENTORY_ITEM_CLIENT_ID = "VIP_x2_coin_multiplier";

  // False while the market knows no double-coin item.
  static bool HasDoubleCoins();
  static int GetCoinsToAward(int coinsToGive);
  // Credits the game-core bank in its reward currency, doubled at most once: only with `shouldDouble`
  // and the item owned. Without a bank nothing is credited.
  static void AwardCoins(int coinsToGive, const std::string& coinDesc, bool shouldDouble);
  // The settings' ad-removal client id, else "no_ads_0".
  static std::string GetNoAdsProduct();
};
