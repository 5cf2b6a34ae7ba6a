#pragma once
// One format's ordered providers. Before each decision a system asks for the winner: the provider
// whose loaded ad carries the highest bid. The winner is handed a record of the rest of the auction,
// which it attaches to the impression it reports. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsProviderBase.h"

namespace ZQAds::Ads {

class AdsProviderWaterfallBase {
 public:
  using Provider = std::shared_ptr<AdsProviderBase>;

  static constexpr int64_t JSON_MAX_CHARACTER_COUNT = 4000;

  virtual ~AdsProviderWaterfallBase() = default;

  virtual void SetCompetitorData(CoreCompetitorImpressionData competitorData, AdsProviderBase& selectedProvider) = 0;
  // None for a null provider.
  virtual std::optional<CoreMediatorImpressionData> GetCoreImpressionData(AdsProviderBase* provider) = 0;
  virtual std::string GetWaterfallTypeNameForDebugLogs() const = 0;

  // Skips a null provider and one whose name is already listed.
  void AddProviderToTheWaterfall(const Provider& provider);
  bool IsProviderInTheWaterfall(const std::string& providerName) const;
  const std::vector<Provider>& GetListOfProviders() const { return m_listOfProviders; }

  // The selection; it refreshes the winner's competitor record on every call.
  Provider GetWinningProviderToUse();
  Provider GetCurrentProviderInUse() { return GetWinningProviderToUse(); }

  static CoreCompetitorImpressionData GetCompetitorData(std::optional<double> competitorBestBid,
                                                        std::string competitorName,
                                                        std::optional<std::string> allCompetitorsAuctionResultJson);
  // Every provider's record JSON keyed by mediator name, none when no record has any.
  std::optional<std::string> GetAllCompetitorsJson();
  // The settings' limit when present and non-zero, else JSON_MAX_CHARACTER_COUNT.
  static int64_t GetMediatorJsonMaxCount();
  // Turns representations stored as JSON strings into nested objects; text that does not decode is
  // embedded piecewise or passed on unchanged.
  static std::string BeautifyJsonSubstring(const std::string& str);

 private:
  std::optional<double> RevenueOf(const Provider& provider);

  std::vector<Provider> m_listOfProviders;
};

class AdsProviderInterstitialWaterfall : public AdsProviderWaterfallBase {
 public:
  void SetCompetitorData(CoreCompetitorImpressionData data, AdsProviderBase& provider) override {
    provider.SetCompetitorDataInterstitial(std::move(data));
  }
  std::optional<CoreMediatorImpressionData> GetCoreImpressionData(AdsProviderBase* provider) override {
    return provider ? provider->GetCoreInterstitialImpressionData() : std::nullopt;
  }
  std::string GetWaterfallTypeNameForDebugLogs() const override { return "Interstitial"; }
};

class AdsProviderRewardedWaterfall : public AdsProviderWaterfallBase {
 public:
  void SetCompetitorData(CoreCompetitorImpressionData data, AdsProviderBase& provider) override {
    provider.SetCompetitorDataRewarded(std::move(data));
  }
  std::optional<CoreMediatorImpressionData> GetCoreImpressionData(AdsProviderBase* provider) override {
    return provider ? provider->GetCoreRewardImpressionData() : std::nullopt;
  }
  std::string GetWaterfallTypeNameForDebugLogs() const override { return "Reward"; }
};

class AdsProviderBannersWaterfall : public AdsProviderWaterfallBase {
 public:
  void SetCompetitorData(CoreCompetitorImpressionData data, AdsProviderBase& provider) override {
    provider.SetCompetitorDataBanner(std::move(data));
  }
  std::optional<CoreMediatorImpressionData> GetCoreImpressionData(AdsProviderBase* provider) override {
    return provider ? provider->GetCoreBannerImpressionData() : std::nullopt;
  }
  std::string GetWaterfallTypeNameForDebugLogs() const override { return "Banner"; }
};

class AdsProviderNativeWaterfall : public AdsProviderWaterfallBase {
 public:
  void SetCompetitorData(CoreCompetitorImpressionData data, AdsProviderBase& provider) override {
    provider.SetCompetitorDataNative(std::move(data));
  }
  std::optional<CoreMediatorImpressionData> GetCoreImpressionData(AdsProviderBase* provider) override {
    return provider ? provider->GetCoreNativeImpressionData() : std::nullopt;
  }
  std::string GetWaterfallTypeNameForDebugLogs() const override { return "Native"; }
};

}  // namespace ZQAds::Ads
