/*
 * Keeps a banner loaded from whichever provider the waterfall currently prefers. LoadBanner picks
 * the provider and starts the load; provider events then update the flags and start a delayed
 * routine that calls LoadBanner again. Its delay doubles with each attempt and returns to the base
 * value once a banner loads. Full-screen ads stop the routine, and banners taken down for them are
 * requested again afterwards. The flag m_bannerLoadingOrShowing ties this together: while it is
 * set, LoadBanner asks the same provider for nothing new.
 */
#include "ads/AdSystemBanners.h"

#include <utility>

#include "ads/AdEvents.h"
#include "analytics/AdSchemas.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/CoroutineHelper.h"
#include "engine/Templates.h"
#include "settings/AdSettingsRecords.h"

namespace ZQAds::Ads {

// Banners.

void AdSystemBanners::Initialise(const Providers& providers, ZQXPromo::XPromoManager* xPromoManager, IDelegate* del) {
  AdSystemBase::Initialise(providers, xPromoManager);
  m_delegate = del;
  // A repeated call renews the providers and the delegate but must not add the handlers twice.
  if (m_subscribed) return;
  m_subscribed = true;
  AdsProviderBase::OnBannerAdLoadedEvent.Add(this, [this] {
    m_bannerLoaded = true;
    // Success ends the back-off, and the routine started next uses this base delay. Its later
    // LoadBanner call also notices when the waterfall prefers another provider.
    m_adReloadTime = AD_RELOAD_WAIT_TIME;
    StartReloadRoutine();
    // Banners may have been switched off while this one was loading, so a late arrival is removed
    // again.
    if (!m_bannerAdsEnabled) {
      DestroyBanner();
      m_bannerLoaded = false;
    }
  });
  AdsProviderBase::OnBannerAdLoadFailedEvent.Add(this, [this](const std::string&) {
    StartReloadRoutine();
    // Without this the delayed LoadBanner would take the failed banner as still in progress and
    // request nothing.
    m_bannerLoadingOrShowing = false;
  });
  AdsProviderBase::OnBannerAdClickedEvent.Add(this, [this] { SendCorvaneAdEvent(AdInteraction::CLICKED, false, 0); });
  AdsProviderBase::OnBannerAdScreenPresentedEvent.Add(this,
                                                      [this] { SendCorvaneAdEvent(AdInteraction::SHOWN, false, 0); });
  AdsProviderBase::OnBannerAdScreenDismissedEvent.Add(this, [this] {
    SendCorvaneAdEvent(AdInteraction::CLOSED, false, 0);
    m_bannerLoadingOrShowing = false;
    StartReloadRoutine();
  });
  AdEvents::OnFullscreenAdStartedEvent.Add(
      this, [this](const std::optional<std::string>& name) { OnFullscreenAdStarted(name); });
  AdEvents::OnFullscreenAdFinishedEvent.Add(this, [this](AdType adType) { OnFullscreenAdFinished(adType); });
}

AdSystemBanners::~AdSystemBanners() {
  // The routine holds a raw pointer to this object and must not outlive it. The handlers removed
  // below capture it as well.
  StopReloadRoutine();
  if (!m_subscribed) return;
  AdsProviderBase::OnBannerAdLoadedEvent.Remove(this);
  AdsProviderBase::OnBannerAdLoadFailedEvent.Remove(this);
  AdsProviderBase::OnBannerAdClickedEvent.Remove(this);
  AdsProviderBase::OnBannerAdScreenPresentedEvent.Remove(this);
  AdsProviderBase::OnBannerAdScreenDismissedEvent.Remove(this);
  AdEvents::OnFullscreenAdStartedEvent.Remove(this);
  AdEvents::OnFullscreenAdFinishedEvent.Remove(this);
}

void AdSystemBanners::EnableBannerAds(bool enabled) {
  // A change requested during a full-screen ad is dropped, not remembered, so the caller has to
  // ask again later.
  if (enabled == m_bannerAdsEnabled || IsAdShowing()) return;
  m_bannerAdsEnabled = enabled;
  // This serves both directions, as LoadBanner destroys the banner when banners are off.
  LoadBanner();
}

void AdSystemBanners::SetAdsEnabled(bool enabled) {
  AdSystemBase::SetAdsEnabled(enabled);
  if (!enabled) DestroyBanner();
}

void AdSystemBanners::LoadBanner() {
  if (!m_adsEnabled || !m_bannerAdsEnabled) {
    DestroyBanner();
    return;
  }
  if (m_providersWaterfall) {
    std::shared_ptr<AdsProviderBase> winner = m_providersWaterfall->GetWinningProviderToUse();
    if (!AdsProviderBase::DoProvidersNamesMatch(winner.get(), m_currentProviderInUse.get())) {
      // The previous provider's banner is hidden, not destroyed, before the new winner takes over.
      if (m_bannerLoadingOrShowing && m_currentProviderInUse) m_currentProviderInUse->SetBannersVisible(false);
      // Cleared so that the new provider is asked to load further down.
      m_bannerLoadingOrShowing = false;
      m_currentProviderInUse = std::move(winner);
    } else if (!winner && !m_currentProviderInUse) {
      m_bannerLoadingOrShowing = false;
    }
  }
  if (!m_bannerLoadingOrShowing && m_currentProviderInUse && !IsAdShowing()) {
    m_currentProviderInUse->LoadBanner();
    m_bannerLoadingOrShowing = true;
    ShowBannerBackground();
    return;
  }
  // Reached when a banner is already in progress, no provider is available or an ad covers the
  // screen; each case is looked at again later.
  StartReloadRoutine();
}

void AdSystemBanners::StartReloadRoutine() {
  // Also refused from inside the routine's own load: each routine makes one attempt.
  if (m_reloadRoutine.running() || IsAdShowing()) return;
  ZQCore::Utils::CoroutineHelper* runner = ZQCore::Utils::CoroutineHelper::Instance();
  if (!runner) return;
  m_reloadRoutine = runner->Run(WaitLoadBanner(this, m_adReloadTime));
}

Engine::Routine AdSystemBanners::WaitLoadBanner(AdSystemBanners* system, float seconds) {
  co_await Engine::WaitSecondsRealtime(seconds);
  const auto adShowing = [] { return IsAdShowing(); };
  // The delay may run out under a full-screen ad, so the attempt also waits for that ad to end.
  co_await Engine::WaitWhile(adShowing);
  // Doubled before the attempt, so the routine started after a failure waits longer: from a base t
  // the waits run t, 2t, 4t until a load succeeds.
  system->m_adReloadTime *= 2;
  system->LoadBanner();
}

void AdSystemBanners::StopReloadRoutine() {
  if (!m_reloadRoutine.running()) return;
  if (ZQCore::Utils::CoroutineHelper* runner = ZQCore::Utils::CoroutineHelper::Instance()) {
    runner->Stop(m_reloadRoutine);
  }
  // The handle is cleared even when the helper no longer exists, so a later start is not refused.
  m_reloadRoutine = {};
}

void AdSystemBanners::ShowBannerBackground() {
  if (ZQCore::Umbrella::Market().HasPurchasedNoAds()) return;
  // The background is created once and then reused; DestroyBanner merely hides it.
  if (Engine::GameObject* background = m_bannerBackground.Get()) {
    background->SetActive(true);
    return;
  }
  const std::string path = m_delegate ? m_delegate->GetBannerBackgroundPrefab() : std::string();
  if (path.empty() || !Engine::Templates::Has(path)) return;
  Engine::GameObject* background = Engine::Templates::Instantiate(path);
  if (!background) return;
  background->SetActive(m_bannerAdsEnabled);
  m_bannerBackground = background;
}

void AdSystemBanners::OnFullscreenAdStarted(const std::optional<std::string>& providerName) {
  if (!m_currentProviderInUse) return;
  StopReloadRoutine();
  // A full-screen ad from the banner's own provider leaves the banner in place. Another name, or
  // none, takes it down and sets the flag that lets OnFullscreenAdFinished bring it back.
  if (providerName != std::optional<std::string>(m_currentProviderInUse->GetProviderName())) {
    m_bannerDestroyedOnAdPlayed = true;
    DestroyBanner();
  }
}

void AdSystemBanners::OnFullscreenAdFinished(AdType /*adType*/) {
  if (!m_adsEnabled || !m_bannerAdsEnabled || !m_bannerDestroyedOnAdPlayed) return;
  if (m_providersWaterfall) {
    // DestroyBanner cleared the current provider, so all of them are asked to load, and the next
    // LoadBanner chooses among them.
    for (const auto& provider : m_providersWaterfall->GetListOfProviders()) provider->LoadBanner();
  }
  StartReloadRoutine();
  m_bannerDestroyedOnAdPlayed = false;
}

void AdSystemBanners::DestroyBanner() {
  if (!m_providersWaterfall) return;
  // Every provider is told, not just the current one, since others may also have been asked to
  // load after a full-screen ad.
  for (const auto& provider : m_providersWaterfall->GetListOfProviders()) provider->DestroyBanner();
  m_bannerLoadingOrShowing = false;
  m_bannerLoaded = false;
  // Forgetting the provider makes the next LoadBanner choose from the waterfall afresh.
  m_currentProviderInUse = nullptr;
  if (Engine::GameObject* background = m_bannerBackground.Get()) background->SetActive(false);
}

void AdSystemBanners::SetBannerSize(int size) {
  if (!m_providersWaterfall) return;
  // Applied to the whole list, so a later change of winner keeps the size; position and background
  // colour work the same way.
  for (const auto& provider : m_providersWaterfall->GetListOfProviders()) {
    provider->SetBannerSize(static_cast<BannerSize>(size));
  }
}

void AdSystemBanners::SetBannerPosition(int position) {
  if (!m_providersWaterfall) return;
  for (const auto& provider : m_providersWaterfall->GetListOfProviders()) {
    provider->SetBannerPosition(static_cast<BannerPosition>(position));
  }
}

void AdSystemBanners::SetBannerBackgroundColor(Engine::Color color) {
  if (!m_providersWaterfall) return;
  for (const auto& provider : m_providersWaterfall->GetListOfProviders()) provider->SetBannerBackgroundColor(color);
}

std::optional<std::vector<std::string>> AdSystemBanners::GetWaterfallFromAdsPlacementProvider(
    const ZQGameSettings::GameSettings::AdPlacementProviderWaterfall& waterfall) {
  return waterfall.banner;
}

// The shared helper receives the provider method as a template argument, which makes it deal
// banners here.
void AdSystemBanners::DealProviderAd() { DealAllProviders<&AdsProviderBase::DealBanners>(m_providersWaterfall.get()); }

std::shared_ptr<AdSystemBase::AdSchema> AdSystemBanners::GetNewAdSchema(bool isXPromoAd) {
  return std::make_shared<ZQAnalytics::Analytics::AdBannerSchema>(GetMediatorName(isXPromoAd));
}

}  // namespace ZQAds::Ads
