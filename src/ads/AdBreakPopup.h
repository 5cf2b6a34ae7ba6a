#pragma once
// The popup shown before an interstitial at locations that enable it: it announces the ad break and
// hands control back through one of the two callbacks the interstitial system gives it, the handler
// that shows the interstitial or the callback that ends the request without one. Main thread.
#include <functional>

#include "core/ui/PopUpBase.h"

namespace ZQAds::UI {

class AdBreakPopup : public ZQCore::PopUpBase {
 public:
  static constexpr const char* AD_BREAK_RV_LOCATION = "ad_break_popup";
  static constexpr const char* REWARD_EARNED_CONTEXT = "ad_break_popup";

  void Initialize(std::function<void()> interstitialAdShowHandler, std::function<void()> rewardAdCallback);

  const std::function<void()>& interstitialAdShowHandler() const { return m_interstitialAdShowHandler; }
  const std::function<void()>& rewardAdCallback() const { return m_rewardAdCallback; }

 protected:
  std::function<void()> m_interstitialAdShowHandler;
  std::function<void()> m_rewardAdCallback;
};

}  // namespace ZQAds::UI
