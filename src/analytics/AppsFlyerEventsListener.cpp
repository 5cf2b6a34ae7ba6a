/*
 * Keeps one component on a persistent object as the target of the attribution SDK's callbacks and
 * turns them into static events. Create returns the live component or makes one, and Awake records
 * it and hooks the SDK's request response. SdkListener bundles the other five callbacks for a
 * caller to pass to the SDK.
 */
#include "analytics/AppsFlyerEventsListener.h"

#include "engine/Object.h"
#include "engine/Statics.h"

namespace ZQAttribution::Attribution {

AppsFlyerEventsListener* AppsFlyerEventsListener::Create() {
  if (AppsFlyerEventsListener* live = Instance()) return live;
  Engine::GameObject* object = Engine::GameObject::Create(OBJECT_NAME);
  Engine::Object::DontDestroyOnLoad(object);
  return object->AddComponent<AppsFlyerEventsListener>();
}

void AppsFlyerEventsListener::Awake() {
  Engine::Statics::RegisterReset(&s_instance, [] { s_instance = {}; });
  // Instance reads this, so Create makes another object only while it resolves to null.
  s_instance = this;
  // The handler holds a Ref and looks it up when the response arrives; with the component gone,
  // the response is dropped. The integer argument is ignored.
  Engine::AttributionSdk::Sdk().SetRequestResponseHandler(
      [self = Engine::Ref<AppsFlyerEventsListener>(this)](int, const std::string& description) {
        if (AppsFlyerEventsListener* listener = self.Get()) {
          if (!OnAppsFlyerStartedEvent.empty()) OnAppsFlyerStartedEvent.Send(listener, description);
        }
      });
}

Engine::AttributionSdk::Listener AppsFlyerEventsListener::SdkListener() {
  const Engine::Ref<AppsFlyerEventsListener> self(this);
  // Wraps a member function in a closure that resolves the Ref at call time, so the SDK may hold
  // the callbacks longer than the component lives.
  auto bind = [self](void (AppsFlyerEventsListener::*method)(const std::string&)) {
    return [self, method](const std::string& text) {
      if (AppsFlyerEventsListener* listener = self.Get()) (listener->*method)(text);
    };
  };
  Engine::AttributionSdk::Listener listener;
  listener.onConversionDataSuccess = bind(&AppsFlyerEventsListener::onConversionDataSuccess);
  listener.onConversionDataFail = bind(&AppsFlyerEventsListener::onConversionDataFail);
  listener.onAppOpenAttribution = bind(&AppsFlyerEventsListener::onAppOpenAttribution);
  listener.onAppOpenAttributionFailure = bind(&AppsFlyerEventsListener::onAppOpenAttributionFailure);
  listener.onOpenStoreLinkGenerated = bind(&AppsFlyerEventsListener::onOpenStoreLinkGenerated);
  return listener;
}

void AppsFlyerEventsListener::onConversionDataSuccess(const std::string& conversionData) {
  if (!OnConversionDataSuccessEvent.empty()) OnConversionDataSuccessEvent.Send(conversionData);
}
void AppsFlyerEventsListener::onConversionDataFail(const std::string& error) {
  if (!OnConversionDataFailEvent.empty()) OnConversionDataFailEvent.Send(error);
}
void AppsFlyerEventsListener::onAppOpenAttribution(const std::string& attributionData) {
  if (!OnAppOpenAttributionSuccessEvent.empty()) OnAppOpenAttributionSuccessEvent.Send(attributionData);
}
void AppsFlyerEventsListener::onAppOpenAttributionFailure(const std::string& error) {
  if (!OnAppOpenAttributionFailEvent.empty()) OnAppOpenAttributionFailEvent.Send(error);
}
void AppsFlyerEventsListener::onOpenStoreLinkGenerated(const std::string& link) {
  if (!OnOpenStoreLinkGenerated.empty()) OnOpenStoreLinkGenerated.Send(link);
}

}  // namespace ZQAttribution::Attribution
