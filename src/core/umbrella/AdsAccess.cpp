#include "core/umbrella/AdsAccess.h"

#include <utility>

#include "ads/AdSystemBase.h"

namespace ZQCore {

bool AdsAccess::CanShowInterstitialAd(const std::string& location) {
  Services::IAdsManager* manager = m_adsManager.Get();
  return manager && manager->CanShowInterstitial(location, false);
}

void AdsAccess::ShowInterstitialAd(const std::string& location, std::function<void()> interstitialFinished) {
  if (Services::IAdsManager* manager = m_adsManager.Get()) {
    manager->TryToShowInterstitial(location, std::move(interstitialFinished), false);
  }
}

void AdsAccess::ShowRewardAd(const std::string& location,
                             std::function<void(ZQAds::Ads::VideoResult)> rewardAdFinished) {
  if (Services::IAdsManager* manager = m_adsManager.Get()) {
    manager->ShowRewardAdAd(location, std::move(rewardAdFinished));
  }
}

void AdsAccess::SetBannerAdsEnabled(bool enabled) {
  if (Services::IAdsManager* manager = m_adsManager.Get()) manager->EnableBannerAds(enabled);
}

void AdsAccess::SetBannerSizeToRegular() {
  if (Services::IAdsManager* manager = m_adsManager.Get()) manager->SetBannerSizeToRegular();
}

void AdsAccess::SetBannerSizeToRectangular() {
  if (Services::IAdsManager* manager = m_adsManager.Get()) manager->SetBannerSizeToRectangular();
}

void AdsAccess::SetBannerBackgroundColor(Engine::Color color) {
  if (Services::IAdsManager* manager = m_adsManager.Get()) manager->SetBannerBackgroundColor(color);
}

bool AdsAccess::IsAdShowing() { return ZQAds::Ads::AdSystemBase::IsAdShowing(); }

std::optional<Json::Table> AdsAccess::GetProvidersWaterfallStatus() {
  Services::IAdsManager* manager = m_adsManager.Get();
  if (!manager) return Json::Table{};
  std::optional<Json::Table> status;
  for (Services::IAdsProvider* provider : manager->GetProvidersInProject()) {
    std::optional<Json::Table> data = provider->GetWaterfallStatusData();
    if (!data) continue;
    if (!status) status.emplace();
    status->Set(provider->GetProviderName(), std::move(*data));
  }
  return status;
}

}  // namespace ZQCore
