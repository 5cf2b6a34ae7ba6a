/*
 * Holds the steps the ad systems share: filling the provider waterfall, asking the game settings
 * for its order, and reporting ad interactions. Derived systems supply the format-specific parts
 * through virtual calls, so one SendCorvaneAdEvent can build a schema of the right type, stamp it
 * and queue it. The cross-promotion manager stored by Initialise feeds both the reports and
 * XPromoCanServe; without it, cross-promotion counts as not enabled.
 */
#include "ads/AdSystemBase.h"

#include "ads/AdEvents.h"
#include "analytics/AdSchemas.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/Encryption.h"
#include "engine/DeviceClock.h"
#include "engine/Identifiers.h"
#include "engine/Statics.h"
#include "settings/GameSettings.h"
#include "xpromo/XPromoManager.h"

namespace ZQAds::Ads {

void AdSystemBase::SetIsAdShowing(bool showing) {
  Engine::Statics::RegisterReset(&s_isAdShowing, [] { s_isAdShowing = false; });
  s_isAdShowing = showing;
}

// The waterfall is made here and not in the constructor, because MakeWaterfall is virtual and
// needs the derived object. A later call adds to the same waterfall.
void AdSystemBase::InitialiseProviders(const Providers& providers) {
  if (!m_providersWaterfall) m_providersWaterfall = MakeWaterfall();
  for (const auto& provider : providers) m_providersWaterfall->AddProviderToTheWaterfall(provider);
  DealProviderAd();
}

void AdSystemBase::Initialise(const Providers& providers, ZQXPromo::XPromoManager* xPromoManager) {
  m_xPromoManager = xPromoManager;
  InitialiseProviders(providers);
}

std::optional<std::vector<std::string>> AdSystemBase::GetProvidersWaterfall() {
  const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  if (!settings) return std::nullopt;
  const auto record = ZQGameSettings::GameSettings::GameSettingsExtensions::GetAdPlacementProviderWaterfallSettings(*settings);
  if (!record) return std::nullopt;
  return GetWaterfallFromAdsPlacementProvider(*record);
}

std::string AdSystemBase::GetMediatorName(bool isXPromoAd) const {
  if (isXPromoAd) return QUORVO_XPROMO_ANALYTICS_NAME;
  return m_currentProviderInUse ? m_currentProviderInUse->GetProviderName() : std::string();
}

// Without a schema nothing is sent. The schema is moved into the analytics queue at the end, so
// each field must be set before that call.
void AdSystemBase::SendCorvaneAdEvent(AdInteraction interaction, bool isXPromoAd, int waterfallChosen) {
  std::shared_ptr<AdSchema> schema = GetNewAdSchema(isXPromoAd);
  if (!schema) return;
  SetAdUniqueIDToSchema(isXPromoAd, *schema);
  if (isXPromoAd) {
    schema->SetSimulated(IsXPromoSimulationMode());
    schema->SetImpressionsCount(m_xPromoManager ? m_xPromoManager->GetImpressionsCount() : 0);
  }
  switch (interaction) {
    case AdInteraction::SHOWN: schema->SetInteractionShown(); break;
    case AdInteraction::CLICKED: schema->SetInteractionClicked(); break;
    case AdInteraction::REWARDED: schema->SetInteractionRewarded(); break;
    case AdInteraction::SKIPPED: schema->SetInteractionSkipped(); break;
    case AdInteraction::CLOSED: schema->SetInteractionClosed(); break;
    case AdInteraction::FAILED: schema->SetInteractionFailed(); break;
  }
  schema->SetStackCount(waterfallChosen);
  ZQCore::Umbrella::Analytics().AddEvent(std::move(schema));
}

std::string AdSystemBase::GenerateUniqueAdId(const std::optional<std::string>& prefix) {
  return GenerateUniqueAdId(prefix, Engine::DeviceClock::UtcNowMilliseconds(), Engine::Identifiers::NextInt32());
}

// The parts are joined without separators: prefix "XPromoInt", time 1000 and number 7 hash the
// text "XPromoInt10007". A missing prefix adds nothing.
std::string AdSystemBase::GenerateUniqueAdId(const std::optional<std::string>& prefix, int64_t epochMilliseconds,
                                             int32_t number) {
  return ZQCore::Utils::Encryption::CalculateMD5Hash(prefix.value_or("") + std::to_string(epochMilliseconds) +
                                                     std::to_string(number));
}

bool AdSystemBase::IsXPromoSimulationMode() const { return m_xPromoManager && m_xPromoManager->SimulationMode(); }

void AdSystemBase::OnAdStarted() { AdEvents::SendAdStartedShowEvent(); }

// The first check that fails names the cause; on success xPromoCause keeps what it held. The
// member pointer lets a format pass its own availability check, which is called only once the
// manager is known to exist.
bool AdSystemBase::XPromoCanServe(bool (ZQXPromo::XPromoManager::*available)() const,
                                  std::string& xPromoCause) const {
  const ZQXPromo::XPromoManager* xPromo = m_xPromoManager;
  if (!xPromo || !xPromo->IsXPromoEnabled()) {
    xPromoCause = "XPROMO_NOT_ENABLED";
    return false;
  }
  if (!xPromo->IsDeviceSupported()) {
    xPromoCause = "XPROMO_NOT_SUPPORTED";
    return false;
  }
  if (!(xPromo->*available)()) {
    xPromoCause = "XPROMO_AD_NOT_READY";
    return false;
  }
  return true;
}

}  // namespace ZQAds::Ads
