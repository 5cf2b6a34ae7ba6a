// The four systems' format-specific parts.
#include <utility>

#include "ads/AdSystemBanners.h"
#include "ads/AdSystemInterstitials.h"
#include "ads/AdSystemNative.h"
#include "ads/AdSystemRewardVideos.h"
#include "analytics/AdSchemas.h"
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

// Interstitials.

void AdSystemInterstitials::Initialise(const Providers& providers, ZQXPromo::XPromoManager* xPromoManager,
                                       IDelegate* del) {
  AdSystemBase::Initialise(providers, xPromoManager);
  m_delegate = del;
}

bool AdSystemInterstitials::CanShowInterstitial(const std::string&, bool) { return false; }

void AdSystemInterstitials::TryToShowInterstitial(const std::string&, std::function<void()> onFinish, bool) {
  if (onFinish) onFinish();
}

std::optional<std::vector<std::string>> AdSystemInterstitials::GetWaterfallFromAdsPlacementProvider(
    const ZQGameSettings::GameSettings::AdPlacementProviderWaterfall& waterfall) {
  return waterfall.interstitial;
}

void AdSystemInterstitials::DealProviderAd() { DealAll<&AdsProviderBase::DealInterstial>(m_providersWaterfall.get()); }

std::shared_ptr<AdSystemBase::AdSchema> AdSystemInterstitials::GetNewAdSchema(bool isXPromoAd) {
  return std::make_shared<ZQAnalytics::Analytics::AdInterstitialSchema>(GetMediatorName(isXPromoAd),
                                                                       m_currentAdLocation);
}

void AdSystemInterstitials::SetAdUniqueIDToSchema(bool isXPromoAd, AdSchema& schema) {
  if (isXPromoAd) {
    if (m_xPromoManager) schema.SetAdUniqueID(m_xPromoManager->GetDisplayingInterstitialAdId());
    return;
  }
  if (!m_currentProviderInUse) return;
  if (auto record = m_currentProviderInUse->GetCoreInterstitialImpressionData()) {
    schema.SetAdUniqueID(record->AdUnitIdentifier);
  }
}

// Reward videos.

void AdSystemRewardVideos::Initialise(const Providers& providers, ZQXPromo::XPromoManager* xPromoManager,
                                      IDelegate* del) {
  AdSystemBase::Initialise(providers, xPromoManager);
  m_delegate = del;
}

void AdSystemRewardVideos::ShowRewardAd(const std::string&, std::function<void(VideoResult)> onFinish) {
  if (onFinish) onFinish(VideoResult::Failed);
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
