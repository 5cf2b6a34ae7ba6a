#pragma once
// Receives the attribution SDK's callbacks on its persistent scene object and re-raises them as
// static events, each only when it has a listener. Main thread.
#include <string>

#include "core/events/HubEvent.h"
#include "engine/AttributionSdk.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace ZQAttribution::Attribution {

class AppsFlyerEventsListener : public Engine::Component {
 public:
  static constexpr const char* OBJECT_NAME = "AppsFlyerConversionDataListener";

  // (sender, the response's description); from the SDK's request-response notification.
  static inline constinit ZQCore::Events::HubEvent<AppsFlyerEventsListener*, const std::string&>
      OnAppsFlyerStartedEvent;
  static inline constinit ZQCore::Events::HubEvent<const std::string&> OnConversionDataSuccessEvent;
  static inline constinit ZQCore::Events::HubEvent<const std::string&> OnConversionDataFailEvent;
  static inline constinit ZQCore::Events::HubEvent<const std::string&> OnAppOpenAttributionSuccessEvent;
  static inline constinit ZQCore::Events::HubEvent<const std::string&> OnAppOpenAttributionFailEvent;
  static inline constinit ZQCore::Events::HubEvent<const std::string&> OnOpenStoreLinkGenerated;

  // The live listener, or null.
  static AppsFlyerEventsListener* Instance() { return s_instance.Get(); }
  // The listener, made on its persistent object when there is none.
  static AppsFlyerEventsListener* Create();

  // What the SDK is given to call back.
  Engine::AttributionSdk::Listener SdkListener();

  void onConversionDataSuccess(const std::string& conversionData);
  void onConversionDataFail(const std::string& error);
  void onAppOpenAttribution(const std::string& attributionData);
  void onAppOpenAttributionFailure(const std::string& error);
  void onOpenStoreLinkGenerated(const std::string& link);
  void onInviteLinkGenerated(const std::string&) {}
  void onInviteLinkGeneratedFailure(const std::string&) {}

 protected:
  void Awake() override;

 private:
  static inline Engine::Ref<AppsFlyerEventsListener> s_instance;
};

}  // namespace ZQAttribution::Attribution
