#pragma once
// The saved counters: the game, day and session scope counts in one record ("impressions_counter")
// and the per-creative counts ("player_creatives_counter"), each saved after every count. Rates are
// single precision; a ratio over no impressions is 0. Main thread.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "xpromo/LowLatencyCounters.h"

namespace ZQXPromo {

class LowLatencyClientWriteStructure;

class XPromoStoreAndReturnCreativesData {
 public:
  using Xpromo = LowLatencyCounters::Xpromo;

  // Reads the saved map; a damaged entry counts as zeros.
  XPromoStoreAndReturnCreativesData();

  // The unit text is not used: `isRewarded` picks the slot.
  void AddCreativeImpression(const std::string& appCreativeID, const std::string& adUnitType, bool isRewarded);
  void AddCreativeClick(const std::string& appCreativeID, const std::string& adUnitType, bool isRewarded);
  int GetCreativeImpressionCounter(const std::string& creativeID, bool isReward) const;
  int GetCreativeClicksCounter(const std::string& creativeID, bool isReward) const;
  float ReturnXpromoInterstitialCTR(const std::string& creativeID) const;
  float ReturnXpromoRewardedCTR(const std::string& creativeID) const;
  float GetXpromoCombinedCTR(const std::string& creativeID) const;
  // In creative id order.
  const std::map<std::string, Xpromo>& GetStoredCreatives() const { return m_playerCreativesPersistentCounter; }

 private:
  const Xpromo* Find(const std::string& creativeID) const;
  void Save() const;

  std::map<std::string, Xpromo> m_playerCreativesPersistentCounter;
};

class XPromoStoreAndReturnImpressionData {
 public:
  using Impression = LowLatencyCounters::Impression;

  XPromoStoreAndReturnImpressionData(std::shared_ptr<Impression> persistentImpressionData,
                                     LowLatencyClientWriteStructure* owner);

  void AddXpromoInterstitialImpression(const std::string& appCreativeID);
  void AddXpromoRewardedImpression(const std::string& appCreativeID);
  void AddMediatorInterstitialImpression();
  void AddMediatorRewardedImpression();
  void AddXpromoInterstitialClick(const std::string& appCreativeID);
  void AddXpromoRewardedClick(const std::string& appCreativeID);
  void AddMediatorInterstitialClick();
  void AddMediatorRewardedClick();
  void ResetDayCounters();
  void ResetSessionCounters();
  void SavePersistentImpressionsCounter() const;

  float ReturnXpromoInterstitialCTRGame() const;
  float ReturnXpromoRewardedCTRGame() const;
  float ReturnXpromoCombinedCTRGame() const;
  float ReturnMediatorInterstitialCTRGame() const;
  float ReturnMediatorRewardedCTRGame() const;
  float ReturnMediatorCombinedCTRGame() const;
  float ReturnCombinedCTRGame() const;
  float ReturnXpromoInterstitialCTRDay() const;
  float ReturnXpromoRewardedCTRDay() const;
  float ReturnXpromoCombinedCTRDay() const;
  float ReturnMediatorInterstitialCTRDay() const;
  float ReturnMediatorRewardedCTRDay() const;
  float ReturnMediatorCombinedCTRDay() const;
  float ReturnCombinedCTRDay() const;
  float ReturnXpromoInterstitialCTRSession() const;
  float ReturnXpromoRewardedCTRSession() const;
  float ReturnXpromoCombinedCTRSession() const;
  float ReturnMediatorInterstitialCTRSession() const;
  float ReturnMediatorRewardedCTRSession() const;
  float ReturnMediatorCombinedCTRSession() const;
  float ReturnCombinedCTRSession() const;

  const Impression& Record() const { return *m_persistentImpressionData; }

 private:
  std::shared_ptr<Impression> m_persistentImpressionData;
  LowLatencyClientWriteStructure* m_lowLatencyClientWriteStructure;
};

// clicks / impressions, 0 without impressions.
float Ratio(float clicks, float impressions);

}  // namespace ZQXPromo
