#pragma once
// The counters store: what is counted when an ad starts or is clicked, the session's list of
// cross-promotion impressions (each with the counts from before it), the day and session resets
// and the prediction payload. Created once per run by the counters manager. Main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/CoreAdImpressionData.h"
#include "xpromo/LowLatencyClientReadStructure.h"
#include "xpromo/LowLatencyCounters.h"
#include "xpromo/XPromoStoreAndReturnData.h"

namespace ZQXPromo {

class XPromoAdInfo;
class XPromoManager;

class LowLatencyClientWriteStructure {
 public:
  using Impression = LowLatencyCounters::Impression;

  static constexpr const char* INTERSTITIAL_AD_TYPE = "interstitial";
  static constexpr const char* REWARDED_AD_TYPE = "reward";
  static constexpr double NUMBER_TO_DIVIDE_TO_GET_IPM = 1000.0;

  // Loads the saved counters, then runs the session check and the day check (the only one).
  LowLatencyClientWriteStructure(XPromoManager* xPromoManager, LowLatencyClientReadStructure* currentPlayerData,
                                 const std::string& sessionID);

  void CheckForNewSessionID(const std::string& sessionID);
  void CheckForNewDay();
  // From network time when it is known, else the device's UTC clock: weekday 0 (Sunday) to 6, and
  // the hour times 60.
  static int GetAdDay();
  static int GetAdMinute();
  double GetAppUserLTV() const;

  // `impressionData.adUnitType` is filled in.
  void AddImpressionXPromo(const XPromoAdInfo& impressionData);
  // Its unit type is set.
  void AddImpressionMediator(const ZQAds::Ads::CoreAdImpressionData& adImpressionData);
  // With a creative id a cross-promotion click, which marks the latest session entry of that unit;
  // without one (none or empty) a mediation click.
  void AddClick(const std::string& adUnitType, const std::optional<std::string>& appCreativeID);

  // None for an empty list, else the entries in the record form, in a list.
  std::optional<std::string> ReturnImpressionsListAsJson() const;
  void CleanSessionImpressionData();
  // Entries are numbered in the order counted, over the whole run: the number after the last one.
  size_t SessionImpressionsEnd() const { return m_firstImpressionNumber + m_currentSessionImpressions.size(); }
  // Takes out the entries numbered below `end`: those a write carried, whatever was counted since.
  void RemoveSentImpressions(size_t end);
  int ReturnCurrentImpressionCount() const { return static_cast<int>(m_currentSessionImpressions.size()); }
  const std::vector<Impression>& SessionImpressions() const { return m_currentSessionImpressions; }

  int GetCreativeImpressionCounter(const std::string& creativeID, bool isReward) const;
  int GetCreativeClicksCounter(const std::string& creativeID, bool isReward) const;
  const std::map<std::string, LowLatencyCounters::Xpromo>& GetStoredCreatives() const;

  // None without a value, else the number as the invariant culture writes a 32-bit float (at most
  // 7 significant digits).
  static std::optional<std::string> FormatFloat(std::optional<float> value);

  // None while the mirror has no Player.
  std::optional<XPromoPredictStructure> ReturnXPromoPredictStructure(const std::string& adUnit,
                                                                     const std::optional<std::string>& adLocation,
                                                                     bool noFill, double cost,
                                                                     const std::optional<std::string>& creativeID) const;

  const XPromoStoreAndReturnImpressionData& ScopeCounters() const { return *m_storeAndReturnImpressionData; }
  const XPromoStoreAndReturnCreativesData& CreativeCounters() const { return *m_storeAndReturnCreativesData; }

 private:
  void FillLifetime(Impression& entry) const;

  std::shared_ptr<Impression> m_persistentImpressionData;
  std::unique_ptr<XPromoStoreAndReturnImpressionData> m_storeAndReturnImpressionData;
  std::unique_ptr<XPromoStoreAndReturnCreativesData> m_storeAndReturnCreativesData;
  LowLatencyClientReadStructure* m_currentPlayerData;
  std::vector<Impression> m_currentSessionImpressions;
  size_t m_firstImpressionNumber = 0;
  XPromoManager* m_xPromoManager;
  std::optional<std::string> m_lastUsedSessionID;
  int m_lastUsedDay = -1;
};

}  // namespace ZQXPromo
