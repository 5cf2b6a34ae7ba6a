/*
 * Ties the ad systems, the providers and outside events together. Initialise builds one system per
 * format and starts a provider search for each; the results go to that system and into one shared
 * provider list without repeated names. Requests for ads are passed to the system of their format,
 * while frame ticks, pause, enable changes and consent go to the shared list. Market events switch
 * the systems on or off.
 */
#include "ads/AdsManager.h"

#include <exception>
#include <utility>

#include "analytics/GDPREvents.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "economy/MarketEvents.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "xpromo/XPromoManager.h"

namespace ZQAds::Ads {

void AdsManager::Initialise(AdSystemRewardVideos::IDelegate* rvDel, AdSystemInterstitials::IDelegate* intDel,
                            AdSystemBanners::IDelegate* bannerDel, AdSystemNative::IDelegate* nativeDel,
                            ZQCore::Services::IXPromoManager* xPromoManager) {
  if (m_providerChecker) return;  // discovery happens once
  // Null when the argument is null or of another type; the systems then get a null cross-promotion
  // manager.
  auto* xPromo = dynamic_cast<ZQXPromo::XPromoManager*>(xPromoManager);
  m_providerChecker = std::make_unique<AdsProviderChecker>();
  m_intsSystem = std::make_unique<AdSystemInterstitials>();
  m_rvsSystem = std::make_unique<AdSystemRewardVideos>();
  m_bannersSystem = std::make_unique<AdSystemBanners>();
  m_nativeSystem = std::make_unique<AdSystemNative>();
  m_adSystems = {m_intsSystem.get(), m_rvsSystem.get(), m_bannersSystem.get(), m_nativeSystem.get()};

  AdSystemInterstitials* ints = m_intsSystem.get();
  AdSystemRewardVideos* rvs = m_rvsSystem.get();
  AdSystemBanners* banners = m_bannersSystem.get();
  AdSystemNative* natives = m_nativeSystem.get();
  StartRoutine(DiscoverProviders(ints, [=](const Providers& p) { ints->Initialise(p, xPromo, intDel); }));
  StartRoutine(DiscoverProviders(rvs, [=](const Providers& p) { rvs->Initialise(p, xPromo, rvDel); }));
  StartRoutine(DiscoverProviders(banners, [=](const Providers& p) { banners->Initialise(p, xPromo, bannerDel); }));
  StartRoutine(DiscoverProviders(natives, [=](const Providers& p) { natives->Initialise(p, xPromo, nativeDel); }));

  // The consent subscription stays for the run; the hub skips it once the manager is gone.
  ZQGDPR::GDPREvents::GDPRCanTrackEvent.Add(this, &AdsManager::SetConsent);
  ZQMarket::MarketEvents::ProductsFetched.Add(this, &AdsManager::HandleProductsStateUpdated);
  ZQMarket::MarketEvents::InventoryFetched.Add(this, &AdsManager::HandleProductsStateUpdated);
  ZQMarket::MarketEvents::ProductPurchased.Add(this, &AdsManager::HandleProductsStateUpdated);
  m_subscribed = true;
}

// One step: the receiver consumes the resolved list before the checker empties it.
Engine::Routine AdsManager::DiscoverProviders(AdSystemBase* system, Receiver receiver) {
  std::optional<std::vector<std::string>> names = system->GetProvidersWaterfall();
  if (!names || names->empty()) {
    // A missing or empty waterfall still ends in a call to the receiver, so the system is
    // initialised either way.
    receiver(Providers{});
    co_return;
  }
  // Capturing receiver by reference works because the checker calls back before
  // GetAvailableProvider returns. Providers join the shared list and get Init with the game object
  // before the system is handed them.
  m_providerChecker->GetAvailableProvider(std::move(*names), [this, &receiver](const Providers& providers) {
    AddProvidersToUse(providers);
    receiver(providers);
  });
  co_return;
}

// Keeps one entry per provider name across formats. If interstitials and reward videos both name
// provider A, the first search adds it and the second skips it, so A gets one Update per frame.
void AdsManager::AddProvidersToUse(const Providers& providers) {
  for (const auto& provider : providers) {
    if (!provider) continue;
    bool known = false;
    for (const auto& used : m_providersToUse) known = known || used->GetProviderName() == provider->GetProviderName();
    if (known) continue;
    m_providersToUse.push_back(provider);
    provider->Init(gameObject());
  }
}

void AdsManager::CoreInitialisationCompleted() {
  for (AdSystemBase* system : m_adSystems) system->CoreInitialisationCompleted();
}

void AdsManager::DoOnApplicationPause(bool isPaused) {
  for (const auto& provider : m_providersToUse) provider->OnApplicationPause(isPaused);
}

bool AdsManager::CanShowInterstitial(const std::string& location, bool skipCoolDown) {
  return m_intsSystem && m_intsSystem->CanShowInterstitial(location, skipCoolDown);
}

void AdsManager::TryToShowInterstitial(const std::string& location, std::function<void()> onFinished,
                                       bool skipCoolDown) {
  if (m_intsSystem) {
    m_intsSystem->TryToShowInterstitial(location, std::move(onFinished), skipCoolDown);
  } else if (onFinished) {
    onFinished();  // not initialised: the request still ends
  }
}

void AdsManager::ShowRewardAdAd(const std::string& location, std::function<void(VideoResult)> onFinished) {
  if (m_rvsSystem) {
    m_rvsSystem->ShowRewardAd(location, std::move(onFinished));
  } else if (onFinished) {
    // Reports failure so that a caller waiting for the result is answered even before Initialise.
    onFinished(VideoResult::Failed);
  }
}

// Banner calls made before Initialise are dropped, not kept for later; this holds for the setters
// below too.
void AdsManager::EnableBannerAds(bool enabled) {
  if (m_bannersSystem) m_bannersSystem->EnableBannerAds(enabled);
}
void AdsManager::SetBannerSizeToRegular() {
  if (m_bannersSystem) m_bannersSystem->SetBannerSizeToRegular();
}
void AdsManager::SetBannerSizeToRectangular() {
  if (m_bannersSystem) m_bannersSystem->SetBannerSizeToRectangular();
}
void AdsManager::SetBannerSize(int size) {
  if (m_bannersSystem) m_bannersSystem->SetBannerSize(size);
}
void AdsManager::SetBannerPosition(int position) {
  if (m_bannersSystem) m_bannersSystem->SetBannerPosition(position);
}
void AdsManager::SetBannerBackgroundColor(Engine::Color color) {
  if (m_bannersSystem) m_bannersSystem->SetBannerBackgroundColor(color);
}

void AdsManager::ShowNativeAd(const std::string& location, Engine::Object* nativeObject,
                              std::function<void()> onAdShowCompleted) {
  if (m_nativeSystem) m_nativeSystem->ShowNativeAd(location, nativeObject, std::move(onAdShowCompleted));
}

// The pointers are borrowed: the shared list keeps the providers alive, so callers must not delete
// them or count on them after the manager is gone.
std::vector<ZQCore::Services::IAdsProvider*> AdsManager::GetProvidersInProject() {
  std::vector<ZQCore::Services::IAdsProvider*> providers;
  providers.reserve(m_providersToUse.size());
  for (const auto& provider : m_providersToUse) providers.push_back(provider.get());
  return providers;
}

void AdsManager::SetAdsEnabled(bool enabled) {
  for (AdSystemBase* system : m_adSystems) system->SetAdsEnabled(enabled);
}

// Asks the market afresh on each call, so a state set by hand through SetAdsEnabled is replaced at
// the next product event.
void AdsManager::ConfigureAdsEnabled() { SetAdsEnabled(!ZQCore::Umbrella::Market().HasPurchasedNoAds()); }

void AdsManager::HandleProductsStateUpdated() {
  // The switch comes first, so a system already has its new enabled state when
  // ProductsStateUpdated reaches it.
  ConfigureAdsEnabled();
  for (AdSystemBase* system : m_adSystems) system->ProductsStateUpdated();
}

void AdsManager::SetConsent(bool canTrack) {
  for (const auto& provider : m_providersToUse) {
    try {
      provider->SetConsent(canTrack);
    } catch (const std::exception& e) {
      Engine::Log::Warning("AdsManager: provider " + provider->GetProviderName() + " failed to take consent: " +
                           e.what());
    } catch (...) {
      // Reached by exceptions not derived from std::exception, which carry no text to log.
      Engine::Log::Warning("AdsManager: provider " + provider->GetProviderName() + " failed to take consent");
    }
  }
}

void AdsManager::OnEnable() {
  for (const auto& provider : m_providersToUse) provider->OnEnable();
}

void AdsManager::OnDisable() {
  for (const auto& provider : m_providersToUse) provider->OnDisable();
}

void AdsManager::Update() {
  // Read once per frame so that providers share one value; being unscaled, it does not follow the
  // game's time scale.
  const float time = Engine::Time::unscaledDeltaTime();
  for (const auto& provider : m_providersToUse) provider->Update(time);
}

void AdsManager::OnDestroy() {
  // There is nothing to remove if Initialise never ran or this ran already. Each removal names the
  // same object and method as its subscription.
  if (!m_subscribed) return;
  ZQMarket::MarketEvents::ProductsFetched.Remove(this, &AdsManager::HandleProductsStateUpdated);
  ZQMarket::MarketEvents::InventoryFetched.Remove(this, &AdsManager::HandleProductsStateUpdated);
  ZQMarket::MarketEvents::ProductPurchased.Remove(this, &AdsManager::HandleProductsStateUpdated);
  m_subscribed = false;
}

}  // namespace ZQAds::Ads
