#pragma once
// The reward-video system. Its delegate (the ads scene interface) supplies its templates as paths;
// an empty path switches the matching feature off. A request tries cross-promotion when its creative
// beats the mediation bid, then the winning mediation provider, then cross-promotion as a no-fill
// fallback, and ends in one result: Finished when rewarded, Skipped, FailedNoInternet (error 520) or
// Failed. With the reward-ad blocker enabled a blocker covers the screen while the video is obtained
// and drives the retries and the final result; without it a request that nothing could show answers
// Failed at once and leaves the showing flag alone. A request while one is pending is answered
// Failed at once and the pending one stays.
#include <functional>
#include <string>

#include "ads/AdSystemBase.h"
#include "ads/RewardAdBlocker.h"
#include "ads/VideoResult.h"
#include "engine/Ref.h"

namespace ZQAds::Ads {

class AdSystemRewardVideos : public AdSystemBase, public UI::RewardAdBlocker::IDelegate {
 public:
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual std::string GetRewardAdBlocker() = 0;
  };

  static constexpr const char* AD_UNIT_TYPE_REWARD = "reward";
  static constexpr int ERROR_CODE_NO_INTERNET = 520;

  AdSystemRewardVideos() : AdSystemBase("Reward Videos") {}
  ~AdSystemRewardVideos() override;

  using AdSystemBase::Initialise;
  void Initialise(const Providers& providers, ZQXPromo::XPromoManager* xPromoManager, IDelegate* del);

  void ShowRewardAd(const std::string& location, std::function<void(VideoResult)> onFinish);

  std::optional<std::vector<std::string>> GetWaterfallFromAdsPlacementProvider(
      const ZQGameSettings::GameSettings::AdPlacementProviderWaterfall& waterfall) override;
  void DealProviderAd() override;
  std::shared_ptr<AdSchema> GetNewAdSchema(bool isXPromoAd) override;
  void SetAdUniqueIDToSchema(bool isXPromoAd, AdSchema& schema) override;

  // The blocker's delegate.
  void RetryRewardVideo() override;
  void KillRewardAdBlocker() override;
  void RewardAdBlockerGone() override;

  bool requestPending() const { return m_requestPending; }
  UI::RewardAdBlocker* rewardAdBlocker() const { return m_rewardAdBlocker.Get(); }

 protected:
  std::unique_ptr<AdsProviderWaterfallBase> MakeWaterfall() const override {
    return std::make_unique<AdsProviderRewardedWaterfall>();
  }

 private:
  void ShowRewardAdBlocker();
  bool TryShowXPromoAd(bool noFill, std::string& xPromoCause);
  bool TryShowProviderAd(const std::string& location, std::string& mediationCause);
  void AdRewardedEvent(bool isXPromoAd);
  void AdSkippedEvent(bool isXPromoAd);
  void AdShowFailedEvent(int code, bool isXPromoAd);
  void AdLoadedEvent();
  void AdStartedEvent(bool isXPromoAd);
  void RemoveRewardAdBlocker();
  // Delivers the pending request's result: the blocker removed, the flag cleared, then its
  // callback. Nothing without one.
  void CallRewardCallback(VideoResult result);
  static void Answer(const std::function<void(VideoResult)>& callback, VideoResult result);
  static void SendShownEvents(const std::string& location);

  IDelegate* m_delegate = nullptr;
  std::function<void(VideoResult)> m_adCallback;
  Engine::Ref<UI::RewardAdBlocker> m_rewardAdBlocker;
  bool m_requestPending = false;
  bool m_subscribed = false;
};

}  // namespace ZQAds::Ads
