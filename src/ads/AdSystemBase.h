#pragma once
// Base of the four ad systems: the state they share (above all the one global flag that a
// full-screen ad is on screen), their provider waterfall, and the per-format ad analytics event.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsProviderBase.h"
#include "ads/AdsProviderWaterfallBase.h"

namespace ZQAnalytics::Analytics {
class AdSchema;
}
namespace ZQGameSettings::GameSettings {
class AdPlacementProviderWaterfall;
}
namespace ZQXPromo {
class XPromoManager;
}

namespace ZQAds::Ads {

// Tells every provider of a waterfall to drop its ad of one format.
template <void (AdsProviderBase::*Deal)()>
void DealAllProviders(AdsProviderWaterfallBase* waterfall) {
  if (!waterfall) return;
  for (const auto& provider : waterfall->GetListOfProviders()) ((*provider).*Deal)();
}

class AdSystemBase {
 public:
  using Providers = std::vector<std::shared_ptr<AdsProviderBase>>;
  using AdSchema = ZQAnalytics::Analytics::AdSchema;

  static constexpr const char* QUORVO_XPROMO_ANALYTICS_NAME = "Quorvo";

  enum class AdInteraction : int32_t { SHOWN = 0, CLICKED = 1, REWARDED = 2, SKIPPED = 3, CLOSED = 4, FAILED = 5 };

  virtual ~AdSystemBase() = default;

  static bool IsAdShowing() { return s_isAdShowing; }
  static void SetIsAdShowing(bool showing);

  const std::string& SystemName() const { return m_systemName; }
  bool AdsEnabled() const { return m_adsEnabled; }
  // None until the first providers are handed over.
  AdsProviderWaterfallBase* ProvidersWaterfall() const { return m_providersWaterfall.get(); }

  // Creates the waterfall on first use, adds each provider in order, then deals the format.
  virtual void InitialiseProviders(const Providers& providers);
  virtual void Initialise(const Providers& providers, ZQXPromo::XPromoManager* xPromoManager);
  virtual void CoreInitialisationCompleted() {}
  virtual void ProductsStateUpdated() {}
  virtual void SetAdsEnabled(bool enabled) { m_adsEnabled = enabled; }
  virtual std::optional<std::vector<std::string>> GetWaterfallFromAdsPlacementProvider(
      const ZQGameSettings::GameSettings::AdPlacementProviderWaterfall& waterfall) = 0;
  virtual void DealProviderAd() = 0;
  virtual std::shared_ptr<AdSchema> GetNewAdSchema(bool isXPromoAd) = 0;
  virtual void SetAdUniqueIDToSchema(bool /*isXPromoAd*/, AdSchema& /*schema*/) {}

  // None without the settings' provider waterfall record.
  std::optional<std::vector<std::string>> GetProvidersWaterfall();
  std::string GetMediatorName(bool isXPromoAd) const;
  void SendCorvaneAdEvent(AdInteraction interaction, bool isXPromoAd, int waterfallChosen);
  // The MD5 of prefix + epoch ms + a non-negative 32-bit number, as 32 upper-case hex digits. The
  // number comes from the identifier source, so ids asked for within one millisecond differ.
  static std::string GenerateUniqueAdId(const std::optional<std::string>& prefix);
  static std::string GenerateUniqueAdId(const std::optional<std::string>& prefix, int64_t epochMilliseconds,
                                        int32_t number);
  bool IsXPromoSimulationMode() const;
  void OnAdStarted();
  void OnAdFinished() {}

  // Test access to the request state the systems grow into.
  void SetCurrentAdLocation(std::string location) { m_currentAdLocation = std::move(location); }
  void SetCurrentProviderInUse(std::shared_ptr<AdsProviderBase> provider) {
    m_currentProviderInUse = std::move(provider);
  }

 protected:
  explicit AdSystemBase(std::string systemName) : m_systemName(std::move(systemName)) {}

  virtual std::unique_ptr<AdsProviderWaterfallBase> MakeWaterfall() const = 0;

  // The cross-promotion manager is on, supported here and has an ad ready by `available`; otherwise
  // false, with the cause the no-fill event reports.
  bool XPromoCanServe(bool (ZQXPromo::XPromoManager::*available)() const, std::string& xPromoCause) const;

  bool m_adsEnabled = true;
  std::string m_currentAdLocation;
  std::shared_ptr<AdsProviderBase> m_currentProviderInUse;
  std::unique_ptr<AdsProviderWaterfallBase> m_providersWaterfall;
  ZQXPromo::XPromoManager* m_xPromoManager = nullptr;

 private:
  static inline bool s_isAdShowing = false;
  std::string m_systemName;
};

}  // namespace ZQAds::Ads
