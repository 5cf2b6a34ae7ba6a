/*
 * Builds the advertising and cross-promotion events as values stored under kinds from
 * AnalyticParameterTypes. Each constructor here sets m_eventName first and then writes its
 * parameters through SetDictValue, where the template argument picks the key. Most optional texts
 * pass through SetIfSet, which drops none and empty, while optional numbers go to SetDictValue
 * directly. The ad-format events get only their context, and for two of them a location, at
 * construction; the AdSchema setters add the rest afterwards. The offered-reward event works
 * differently: its count is read back and replaced while the event is in use.
 */
#include "analytics/AdSchemas.h"

#include <cmath>
#include <limits>

#include "core/umbrella/GameCoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/TypeName.h"

namespace ZQAnalytics::Analytics {
namespace {

using Kinds = AnalyticParameterTypes;

// The order of the two tests matters: && stops at none, so the text is never dereferenced without
// a value. None and "" give false, "a" gives true.
bool IsSet(const std::optional<std::string>& text) { return text && !text->empty(); }

// K appears in no parameter, so it cannot be deduced and each call has to spell it out. For an
// unset text no call is made, so the schema is left as it was.
template <class K>
void SetIfSet(BaseSchema& schema, const std::optional<std::string>& text) {
  if (IsSet(text)) schema.SetDictValue<K>(*text);
}

// Both cross-promotion schemas open with the same six identity parameters.
void SetCampaignIdentity(BaseSchema& schema, const std::optional<std::string>& adType,
                         const std::optional<std::string>& adUniqueId, const std::optional<std::string>& creativeID,
                         const std::optional<std::string>& creativeTargetGameID,
                         const std::optional<std::string>& campaignID, const std::optional<std::string>& campaignType) {
  // The six arguments share one type, so two swapped at a call would still compile and land under
  // each other's keys. Both constructors that call this must keep this order.
  SetIfSet<Kinds::AppAdType>(schema, adType);
  SetIfSet<Kinds::AppAdUniqueId>(schema, adUniqueId);
  SetIfSet<Kinds::AppCreativeID>(schema, creativeID);
  SetIfSet<Kinds::AppCreativeTargetGameID>(schema, creativeTargetGameID);
  SetIfSet<Kinds::AppCampaignID>(schema, campaignID);
  SetIfSet<Kinds::AppCampaignType>(schema, campaignType);
}

}  // namespace

// All six interaction setters write the same kind with a different word, so they are alternatives
// for one event, not flags that add up. In the impression and cross-promotion events the same key
// carries the ad type passed in by the caller instead.
void AdSchema::SetInteractionShown() { SetDictValue<Kinds::AppAdType>("shown"); }
void AdSchema::SetInteractionClicked() { SetDictValue<Kinds::AppAdType>("clicked"); }
void AdSchema::SetInteractionClosed() { SetDictValue<Kinds::AppAdType>("closed"); }
void AdSchema::SetInteractionSkipped() { SetDictValue<Kinds::AppAdType>("skipped"); }
void AdSchema::SetInteractionFailed() { SetDictValue<Kinds::AppAdType>("failed"); }
void AdSchema::SetInteractionRewarded() { SetDictValue<Kinds::AppAdType>("rewarded"); }
void AdSchema::SetAdUniqueID(const std::string& id) {
  if (!id.empty()) SetDictValue<Kinds::AppAdUniqueId>(id);
}
// The parameter types of this setter and the next three match the value types in the catalogue:
// bool for Bool, int for Int, float for Float. Changing one here means changing the kind's row as
// well.
void AdSchema::SetSimulated(bool flag) { SetDictValue<Kinds::AppAdSimulation>(flag); }
void AdSchema::SetImpressionsCount(int count) { SetDictValue<Kinds::AppAdImpressionsCount>(count); }
void AdSchema::SetStackCount(int count) { SetDictValue<Kinds::AppAdStackCount>(count); }
void AdSchema::SetBidUSD(float bid) { SetDictValue<Kinds::AppAdBid>(bid); }
void AdSchema::SetAdProvider(const std::string& name) { SetDictValue<Kinds::AppAdProvider>(name); }

AdInterstitialSchema::AdInterstitialSchema(const std::string& mediator, const std::optional<std::string>& location) {
  m_eventName = EVENT_NAME;
  SetDictValue<Kinds::AppAdContext>(mediator);
  // The optional goes to SetDictValue as it is, without SetIfSet, so an empty location is not
  // filtered out at this point.
  SetDictValue<Kinds::AppAdLocation>(location);
}

// Writes the same two kinds as the interstitial event. Only the event name tells them apart,
// because EVENT_NAME resolves to the constant of the class being constructed.
AdRewardSchema::AdRewardSchema(const std::string& mediator, const std::optional<std::string>& location) {
  m_eventName = EVENT_NAME;
  SetDictValue<Kinds::AppAdContext>(mediator);
  SetDictValue<Kinds::AppAdLocation>(location);
}

// Banner and native events take no location, so a reader of the data cannot expect one from these
// constructors.
AdBannerSchema::AdBannerSchema(const std::string& adMediator) {
  m_eventName = EVENT_NAME;
  SetDictValue<Kinds::AppAdContext>(adMediator);
}

AdNativeSchema::AdNativeSchema(const std::string& adMediator) {
  m_eventName = EVENT_NAME;
  SetDictValue<Kinds::AppAdContext>(adMediator);
}

// The causes are independent of each other: several can be sent together, and with all four
// arguments unset the event consists of its name alone as far as this constructor goes.
AdNoFillSchema::AdNoFillSchema(const std::optional<std::string>& adUnitFormat,
                               const std::optional<std::string>& rejectionCauseSystem,
                               const std::optional<std::string>& rejectionCauseMediator,
                               const std::optional<std::string>& rejectionCauseXPromo) {
  m_eventName = EVENT_NAME;
  SetIfSet<Kinds::AppAdUnitFormat>(*this, adUnitFormat);
  SetIfSet<Kinds::AppAdRejectionCauseSystem>(*this, rejectionCauseSystem);
  SetIfSet<Kinds::AppAdRejectionCauseMediator>(*this, rejectionCauseMediator);
  SetIfSet<Kinds::AppAdRejectionCauseXPromo>(*this, rejectionCauseXPromo);
}

// Scales to thousandths, rounds and scales back: 2.0625 becomes 2062.5, then 2063, then 2.063, and
// -2.0625 gives -2.063. A NaN stays NaN.
double AdInterstitialOpportunitySchema::RoundScore(double score) { return std::round(score * 1000.0) / 1000.0; }

AdInterstitialOpportunitySchema::AdInterstitialOpportunitySchema(const std::optional<std::string>& location,
                                                                 double playerAdScore, double thresholdValue) {
  m_eventName = EVENT_NAME;
  SetDictValue<Kinds::AppAdLocation>(location);
  // Only the score is rounded; the threshold is sent as given. A score of 0.4996 is sent as 0.5,
  // so next to a threshold of 0.5 it looks equal although it was below.
  SetDictValue<Kinds::AppAdPlayerScore>(RoundScore(playerAdScore));
  SetDictValue<Kinds::AppAdThresholdValue>(thresholdValue);
  // Level and stage are read while the event is being constructed, so build it at the moment of
  // the opportunity; one built early would report the progress of that earlier time.
  ZQCore::ProgressManagerAccess& progress = ZQCore::Umbrella::GameCore().ProgressManager();
  SetDictValue<Kinds::GameLevelValue>(progress.GetCurrentLevel());
  SetDictValue<Kinds::GameStageValue>(progress.GetCurrentStage());
}

AdTouchesSchema::AdTouchesSchema(const std::optional<std::string>& appAdId, const std::optional<std::string>& adUniqueId,
                                 const std::optional<std::string>& appAdData, int appAdStageIndex,
                                 int appAdPartitionIndex) {
  m_eventName = EVENT_NAME;
  SetIfSet<Kinds::AppAdID>(*this, appAdId);
  SetIfSet<Kinds::AppAdUniqueId>(*this, adUniqueId);
  SetIfSet<Kinds::AppAdData>(*this, appAdData);
  // Both indexes are written whatever their value, 0 included, whereas the three texts above are
  // left out when unset.
  SetDictValue<Kinds::AppAdStageIndex>(appAdStageIndex);
  SetDictValue<Kinds::AppAdPartitionIndex>(appAdPartitionIndex);
}

// After the texts come five floats, two ints and two bools. These types convert to each other
// implicitly, so a misplaced argument can compile unnoticed; check calls against this order, which
// differs from the order of the writes below.
XPromoAdSchema::XPromoAdSchema(const std::optional<std::string>& adType, const std::optional<std::string>& adUniqueId,
                               const std::optional<std::string>& creativeID,
                               const std::optional<std::string>& creativeTargetGameID,
                               const std::optional<std::string>& campaignID,
                               const std::optional<std::string>& campaignType,
                               const std::optional<std::string>& campaignTenjinCampaignName, float campaignProbability,
                               float campaignLtv, float campaignBid, float campaignMinBid, float userLtv,
                               int campaignImpressionIndex, int impressionsCount, bool adNoFill, bool simulated) {
  m_eventName = EVENT_NAME;
  SetCampaignIdentity(*this, adType, adUniqueId, creativeID, creativeTargetGameID, campaignID, campaignType);
  SetIfSet<Kinds::AppCampaignTenjinCampaignName>(*this, campaignTenjinCampaignName);
  SetDictValue<Kinds::AppCampaignImpressionIndex>(campaignImpressionIndex);
  SetDictValue<Kinds::AppAdImpressionsCount>(impressionsCount);
  SetDictValue<Kinds::AppCampaignProbability>(campaignProbability);
  SetDictValue<Kinds::AppCampaignLtv>(campaignLtv);
  SetDictValue<Kinds::AppCampaignBid>(campaignBid);
  SetDictValue<Kinds::AppCampaignMinBid>(campaignMinBid);
  SetDictValue<Kinds::AppUserLtv>(userLtv);
  SetDictValue<Kinds::AppAdNoFill>(adNoFill);
  SetDictValue<Kinds::AppAdSimulation>(simulated);
}

XPromoStageLoadedSchema::XPromoStageLoadedSchema(
    const std::optional<std::string>& adType, const std::optional<std::string>& adUniqueId,
    const std::optional<std::string>& creativeID, const std::optional<std::string>& creativeTargetGameID,
    const std::optional<std::string>& campaignID, const std::optional<std::string>& campaignType,
    const std::optional<std::string>& stageType, const std::optional<std::string>& stageUrl, int64_t loadDuration) {
  m_eventName = EVENT_NAME;
  SetCampaignIdentity(*this, adType, adUniqueId, creativeID, creativeTargetGameID, campaignID, campaignType);
  SetIfSet<Kinds::AppCreativeStageType>(*this, stageType);
  SetIfSet<Kinds::AppCreativeStageUrl>(*this, stageUrl);
  // The duration is passed on unchanged, without the upper limit that AdImpressionUnifiedSchema
  // applies to the same kind.
  SetDictValue<Kinds::AppAdLoadTime>(loadDuration);
}

AdImpressionUnifiedSchema::AdImpressionUnifiedSchema(const Impression& impression) {
  m_eventName = EVENT_NAME;
  SetIfSet<Kinds::AppAdType>(*this, impression.adType);
  SetIfSet<Kinds::AppAdContext>(*this, impression.mediatorName);
  SetIfSet<Kinds::AppAdUnitID>(*this, impression.adUnitId);
  SetIfSet<Kinds::AppAdUnitName>(*this, impression.adUnitName);
  SetIfSet<Kinds::AppAdUnitFormat>(*this, impression.adUnitFormat);
  SetIfSet<Kinds::AppAdLocation>(*this, impression.location);
  // A revenue of 0 counts as given, unlike an empty text, so it is not filtered here.
  SetDictValue<Kinds::AppAdPublisherRevenue>(impression.publisherRevenue);
  SetDictValue<Kinds::AppAdCompetitorBestBid>(impression.competitorBestBid);
  SetIfSet<Kinds::AppAdCompetitorBestMediatorName>(*this, impression.competitorBestMediatorName);
  SetIfSet<Kinds::AppAdAllCompetitorsAuctionResultJson>(*this, impression.competitorsAuctionResultJson);
  SetIfSet<Kinds::AppAdNetworkName>(*this, impression.networkName);
  SetIfSet<Kinds::AppAdNetworkPlacementID>(*this, impression.networkPlacementId);
  SetIfSet<Kinds::AppAdUniqueId>(*this, impression.adUniqueId);
  SetIfSet<Kinds::AppCreativeID>(*this, impression.creativeId);
  if (impression.loadTime) {
    // The comparison is strict: 2147483647 is sent as it is and 2147483648 becomes -1. Only the
    // upper end is tested, so a negative time passes through unchanged. The result stays 64-bit
    // because the kind is declared Long.
    const int64_t loadTime = *impression.loadTime > std::numeric_limits<int32_t>::max() ? -1 : *impression.loadTime;
    SetDictValue<Kinds::AppAdLoadTime>(loadTime);
  }
  SetIfSet<Kinds::AppAdABGroup>(*this, impression.abGroup);
  SetIfSet<Kinds::AppAdSegmentName>(*this, impression.segmentName);
  SetDictValue<Kinds::AppAdLifetimeRevenue>(impression.lifetimeRevenue);
}

int RewardAdOfferedSchema::OfferedCount() const { return GetDictValue<Kinds::AppAdValue, int>(); }

// Takes the new total, not a step. To count a third offer after OfferedCount() gave 2, pass 3.
void RewardAdOfferedSchema::SetOfferedCount(int count) { SetDictValue<Kinds::AppAdValue>(count); }

// The key depends on the type alone and on none of the event's data, so every instance yields the
// same one.
std::optional<std::string> RewardAdOfferedSchema::GetUniqueKeyForJoin() const {
  return Engine::FullTypeName<RewardAdOfferedSchema>();
}

}  // namespace ZQAnalytics::Analytics
