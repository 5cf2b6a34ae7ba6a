#pragma once
// Events of the advertising systems and the cross-promotion network.
#include <cstdint>
#include <optional>
#include <string>

#include "analytics/BaseSchema.h"

namespace ZQAnalytics::Analytics {

// The base of the four ad-format events; the systems fill it through the setters.
class AdSchema : public ClosedSchema {
 public:
  void SetInteractionShown();
  void SetInteractionClicked();
  void SetInteractionClosed();
  void SetInteractionSkipped();
  void SetInteractionFailed();
  void SetInteractionRewarded();
  // Skipped when empty.
  void SetAdUniqueID(const std::string& id);
  void SetSimulated(bool flag);
  void SetImpressionsCount(int count);
  void SetStackCount(int count);
  void SetBidUSD(float bid);
  void SetAdProvider(const std::string& name);

 protected:
  AdSchema() = default;
};

class AdInterstitialSchema : public AdSchema {
 public:
  static constexpr const char* EVENT_NAME = "ad_interstitial";
  AdInterstitialSchema(const std::string& mediator, const std::optional<std::string>& location);
};

class AdRewardSchema : public AdSchema {
 public:
  static constexpr const char* EVENT_NAME = "ad_reward";
  AdRewardSchema(const std::string& mediator, const std::optional<std::string>& location);
};

class AdBannerSchema : public AdSchema {
 public:
  static constexpr const char* EVENT_NAME = "ad_banner";
  explicit AdBannerSchema(const std::string& adMediator);
};

class AdNativeSchema : public AdSchema {
 public:
  static constexpr const char* EVENT_NAME = "ad_native";
  explicit AdNativeSchema(const std::string& adMediator);
};

// Each cause only when set (neither none nor empty).
class AdNoFillSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "no_fill";
  AdNoFillSchema(const std::optional<std::string>& adUnitFormat, const std::optional<std::string>& rejectionCauseSystem,
                 const std::optional<std::string>& rejectionCauseMediator,
                 const std::optional<std::string>& rejectionCauseXPromo);
};

// The score rounded to 3 decimals, halves away from zero; the level and stage of the progress.
class AdInterstitialOpportunitySchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "ad_interstitial_opportunity";
  AdInterstitialOpportunitySchema(const std::optional<std::string>& location, double playerAdScore,
                                  double thresholdValue);
  static double RoundScore(double score);
};

class AdTouchesSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "ad_touches";
  AdTouchesSchema(const std::optional<std::string>& appAdId, const std::optional<std::string>& adUniqueId,
                  const std::optional<std::string>& appAdData, int appAdStageIndex, int appAdPartitionIndex);
};

class XPromoAdSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "xpromo_impression";
  XPromoAdSchema(const std::optional<std::string>& adType, const std::optional<std::string>& adUniqueId,
                 const std::optional<std::string>& creativeID, const std::optional<std::string>& creativeTargetGameID,
                 const std::optional<std::string>& campaignID, const std::optional<std::string>& campaignType,
                 const std::optional<std::string>& campaignTenjinCampaignName, float campaignProbability,
                 float campaignLtv, float campaignBid, float campaignMinBid, float userLtv,
                 int campaignImpressionIndex, int impressionsCount, bool adNoFill, bool simulated);
};

class XPromoStageLoadedSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "xpromo_stage_loaded";
  XPromoStageLoadedSchema(const std::optional<std::string>& adType, const std::optional<std::string>& adUniqueId,
                          const std::optional<std::string>& creativeID,
                          const std::optional<std::string>& creativeTargetGameID,
                          const std::optional<std::string>& campaignID, const std::optional<std::string>& campaignType,
                          const std::optional<std::string>& stageType, const std::optional<std::string>& stageUrl,
                          int64_t loadDuration);
};

// The mediation adapter sends it for loaded, paid and failed impressions.
class AdImpressionUnifiedSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "ad_impression_unified";
  // A text is sent when neither none nor empty, a number when given.
  struct Impression {
    std::optional<std::string> adType, mediatorName, adUnitId, adUnitName, adUnitFormat, location;
    std::optional<double> publisherRevenue, competitorBestBid;
    std::optional<std::string> competitorBestMediatorName, competitorsAuctionResultJson, networkName,
        networkPlacementId, adUniqueId, creativeId;
    std::optional<int64_t> loadTime;  // -1 is sent for one beyond 2147483647
    std::optional<std::string> abGroup, segmentName;
    std::optional<double> lifetimeRevenue;
  };
  explicit AdImpressionUnifiedSchema(const Impression& impression);
};

// How often a rewarded video was offered, counted in one open event that the session's flush logs.
class RewardAdOfferedSchema : public OpenSchema {
 public:
  static constexpr const char* EVENT_NAME = "ad_reward_offered";
  RewardAdOfferedSchema() { m_eventName = EVENT_NAME; }

  int OfferedCount() const;
  void SetOfferedCount(int count);

  bool RequiresJoinKey() const override { return false; }
  std::optional<std::string> GetUniqueKeyForJoin() const override;
};

}  // namespace ZQAnalytics::Analytics
