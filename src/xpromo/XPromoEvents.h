/*
 * Declares static typed events for interstitial and reward impressions, each with a Send wrapper
 * that passes its arguments unchanged to the matching event. Nothing is stored here apart from the
 * events themselves. Most events carry the shared impression record, while the two failure events
 * carry a message instead.
 */
#pragma once
// The cross-promotion network's hub for the life of each full-screen impression. Only the
// cross-promotion manager sends; listeners may keep the impression record they are given.
#include <memory>
#include <string>

#include "core/events/HubEvent.h"
#include "xpromo/XPromoAdInfo.h"

namespace ZQXPromo {

class XPromoEvents {
 public:
  using Info = std::shared_ptr<XPromoAdInfo>;

  // The class is only a namespace for static members, so no instance can be made.
  XPromoEvents() = delete;

  // Inline gives the whole program one instance of each event, and constinit initializes it at
  // compile time, so static initializers elsewhere can already use it.
  static inline constinit ZQCore::Events::HubEvent<const Info&> OnInterstitialAdStartedEvent;
  static inline constinit ZQCore::Events::HubEvent<const Info&> OnInterstitialAdFinishedEvent;
  static inline constinit ZQCore::Events::HubEvent<const Info&> OnInterstitialAdClickedEvent;
  static inline constinit ZQCore::Events::HubEvent<const std::string&> OnInterstitialAdShowFailedEvent;
  static inline constinit ZQCore::Events::HubEvent<const Info&> OnRewardAdStartedEvent;
  static inline constinit ZQCore::Events::HubEvent<const Info&> OnRewardAdRewardedEvent;
  // Error code (2: no fill not allowed, 1: no ad ready, 0: the display failed), message.
  static inline constinit ZQCore::Events::HubEvent<int, const std::string&> OnRewardAdShowFailedEvent;
  // The reward side has separate rewarded and skipped events where the interstitial side has a
  // single finished event.
  static inline constinit ZQCore::Events::HubEvent<const Info&> OnRewardAdSkippedEvent;
  static inline constinit ZQCore::Events::HubEvent<const Info&> OnRewardAdClickedEvent;

  // The handle arrives by reference; a listener that keeps the record must copy the shared
  // pointer, not the reference.
  static void SendOnInterstitialAdStartedEvent(const Info& info) { OnInterstitialAdStartedEvent.Send(info); }
  static void SendOnInterstitialAdFinishedEvent(const Info& info) { OnInterstitialAdFinishedEvent.Send(info); }
  static void SendOnInterstitialAdClickedEvent(const Info& info) { OnInterstitialAdClickedEvent.Send(info); }
  static void SendOnInterstitialAdShowFailedEvent(const std::string& message) {
    OnInterstitialAdShowFailedEvent.Send(message);
  }
  static void SendOnRewardAdStartedEvent(const Info& info) { OnRewardAdStartedEvent.Send(info); }
  static void SendOnRewardAdRewardedEvent(const Info& info) { OnRewardAdRewardedEvent.Send(info); }
  static void SendOnRewardAdShowFailedEvent(int errorCode, const std::string& message) {
    OnRewardAdShowFailedEvent.Send(errorCode, message);
  }
  static void SendOnRewardAdSkippedEvent(const Info& info) { OnRewardAdSkippedEvent.Send(info); }
  static void SendOnRewardAdClickedEvent(const Info& info) { OnRewardAdClickedEvent.Send(info); }
};

}  // namespace ZQXPromo
