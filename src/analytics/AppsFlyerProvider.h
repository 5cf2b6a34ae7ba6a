#pragma once
// The attribution SDK's provider: decides once per process whether the SDK may be used (a window
// after the first install), starts or stops it by the consent state, gives it the customer user id,
// starts its ad-revenue module when the settings ask, and attributes cross-promotion clicks and
// impressions once it is started. The account key comes from the build's configuration; without a
// valid one the SDK is never touched. Main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "analytics/ProviderBase.h"

namespace ZQAttribution::Attribution {

class AppsFlyerCrossPromoManager;
class AppsFlyerEventsListener;
class AppsFlyerEventsManager;

class AppsFlyerProvider : public ProviderBase {
 public:
  static constexpr int64_t DISABLE_AFTER_HOURS_DEFAULT = 2500;
  static constexpr int64_t HOURS_TO_MILLIS_COEFF = 3600000;
  static constexpr size_t DEV_KEY_LENGTH = 22;

  // The account key of this build (reset with the statics); never logged.
  static void SetDevKey(std::string devKey);
  // 22 letters and digits.
  static bool IsValidDevKey(const std::string& devKey);

  AppsFlyerProvider();
  ~AppsFlyerProvider() override;

  void Initialise() override;
  void DoOnApplicationPause(bool pause) override;
  void SendLevelAchievedEvent(int level, std::optional<float> score) override;
  void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters,
                 int value) override;
  void AttributeCrossPromoClick(Info info, ClickCallback callback) override;
  void AttributeCrossPromoImpression(Info info) override;

  bool ShouldInitialise();
  void CheckGDPRState(bool canTrack);
  void SetCustomerUserID();

  bool appsFlyerStarted() const { return m_appsFlyerStarted; }
  bool userDeclined() const { return m_userDeclined; }
  AppsFlyerEventsManager* eventsManager() const { return m_appsFlyerEventsManager.get(); }

 private:
  void StartAppsFlyer();
  void CheckUserDeclined();
  void OnAppsFlyerStarted(AppsFlyerEventsListener* sender, const std::string& args);
  void LogCallback(const std::string& what, const std::string& text);

  std::unique_ptr<AppsFlyerEventsManager> m_appsFlyerEventsManager;
  std::unique_ptr<AppsFlyerCrossPromoManager> m_appsFlyerCrossPromoManager;
  bool m_userDeclined = false;
  bool m_appsFlyerStarted = false;
  bool m_appsFlyerStartCallbackCalled = false;
  std::string m_appID;
  bool m_enableAppsFlyerRevenueSdk = false;
  bool m_subscribed = false;
};

}  // namespace ZQAttribution::Attribution
