/*
 * Gives each kind of ad news one static event and a Send function that forwards its argument to
 * that event unchanged. Senders and listeners meet here without knowing each other: the ad-break
 * popup reports its payout, and the banner system adds handlers under its own address and removes
 * them in its destructor. The class holds no other state.
 */
#pragma once
// The advertising hub: ad systems, the mediation adapter and cross-promotion announce ad starts,
// ends, failures and paid impressions here; gates, banners, use statistics, attribution, audio and
// input react. A full-screen start from cross-promotion carries no provider name.
#include <cstdint>
#include <optional>
#include <string>

#include "ads/AdType.h"
#include "ads/CoreMediatorImpressionData.h"
#include "core/events/HubEvent.h"

namespace ZQAds::Ads {

class AdEvents {
 public:
  // All members are static, so an instance would have no use.
  AdEvents() = delete;

  // Inline gives the whole program one copy of each event, and constinit has it initialised at
  // compile time, so code running during static initialisation already finds it ready.
  static inline constinit ZQCore::Events::HubEvent<const std::string&> RewardAdShown;
  static inline constinit ZQCore::Events::HubEvent<const std::string&> RewardAdSkipped;
  static inline constinit ZQCore::Events::HubEvent<const std::string&> InterstitialAdShown;
  static inline constinit ZQCore::Events::HubEvent<const std::string&> CrossPromotionAdShown;
  static inline constinit ZQCore::Events::HubEvent<const std::string&> AdShown;
  static inline constinit ZQCore::Events::HubEvent<> AdStartedShow;
  static inline constinit ZQCore::Events::HubEvent<> AdFailedShow;
  static inline constinit ZQCore::Events::HubEvent<const CoreMediatorImpressionData&> OnMediatorRevenuePaidEvent;
  // An empty name equals no provider's name, so the banner system treats such a start as a foreign
  // ad and takes its banners down.
  static inline constinit ZQCore::Events::HubEvent<const std::optional<std::string>&> OnFullscreenAdStartedEvent;
  // The end carries the ad type but no provider, so a listener that cares who started the ad must
  // remember it from the start event.
  static inline constinit ZQCore::Events::HubEvent<AdType> OnFullscreenAdFinishedEvent;
  static inline constinit ZQCore::Events::HubEvent<int64_t> AdBreakFinishedEvent;

  static void SendRewardAdShownEvent(const std::string& location) { RewardAdShown.Send(location); }
  static void SendRewardAdSkipped(const std::string& location) { RewardAdSkipped.Send(location); }
  static void SendInterstitialAdShownEvent(const std::string& location) { InterstitialAdShown.Send(location); }
  static void SendCrossPromotionAdShownEvent(const std::string& location) { CrossPromotionAdShown.Send(location); }
  static void SendAdShownEvent(const std::string& location) { AdShown.Send(location); }
  static void SendAdStartedShowEvent() { AdStartedShow.Send(); }
  static void SendAdFailedShowEvent() { AdFailedShow.Send(); }
  static void SendMediatorRevenuePaidEvent(const CoreMediatorImpressionData& impressionData) {
    OnMediatorRevenuePaidEvent.Send(impressionData);
  }
  static void SendFullscreenAdStartedEvent(const std::optional<std::string>& adsProviderName) {
    OnFullscreenAdStartedEvent.Send(adsProviderName);
  }
  static void SendFullscreenAdFinishedEvent(AdType adType) { OnFullscreenAdFinishedEvent.Send(adType); }
  // The popup sends this before it credits the coins.
  static void SendAdBreakFinished(int64_t rewardAmount) { AdBreakFinishedEvent.Send(rewardAmount); }
};

}  // namespace ZQAds::Ads
