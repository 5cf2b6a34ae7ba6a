#pragma once
// What start-up and the facade call on the ads manager, a component on its own persistent scene
// object (so the facade can test that it still exists).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdSystemBanners.h"
#include "ads/AdSystemInterstitials.h"
#include "ads/AdSystemNative.h"
#include "ads/AdSystemRewardVideos.h"
#include "ads/VideoResult.h"
#include "core/json/Value.h"
#include "core/services/IAdsProvider.h"
#include "core/services/Creators.h"
#include "engine/Color.h"
#include "engine/GameObject.h"

namespace ZQCore::Services {

class IXPromoManager;

class IAdsManager : public Engine::Component {
 public:
  virtual void Initialise(ZQAds::Ads::AdSystemRewardVideos::IDelegate* rvDel,
                          ZQAds::Ads::AdSystemInterstitials::IDelegate* intDel,
                          ZQAds::Ads::AdSystemBanners::IDelegate* bannerDel,
                          ZQAds::Ads::AdSystemNative::IDelegate* nativeDel,
                          IXPromoManager* xPromoManager) = 0;
  virtual void CoreInitialisationCompleted() = 0;
  virtual void DoOnApplicationPause(bool isPaused) = 0;

  virtual bool CanShowInterstitial(const std::string& location, bool skipCoolDown) = 0;
  virtual void TryToShowInterstitial(const std::string& location, std::function<void()> onFinished,
                                     bool skipCoolDown) = 0;
  virtual void ShowRewardAdAd(const std::string& location,
                              std::function<void(ZQAds::Ads::VideoResult)> onFinished) = 0;
  virtual void EnableBannerAds(bool enabled) = 0;
  virtual void SetBannerSizeToRegular() = 0;
  virtual void SetBannerSizeToRectangular() = 0;
  virtual void SetBannerBackgroundColor(Engine::Color color) = 0;
  // The native view is any scene object or component the native system can show its ad in.
  virtual void ShowNativeAd(const std::string& location, Engine::Object* nativeObject,
                            std::function<void()> onAdShowCompleted) = 0;
  // The providers in use, in order.
  virtual std::vector<IAdsProvider*> GetProvidersInProject() = 0;
};

// The ads manager is a component: its creator adds it to the scene object start-up made for it.
template <>
struct CreatorSignature<IAdsManager> {
  using type = IAdsManager*(Engine::GameObject& host);
};

}  // namespace ZQCore::Services
