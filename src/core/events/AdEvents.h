/*
 * Relays ad news from whoever reports it to whoever listens, holding only the listener lists. Each
 * Send function forwards its argument to one event, and the listeners run inside that call.
 * Nothing is remembered: a listener added after an availability change hears nothing until the
 * next send.
 */
#pragma once
// The older advertising hub: availability of each ad kind and the shows of each.
#include <string>

#include "core/events/HubEvent.h"

namespace OldCore::Events {

class AdEvents {
 public:
  using BasicEvent = Engine::Callback<>;
  using StringEvent = Engine::Callback<const std::string&>;
  using AvailabilityEvent = Engine::Callback<bool>;

  AdEvents() = delete;

  // constinit means these objects are ready before any dynamic initialisation runs, and inline
  // gives every source file the same one.
  static inline constinit ZQCore::Events::HubEvent<bool> RewardAdAvailability;
  static inline constinit ZQCore::Events::HubEvent<bool> InterstitialAdAvailability;
  static inline constinit ZQCore::Events::HubEvent<bool> AdsAvailability;
  // The location is passed by reference, so a listener that needs it later must keep a copy.
  static inline constinit ZQCore::Events::HubEvent<const std::string&> RewardAdShown;
  static inline constinit ZQCore::Events::HubEvent<> PlayableAdShown;
  static inline constinit ZQCore::Events::HubEvent<const std::string&> InterstitialAdShown;
  static inline constinit ZQCore::Events::HubEvent<const std::string&> CrossPromotionAdShown;
  static inline constinit ZQCore::Events::HubEvent<> CrossPromotionAdStartedShow;
  static inline constinit ZQCore::Events::HubEvent<const std::string&> AdShown;
  static inline constinit ZQCore::Events::HubEvent<> AdStartedShow;

  static void SendRewardAdAvailabilityEvent(bool available) { RewardAdAvailability.Send(available); }
  static void SendInterstitialAdAvailabilityEvent(bool available) { InterstitialAdAvailability.Send(available); }
  static void SendAdsAvailableEvent(bool available) { AdsAvailability.Send(available); }
  static void SendRewardAdShownEvent(const std::string& location) { RewardAdShown.Send(location); }
  static void SendPlayableAdShownEvent() { PlayableAdShown.Send(); }
  static void SendInterstitialAdShownEvent(const std::string& location) { InterstitialAdShown.Send(location); }
  static void SendCrossPromotionAdShownEvent(const std::string& location) { CrossPromotionAdShown.Send(location); }
  static void SendCrossPromotionAdStartedShowEvent() { CrossPromotionAdStartedShow.Send(); }
  // The sends for single ad kinds do not raise AdShown; a sender that wants both must call both.
  static void SendAdShownEvent(const std::string& location) { AdShown.Send(location); }
  static void SendAdStartedShowEvent() { AdStartedShow.Send(); }
};

}  // namespace OldCore::Events
