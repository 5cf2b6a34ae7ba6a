/*
 * Lets a test play the ad network behind code that drives AdsProviderBase. The public fields are
 * the script and `calls` is the log: actions append to it, while readiness queries and record
 * getters only return their field and leave no entry. The outcome fields are read at the moment of
 * a show, so a test can change them between two shows. Competitor data handed in is kept per
 * format for the test to look at.
 */
#pragma once
// A scripted ad provider: a name, per-format readiness and impression records, show outcomes that
// raise the provider events, and every call recorded as "Name(arg, ...)". Readiness is false until a
// test sets it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsProviderBase.h"

namespace ZQAds::Testing {

class FakeAdsProvider : public Ads::AdsProviderBase {
 public:
  // Shared by both formats, but Rewarded and Skipped differ only for rewarded videos; an
  // interstitial treats them like Opens.
  enum class ShowOutcome { None, Opens, Fails, Rewarded, Skipped };

  // The name also goes into the impression records and the consent error, so give each provider
  // its own when a test uses several.
  explicit FakeAdsProvider(std::string name) : m_name(std::move(name)) {}

  // A factory for AddProjectProvider that hands out this very instance.
  static Factory FactoryFor(const std::shared_ptr<FakeAdsProvider>& provider) {
    // The lambda holds a shared_ptr, so the provider lives at least as long as the factory. Every
    // call returns the same object, which lets the test go on scripting and reading it through its
    // own pointer.
    return [provider] { return provider; };
  }

  bool interstitialReady = false;
  bool rewardedReady = false;
  // Answers both IsNativeReady and IsNativeAdAvailable.
  bool nativeReady = false;
  bool throwOnConsent = false;
  // With None a show is only logged and never answers, so a test that waits for a result must
  // choose another outcome first.
  ShowOutcome interstitialOutcome = ShowOutcome::None;
  ShowOutcome rewardedOutcome = ShowOutcome::None;
  // An empty optional stands for no loaded ad. The interstitial and reward records also supply the
  // ad unit id of the started event; the other two are only returned by their getters.
  std::optional<Ads::CoreMediatorImpressionData> interstitialRecord, rewardRecord, bannerRecord, nativeRecord;
  // Each holds the data of the latest Set call for its format, and stays empty if there was none.
  std::optional<Ads::CoreCompetitorImpressionData> interstitialCompetitor, rewardCompetitor, bannerCompetitor,
      nativeCompetitor;
  // One list for all methods, so the order between different calls can be checked too. Nothing
  // here empties it; a test that looks at one phase clears it itself.
  std::vector<std::string> calls;

  // The calls whose text starts with `prefix`.
  int Count(const std::string& prefix) const;

  void Init(Engine::GameObject* parentObject) override;
  void OnEnable() override { calls.push_back("OnEnable()"); }
  void OnDisable() override { calls.push_back("OnDisable()"); }
  // Not logged, so code that polls readiness does not fill `calls`.
  bool IsInterstitialReady() override { return interstitialReady; }
  bool IsNativeReady() override { return nativeReady; }
  void DealInterstial() override;
  void DealRewards() override;
  void DealBanners() override;
  void DealNatives() override;
  void ShowInterstitial(const std::string& location, ShowCalledCallback adShowCalledCallback) override;
  // The location is ignored: one flag answers for all of them.
  bool IsRewardedVideoAvailable(const std::string&) override { return rewardedReady; }
  void ShowRewardedVideo(const std::string& location, ShowCalledCallback adShowCalledCallback) override;
  void OnApplicationPause(bool isPaused) override;
  void Update(float time) override;
  void SetBannerPosition(Ads::BannerPosition pos) override;
  void SetBannerSize(Ads::BannerSize size) override;
  void SetBannerBackgroundColor(Engine::Color color) override;
  void SetConsent(bool consented) override;
  bool IsNativeAdAvailable(const std::string&) override { return nativeReady; }
  void SetBannersVisible(bool visible) override;
  void LoadBanner() override { calls.push_back("LoadBanner()"); }
  void DestroyBanner() override { calls.push_back("DestroyBanner()"); }
  void LoadNativeAd() override { calls.push_back("LoadNativeAd()"); }
  void DestroyNative() override { calls.push_back("DestroyNative()"); }
  std::string GetProviderName() override { return m_name; }
  void ClearInterstitial() override { calls.push_back("ClearInterstitial()"); }
  // Returned by value, so a copy taken earlier does not change when the test sets a new record.
  std::optional<Ads::CoreMediatorImpressionData> GetCoreInterstitialImpressionData() override {
    return interstitialRecord;
  }
  std::optional<Ads::CoreMediatorImpressionData> GetCoreRewardImpressionData() override { return rewardRecord; }
  std::optional<Ads::CoreMediatorImpressionData> GetCoreBannerImpressionData() override { return bannerRecord; }
  std::optional<Ads::CoreMediatorImpressionData> GetCoreNativeImpressionData() override { return nativeRecord; }
  void SetCompetitorDataInterstitial(Ads::CoreCompetitorImpressionData data) override {
    interstitialCompetitor = std::move(data);
  }
  void SetCompetitorDataRewarded(Ads::CoreCompetitorImpressionData data) override {
    rewardCompetitor = std::move(data);
  }
  void SetCompetitorDataBanner(Ads::CoreCompetitorImpressionData data) override { bannerCompetitor = std::move(data); }
  void SetCompetitorDataNative(Ads::CoreCompetitorImpressionData data) override { nativeCompetitor = std::move(data); }

  // A record of a loaded ad with this provider's name as mediator.
  Ads::CoreMediatorImpressionData Record(std::optional<double> revenue, std::string json = "{}") const;

 private:
  std::string m_name;
};

}  // namespace ZQAds::Testing
