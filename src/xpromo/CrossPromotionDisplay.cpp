/*
 * Decides whether a cross-promotion widget may appear and creates it from a template path that the
 * delegate supplies. Initialise has to run first: without a manager no location is found, and the
 * TryShow and CanShow calls answer false. The TryShow calls test and show in one step, while the
 * plain interstitial and the banner split this, so their Show methods repeat none of the pacing
 * tests. Pacing state lives in the locations, and the cool-down is worked out from a saved
 * timestamp.
 */
#include "xpromo/CrossPromotionDisplay.h"

#include <utility>

#include "core/savedata/Buckets.h"
#include "core/ui/PopUpBase.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/TimeUtils.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "settings/GameSettings.h"
#include "xpromo/CrossPromotionManager.h"
#include "xpromo/CrossPromotionTypes.h"
#include "xpromo/CrossPromotionWidgets.h"

namespace ZQCrossPromotion {

using Bucket = ZQCore::SaveData::BucketCrossPromotion;

// Both pointers are borrowed, not owned. A manager of another class fails the dynamic_cast and is
// kept as null, so Location then finds nothing. A null delegate leaves the location names as they
// are.
void CrossPromotionDisplay::Initialise(IDelegate* del, ZQCore::Services::ICrossPromotionManager* crossPromotionManager) {
  m_delegate = del;
  m_crossPromotionManager = dynamic_cast<CrossPromotionManager*>(crossPromotionManager);
  if (!m_delegate) return;
  // An absent or empty override leaves the field alone, so a location name is never blanked by the
  // delegate.
  auto take = [](std::string& field, const std::optional<std::string>& override) {
    if (override && !override->empty()) field = *override;
  };
  take(m_crossPromotionInterstitialLocation, m_delegate->GetCrossPromotionInterstitialLocation());
  take(m_crossPromotionBootInterstitialLocation, m_delegate->GetCrossPromotionBootInterstitialLocation());
  take(m_crossPromotionBannerLocation, m_delegate->GetCrossPromotionBannerLocation());
}

CrossPromotionLocation* CrossPromotionDisplay::Location(const std::string& name) const {
  return m_crossPromotionManager ? m_crossPromotionManager->GetLocationSettings(name) : nullptr;
}

bool CrossPromotionDisplay::Reachable() {
  return Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable;
}

bool CrossPromotionDisplay::OwnsNoAds() { return ZQCore::Umbrella::Market().HasPurchasedNoAds(); }

bool CrossPromotionDisplay::TryShowCrossPromotionAmbient(Engine::Transform* containerTransform) {
  if (!m_delegate) return false;
  CrossPromotionLocation* location = Location(CrossPromotionTypes::AMBIENT);
  if (!location || !location->CanShow()) return false;
  const std::string path = m_delegate->GetPrefabCrossPromotionAmbient();
  if (path.empty()) return false;
  Engine::GameObject* instance = Engine::Templates::Instantiate(path, containerTransform);
  if (!instance) return false;
  if (auto* ambient = instance->GetComponent<CrossPromotionAmbient>()) ambient->Init(location, AMBIENT_ANALYTICS_LOCATION, {});
  return true;
}

// The widget exists already, so this overload needs neither the delegate nor a template path.
bool CrossPromotionDisplay::TryShowCrossPromotionAmbient(CrossPromotionAmbient* ambientBehaviour) {
  CrossPromotionLocation* location = Location(CrossPromotionTypes::AMBIENT);
  if (!ambientBehaviour || !location || !location->CanShow()) return false;
  ambientBehaviour->Init(location, AMBIENT_ANALYTICS_LOCATION, {});
  return true;
}

// When the answer is false, onFinish is dropped without being called, so the caller has to carry
// on by itself.
bool CrossPromotionDisplay::TryShowBootPromotionInterstitial(std::function<void()> onFinish) {
  if (!m_delegate || m_delegate->GetPrefabCrossPromotionInterstitial().empty()) return false;
  if (!Reachable() || m_bootCrossPromoInterstititalRequested) return false;
  if (OwnsNoAds()) {
    const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
    // Missing settings count as false: an owner of the no-ads purchase gets a boot interstitial
    // only where the setting grants it.
    const bool noAdsGivesBootAds =
        settings && settings->crossPromotionSettings && settings->crossPromotionSettings->noAdsGivesBootAds;
    if (!noAdsGivesBootAds) return false;
  }
  CrossPromotionLocation* boot = Location(m_crossPromotionBootInterstitialLocation);
  // Set after the network and purchase checks, so a call refused by those can be repeated later,
  // but before the pacing test, whose refusal is final for this object.
  m_bootCrossPromoInterstititalRequested = true;
  if (!boot || !boot->CanShow_BootsBetween()) return false;
  ShowCrossPromotionInterstitial(std::move(onFinish), BOOT_ANALYTICS_LOCATION);
  return true;
}

void CrossPromotionDisplay::ShowCrossPromotionInterstitial(std::function<void()> onFinish,
                                                           const std::string& analyticsLocation) {
  if (!m_delegate) return;
  const std::string path = m_delegate->GetPrefabCrossPromotionInterstitial();
  if (path.empty()) return;
  if (auto* popup = ZQCore::PopUpBase::ShowPopup<CrossPromotionInterstitialPopup>(path, std::move(onFinish))) {
    popup->Init(Location(m_crossPromotionInterstitialLocation), analyticsLocation);
  }
  // IsCrossPromotionCoolingDown reads this time. The key carries no location name, so a boot
  // interstitial starts the cool-down as well.
  ZQCore::Umbrella::Core().SetLong(Bucket::INTERSTITITAL_SHOWN_TIMESTAMP, ZQCore::Utils::TimeUtils::GetEpochTimeSeconds());
}

bool CrossPromotionDisplay::CanShowCrossPromotionInterstitial() {
  if (!Reachable()) return false;
  CrossPromotionLocation* location = Location(m_crossPromotionInterstitialLocation);
  // The order matters: CanShow_AdsBetween resets its counter when it answers true, so it is asked
  // last, once there is an ad to show. A caller that gets true and shows nothing has still used up
  // the turn.
  return location && location->CanShow() && location->CanShow_AdsBetween();
}

void CrossPromotionDisplay::OtherInsterstitialShown() {
  if (CrossPromotionLocation* location = Location(m_crossPromotionInterstitialLocation)) location->IncreaseAdsBetweenCounter();
}

bool CrossPromotionDisplay::IsCrossPromotionCoolingDown() {
  CrossPromotionLocation* location = Location(m_crossPromotionInterstitialLocation);
  // The parameter is in milliseconds and the division drops the remainder. With 90500 the bound is
  // 90: 90 seconds after the last interstitial the answer is still true, at 91 it is false. With
  // no saved time the elapsed span is the whole epoch time.
  const int64_t coolDownSeconds = location ? location->GetIntParam(CrossPromotionLocation::EXTRAPARAM_COOLDOWN) / 1000 : 0;
  const int64_t shown = ZQCore::Umbrella::Core().GetLong(Bucket::INTERSTITITAL_SHOWN_TIMESTAMP, 0);
  return coolDownSeconds >= ZQCore::Utils::TimeUtils::GetEpochTimeSeconds() - shown;
}

bool CrossPromotionDisplay::CanShowCrossPromotionBanner() {
  if (!Reachable() || OwnsNoAds()) return false;
  CrossPromotionLocation* location = Location(m_crossPromotionBannerLocation);
  if (!location) return false;
  if (location->CanShow() && location->CanShow_AdsBetween()) return true;
  // A refused request counts as one step towards the next banner. With adsBeforeFirst at 2 and no
  // other counts, the first two calls refuse and raise the counter to 1 and 2, and the third is
  // allowed. Requests refused for the network or the purchase don't count.
  location->IncreaseAdsBetweenCounter();
  return false;
}

void CrossPromotionDisplay::ShowCrossPromotionBanner(std::function<void()> callback, std::function<void()> failCallback) {
  // Removing the old banner first keeps at most one tracked; it is gone even if no new one can be
  // made below.
  BannerDestroy();
  if (!m_delegate) return;
  Engine::GameObject* canvas = ZQCore::Umbrella::Core().GetCanvas().Get();
  const std::string path = m_delegate->GetPrefabCrossPromotionBanner();
  if (!canvas || path.empty()) return;
  Engine::GameObject* instance = Engine::Templates::Instantiate(path, canvas->transform());
  if (!instance) return;
  if (auto* banner = instance->GetComponent<CrossPromotionBanner>()) {
    m_crossPromotionBanner = banner;
    banner->Init(Location(m_crossPromotionBannerLocation), std::move(callback), std::move(failCallback));
  }
}

void CrossPromotionDisplay::BannerDestroy() {
  if (CrossPromotionBanner* banner = m_crossPromotionBanner.Get()) Engine::Object::Destroy(banner->gameObject());
  m_crossPromotionBanner = {};
}

}  // namespace ZQCrossPromotion
