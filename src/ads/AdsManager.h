#pragma once
// The ads manager, a component on the persistent scene object "AdsManager". There are no ad systems
// or providers yet, so no ad ever shows: an interstitial request ends at once in its callback, and a
// rewarded video in its callback with Failed.
#include <functional>
#include <string>
#include <vector>

#include "core/services/IAdsManager.h"

namespace ZQAds::Ads {

class AdsManager : public ZQCore::Services::IAdsManager {
 public:
  using VideoResult = ZQAds::Ads::VideoResult;

  void Initialise(AdSystemRewardVideos::IDelegate* rvDel, AdSystemInterstitials::IDelegate* intDel,
                  AdSystemBanners::IDelegate* bannerDel, AdSystemNative::IDelegate* nativeDel,
                  ZQCore::Services::IXPromoManager* xPromoManager) override;
  void CoreInitialisationCompleted() override {}
  void DoOnApplicationPause(bool /*isPaused*/) override {}

  bool CanShowInterstitial(const std::string& /*location*/, bool /*skipCoolDown*/) override { return false; }
  void TryToShowInterstitial(const std::string& location, std::function<void()> onFinished,
                             bool skipCoolDown) override;
  void ShowRewardAdAd(const std::string& location, std::function<void(VideoResult)> onFinished) override;
  void EnableBannerAds(bool /*enabled*/) override {}
  void SetBannerSizeToRegular() override {}
  void SetBannerSizeToRectangular() override {}
  void SetBannerBackgroundColor(Engine::Color /*color*/) override {}
  void ShowNativeAd(const std::string& /*location*/, Engine::Object* /*nativeObject*/,
                    std::function<void()> /*onAdShowCompleted*/) override {}
  std::vector<ZQCore::Services::IAdsProvider*> GetProvidersInProject() override { return {}; }

 private:
  AdSystemRewardVideos::IDelegate* m_rewardVideoDelegate = nullptr;
  AdSystemInterstitials::IDelegate* m_interstitialDelegate = nullptr;
  AdSystemBanners::IDelegate* m_bannerDelegate = nullptr;
  AdSystemNative::IDelegate* m_nativeDelegate = nullptr;
  ZQCore::Services::IXPromoManager* m_xPromoManager = nullptr;
};

}  // namespace ZQAds::Ads
