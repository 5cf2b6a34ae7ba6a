#include "ads/AdsManager.h"

namespace ZQAds::Ads {

void AdsManager::Initialise(AdSystemRewardVideos::IDelegate* rvDel, AdSystemInterstitials::IDelegate* intDel,
                            AdSystemBanners::IDelegate* bannerDel, AdSystemNative::IDelegate* nativeDel,
                            ZQCore::Services::IXPromoManager* xPromoManager) {
  m_rewardVideoDelegate = rvDel;
  m_interstitialDelegate = intDel;
  m_bannerDelegate = bannerDel;
  m_nativeDelegate = nativeDel;
  m_xPromoManager = xPromoManager;
}

void AdsManager::TryToShowInterstitial(const std::string&, std::function<void()> onFinished, bool) {
  if (onFinished) onFinished();
}

void AdsManager::ShowRewardAdAd(const std::string&, std::function<void(VideoResult)> onFinished) {
  if (onFinished) onFinished(VideoResult::Failed);
}

}  // namespace ZQAds::Ads
