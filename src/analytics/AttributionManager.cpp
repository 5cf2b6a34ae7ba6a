/*
 * Binds the attribution service to the AppsFlyer provider that Initialise makes, passing the other
 * calls straight through.
 */
#include "analytics/AttributionManager.h"

#include <utility>

#include "analytics/AppsFlyerProvider.h"

namespace ZQAttribution::Attribution {

void AttributionManager::Initialise(ZQCore::Interface::PrototypeConfig* /*prototypeConfig*/) {
  // On a repeated call the old provider is destroyed by this assignment, removing its
  // subscriptions before the new one adds its own. The provider is kept even if its own gates
  // refuse the SDK; it then drops events and answers clicks itself.
  m_providerBase = std::make_unique<AppsFlyerProvider>();
  m_providerBase->Initialise();
}

void AttributionManager::DoOnApplicationPause(bool pause) {
  if (m_providerBase) m_providerBase->DoOnApplicationPause(pause);
}

void AttributionManager::SendLevelAchievedEvent(int level, std::optional<float> score) {
  if (m_providerBase) m_providerBase->SendLevelAchievedEvent(level, score);
}

void AttributionManager::SendEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters,
                                   int value) {
  if (m_providerBase) m_providerBase->SendEvent(eventName, parameters, value);
}

void AttributionManager::AttributeCrossPromoClick(CrossPromoInfo info, ClickAttributionCallback callback) {
  if (m_providerBase) {
    m_providerBase->AttributeCrossPromoClick(std::move(info), std::move(callback));
  } else if (callback) {
    // The callback is still intact here, as it is moved from only in the other branch.
    callback(false, std::nullopt);
  }
}

void AttributionManager::AttributeCrossPromoImpression(CrossPromoInfo info) {
  if (m_providerBase) m_providerBase->AttributeCrossPromoImpression(std::move(info));
}

}  // namespace ZQAttribution::Attribution
