#pragma once
// The ads scene interface, handed to the ads manager in all four delegate roles. Each template is a
// path; an empty one switches its feature off.
#include <string>

#include "ads/AdSystemBanners.h"
#include "ads/AdSystemInterstitials.h"
#include "ads/AdSystemNative.h"
#include "ads/AdSystemRewardVideos.h"
#include "engine/GameObject.h"

namespace ZQAds::Interface {

class AdsInterface : public Engine::Component,
                     public Ads::AdSystemRewardVideos::IDelegate,
                     public Ads::AdSystemInterstitials::IDelegate,
                     public Ads::AdSystemBanners::IDelegate,
                     public Ads::AdSystemNative::IDelegate {
 public:
  std::string m_prefabRewardAdBlocker;
  std::string m_prefabInterstitialClear;
  std::string m_prefabBannerBackground;
  std::string m_prefabAdBreakPopup;
  std::string m_nativeViewObject;

  std::string GetRewardAdBlocker() override { return m_prefabRewardAdBlocker; }
  std::string GetInterstitialClearPrefab() override { return m_prefabInterstitialClear; }
  std::string GetAdBreakPopup() override { return m_prefabAdBreakPopup; }
  std::string GetBannerBackgroundPrefab() override { return m_prefabBannerBackground; }
  std::string GetNativeView() override { return m_nativeViewObject; }
};

}  // namespace ZQAds::Interface
