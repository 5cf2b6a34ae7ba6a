// The four systems' format-specific parts.
#include <exception>
#include <utility>

#include "ads/AdSystemBanners.h"
#include "ads/AdSystemNative.h"
#include "ads/AdSystemRewardVideos.h"
#include "ads/AdEvents.h"
#include "analytics/AdSchemas.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Log.h"
#include "settings/AdSettingsRecords.h"
#include "xpromo/XPromoManager.h"

namespace ZQAds::Ads {

namespace {

template <void (AdsProviderBase::*Deal)()>
void DealAll(AdsProviderWaterfallBase* waterfall) {
  if (!waterfall) return;
  for (const auto& provider : waterfall->GetListOfProviders()) ((*provider).*Deal)();
}

}  // namespace

// Reward videos.

void AdSystemRewardVideos::Initialise(const Providers& providers, ZQXPromo::XPromoManager* xPromoManager,
                                      IDelegate* del) {
  AdSystemBase::Initialise(providers, xPromoManager);
  m_delegate = del;
  if (m_subscribed) return;
  m_subscribed = true;
  AdsProviderBase::OnRewardedVideoAdStartedEvent.Add(this, [this](const CoreAdImpressionData&) { OnAdStarted(); });
  AdsProviderBase::OnRewardedVideoAdShowFailedEvent.Add(
      this, [this](int code, const std::string&) { AdShowFailedEvent(code, false); });
  AdsProviderBase::OnRewardedVideoAdClickedEvent.Add(
      this, [this](const std::string&) { SendCorvaneAdEvent(AdInteraction::CLICKED, false, 0); });
  AdsProviderBase::OnRewardedVideoAdRewardedEvent.Add(this, [this] { AdRewardedEvent(false); });
  AdsProviderBase::OnRewardedVideoAdSkippedEvent.Add(this, [this] { AdSkippedEvent(false); });
}

AdSystemRewardVideos::~AdSystemRewardVideos() {
  if (!m_subscribed) return;
  AdsProviderBase::OnRewardedVideoAdStartedEvent.Remove(this);
  AdsProviderBase::OnRewardedVideoAdShowFailedEvent.Remove(this);
  AdsProviderBase::OnRewardedVideoAdClickedEvent.Remove(this);
  AdsProviderBase::OnRewardedVideoAdRewardedEvent.Remove(this);
  AdsProviderBase::OnRewardedVideoAdSkippedEvent.Remove(this);
}

void AdSystemRewardVideos::ShowRewardAd(const std::string& location, std::function<void(VideoResult)> onFinish) {
  if (m_requestPending) {
    Answer(onFinish, VideoResult::Failed);
    return;
  }
  m_adCallback = std::move(onFinish);
  m_requestPending = true;
  m_currentProviderInUse = m_providersWaterfall ? m_providersWaterfall->GetWinningProviderToUse() : nullptr;
  m_currentAdLocation = location;
  const std::shared_ptr<AdsProviderBase> provider = m_currentProviderInUse;
  if (provider && provider->IsRewardedVideoAvailable(location)) {
    // Set first: an outcome delivered inside the show call clears it again.
    SetIsAdShowing(true);
    provider->ShowRewardedVideo(m_currentAdLocation, [this] { SendCorvaneAdEvent(AdInteraction::SHOWN, false, 0); });
    return;
  }
  ZQCore::Umbrella::Analytics().AddEvent(
      std::make_shared<ZQAnalytics::Analytics::AdNoFillSchema>(AD_UNIT_TYPE_REWARD, "", "NO_FILL", ""));
  // Nothing was shown: the request ends now, and the flag stays as it was.
  std::function<void(VideoResult)> callback = std::move(m_adCallback);
  m_adCallback = nullptr;
  m_requestPending = false;
  Answer(callback, VideoResult::Failed);
}

void AdSystemRewardVideos::AdRewardedEvent(bool isXPromoAd) {
  SendCorvaneAdEvent(AdInteraction::REWARDED, isXPromoAd, 0);
  if (isXPromoAd && IsXPromoSimulationMode()) return;
  AdEvents::SendRewardAdShownEvent(m_currentAdLocation);
  AdEvents::SendAdShownEvent(m_currentAdLocation);
  CallRewardCallback(VideoResult::Finished);
}

void AdSystemRewardVideos::AdSkippedEvent(bool isXPromoAd) {
  SendCorvaneAdEvent(AdInteraction::SKIPPED, isXPromoAd, 0);
  if (isXPromoAd && IsXPromoSimulationMode()) return;
  CallRewardCallback(VideoResult::Skipped);
  AdEvents::SendRewardAdShownEvent(m_currentAdLocation);
  AdEvents::SendAdShownEvent(m_currentAdLocation);
}

void AdSystemRewardVideos::AdShowFailedEvent(int code, bool isXPromoAd) {
  SendCorvaneAdEvent(AdInteraction::FAILED, isXPromoAd, 0);
  if (isXPromoAd && IsXPromoSimulationMode()) return;
  CallRewardCallback(code == ERROR_CODE_NO_INTERNET ? VideoResult::FailedNoInternet : VideoResult::Failed);
  AdEvents::SendAdFailedShowEvent();
}

void AdSystemRewardVideos::CallRewardCallback(VideoResult result) {
  if (!m_requestPending) return;
  SetIsAdShowing(false);
  std::function<void(VideoResult)> callback = std::move(m_adCallback);
  m_adCallback = nullptr;
  m_requestPending = false;
  Answer(callback, result);
}

void AdSystemRewardVideos::Answer(const std::function<void(VideoResult)>& callback, VideoResult result) {
  if (!callback) return;
  try {
    callback(result);
  } catch (const std::exception& error) {
    Engine::Log::Error(std::string("Reward Videos: the game's callback threw: ") + error.what());
  } catch (...) {
    Engine::Log::Error("Reward Videos: the game's callback threw");
  }
}

std::optional<std::vector<std::string>> AdSystemRewardVideos::GetWaterfallFromAdsPlacementProvider(
    const ZQGameSettings::GameSettings::AdPlacementProviderWaterfall& waterfall) {
  return waterfall.reward;
}

void AdSystemRewardVideos::DealProviderAd() { DealAll<&AdsProviderBase::DealRewards>(m_providersWaterfall.get()); }

std::shared_ptr<AdSystemBase::AdSchema> AdSystemRewardVideos::GetNewAdSchema(bool isXPromoAd) {
  return std::make_shared<ZQAnalytics::Analytics::AdRewardSchema>(GetMediatorName(isXPromoAd), m_currentAdLocation);
}

void AdSystemRewardVideos::SetAdUniqueIDToSchema(bool isXPromoAd, AdSchema& schema) {
  if (isXPromoAd) {
    if (m_xPromoManager) schema.SetAdUniqueID(m_xPromoManager->GetDisplayingRewardAdId());
    return;
  }
  if (!m_currentProviderInUse) return;
  if (auto record = m_currentProviderInUse->GetCoreRewardImpressionData()) schema.SetAdUniqueID(record->AdUnitIdentifier);
}

// Banners.

void AdSystemBanners::Initialise(const Providers& providers, ZQXPromo::XPromoManager* xPromoManager, IDelegate* del) {
  AdSystemBase::Initialise(providers, xPromoManager);
  m_delegate = del;
}

void AdSystemBanners::SetBannerSize(int size) {
  if (!m_providersWaterfall) return;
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

void AdSystemBanners::DealProviderAd() { DealAll<&AdsProviderBase::DealBanners>(m_providersWaterfall.get()); }

std::shared_ptr<AdSystemBase::AdSchema> AdSystemBanners::GetNewAdSchema(bool isXPromoAd) {
  return std::make_shared<ZQAnalytics::Analytics::AdBannerSchema>(GetMediatorName(isXPromoAd));
}

// Natives.

void AdSystemNative::Initialise(const Providers& providers, ZQXPromo::XPromoManager* xPromoManager, IDelegate* del) {
  AdSystemBase::Initialise(providers, xPromoManager);
  m_delegate = del;
}

std::optional<std::vector<std::string>> AdSystemNative::GetWaterfallFromAdsPlacementProvider(
    const ZQGameSettings::GameSettings::AdPlacementProviderWaterfall& waterfall) {
  return waterfall.native;
}

void AdSystemNative::DealProviderAd() { DealAll<&AdsProviderBase::DealNatives>(m_providersWaterfall.get()); }

std::shared_ptr<AdSystemBase::AdSchema> AdSystemNative::GetNewAdSchema(bool isXPromoAd) {
  return std::make_shared<ZQAnalytics::Analytics::AdNativeSchema>(GetMediatorName(isXPromoAd));
}

}  // namespace ZQAds::Ads
