#pragma once
// Turns play, level and advertising milestones into in-app events of the attribution SDK, as the
// settings' custom-event list allows: level achieved and level N completed, ad viewed and clicked,
// N minutes of active play and N cents of cumulative ad revenue; and forwards each paid impression
// to the SDK's ad-revenue module. Nothing is saved: each process counts from zero. Main thread.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Routine.h"

namespace ZQAds::Ads {
class CoreMediatorImpressionData;
}

namespace ZQAttribution::Attribution {

class AppsFlyerEventsManager {
 public:
  static constexpr const char* INTERSTITIAL_TYPE_NAME = "interstitial";
  static constexpr const char* REWARD_TYPE_NAME = "reward";
  static constexpr const char* APPSFLYER_AD_TYPE_PARAM = "af_adrev_ad_type";
  static constexpr const char* APPSFLYER_AD_CLICK_EVENT = "af_ad_click";
  static constexpr const char* APPSFLYER_AD_VIEW_EVENT = "af_ad_view";
  static constexpr const char* LEVEL_ACHIEVED_EVENT = "af_level_achieved";
  static constexpr const char* PLACEHOLDER = "{0}";
  static constexpr int MINUTE_LENGTH_SECONDS = 60;
  static constexpr int DEFAULT_IDLE_THRESHOLD = 20;

  // The facts of one paid impression the revenue handling reads.
  enum class ImpressionFormat { None, Interstitial, Rewarded, Banner, Other };
  struct PaidImpression {
    ImpressionFormat format = ImpressionFormat::None;
    std::optional<double> revenue;  // US dollars
    std::string networkName;
    std::string mediatorName;
  };
  // The facts of a mediated impression record: interstitials, rewarded videos and banners keep their
  // format, the other formats read as Other, a record without one as None.
  static PaidImpression ToPaidImpression(const ZQAds::Ads::CoreMediatorImpressionData& impressionData);

  AppsFlyerEventsManager();
  ~AppsFlyerEventsManager();
  AppsFlyerEventsManager(const AppsFlyerEventsManager&) = delete;
  AppsFlyerEventsManager& operator=(const AppsFlyerEventsManager&) = delete;

  void SetCanLogAdRevenue(bool canLog) { m_canLogAppsFlyerAdRevenue = canLog; }

  void SendAppsFlyerEvent(const std::string& eventName, std::optional<std::map<std::string, std::string>> parameters,
                          int value);
  void SendLevelAchievedEvent(int level, std::optional<float> score);
  void DoOnApplicationPause(bool pause);

  // The ad providers' events, to which construction subscribes.
  void OnInterstitialShown();
  void OnInterstitialClicked();
  void OnRewardedVideoStarted();
  void OnRewardedVideoClicked();
  // The ad hub's paid impression (subscribed as its record's facts); none when there is no record.
  void OnMediatorRevenuePaid(const std::optional<PaidImpression>& impression);

  int gameplayTime() const { return m_gameplayTime; }
  double totalRevenue() const { return m_totalRevenue; }

 private:
  void OnLevelCompleted();
  void SendAdEvent(const char* eventName, const char* adType);
  static Engine::Routine CountActivePlay(AppsFlyerEventsManager* self);
  static Engine::Routine ResetWhenIdle(AppsFlyerEventsManager* self);

  bool m_canLogAppsFlyerAdRevenue = false;
  int32_t m_gameplayTime = 0;
  double m_totalRevenue = 0;
  std::vector<std::string> m_completedEvents;
  std::map<int32_t, int32_t> m_monetaryEventsFired;
  Engine::RoutineHandle m_minutesRoutine;
  Engine::RoutineHandle m_idleRoutine;
};

}  // namespace ZQAttribution::Attribution
