#pragma once
// The device's mirror of the counters service's record of this player: lifetime counts of both
// networks and the lifetime value, and the per-creative counts the service sent or this run counted.
// Main thread.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/json/Value.h"
#include "xpromo/LowLatencyCounters.h"

namespace ZQXPromo {

class XPromoAd;

class LowLatencyClientReadStructure {
 public:
  using Player = LowLatencyCounters::Player;
  using Xpromo = LowLatencyCounters::Xpromo;

  // Each makes a Player of zeros when there is none.
  void SetMediatorImpressions(bool isRewarded);
  void SetMediatorClicks(bool isRewarded);
  void SetXpromoImpressions(bool isRewarded);
  void SetXpromoClicks(bool isRewarded);
  // The creative of the ad's current entry; an ad without one counts nothing.
  void AddCreativeDataImpressions(const XPromoAd& xpromoAd);
  void AddCreativeDataClicks(const XPromoAd& xpromoAd);
  void SetPlayerLTV(float ltv);
  // The Player, made of zeros when there is none.
  Player& EnsurePlayer();
  // A reply of the service: "player" replaces the Player; under "player_creative" an unknown
  // creative is added, a known one gets the reply's counts added (its rates stay).
  void SetPlayerReadDataStructure(const std::optional<ZQCore::Json::Table>& dataStructure);
  void AddCreativeDataFromReadRequest(const ZQCore::Json::Table& dataStructure);
  // {"player": the Player, "player_creative": creative id -> Xpromo}, each record as the SDK's reader
  // gives back its record text. Empty without a Player.
  ZQCore::Json::Table ReturnClientReadAndWriteStructureAsHashTable() const;

  const std::optional<Player>& GetCurrentPlayerData() const { return m_playerDataStructure; }
  const std::map<std::string, Xpromo>& PlayerCreatives() const { return m_playerCreatives; }

 private:
  void AddCreativeData(const XPromoAd& xpromoAd, bool click);

  std::optional<Player> m_playerDataStructure;
  std::map<std::string, Xpromo> m_playerCreatives;
  // Kept as the record has it; nothing reads it.
  std::vector<LowLatencyCounters::Impression> m_impressions;
};

}  // namespace ZQXPromo
