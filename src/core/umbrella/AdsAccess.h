#pragma once
// The facade's ads entry. The ads manager lives on its own scene object: every operation but
// IsAdShowing first checks that it still exists, and without it does nothing and calls no callback.
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "core/json/Value.h"
#include "core/services/IAdsManager.h"
#include "engine/Ref.h"

namespace ZQCore {

class AdsAccess {
 public:
  bool CanShowInterstitialAd(const std::string& location);
  void ShowInterstitialAd(const std::string& location, std::function<void()> interstitialFinished);
  void ShowRewardAd(const std::string& location,
                    std::function<void(ZQAds::Ads::VideoResult)> rewardAdFinished);
  void SetBannerAdsEnabled(bool enabled);
  void SetBannerSizeToRegular();
  void SetBannerSizeToRectangular();
  void SetBannerBackgroundColor(Engine::Color color);
  template <class T>
  void ShowNativeAd(const std::string& location, T* nativeObject, std::function<void()> onAdShowCompleted) {
    static_assert(std::is_base_of_v<Engine::Object, T>, "a native ad shows in a scene object or component");
    if (Services::IAdsManager* manager = m_adsManager.Get()) {
      manager->ShowNativeAd(location, nativeObject, std::move(onAdShowCompleted));
    }
  }
  // Needs no manager.
  static bool IsAdShowing();
  // Provider name to its status, for the providers that report one; none when none does. Without the
  // ads manager, an empty table.
  std::optional<Json::Table> GetProvidersWaterfallStatus();

 private:
  friend class Umbrella;

  Engine::Ref<Services::IAdsManager> m_adsManager;
};

}  // namespace ZQCore
