#include "ads/AdBreakPopup.h"

#include <utility>

namespace ZQAds::UI {

void AdBreakPopup::Initialize(std::function<void()> interstitialAdShowHandler, std::function<void()> rewardAdCallback) {
  m_interstitialAdShowHandler = std::move(interstitialAdShowHandler);
  m_rewardAdCallback = std::move(rewardAdCallback);
}

}  // namespace ZQAds::UI
