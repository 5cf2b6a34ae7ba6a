#pragma once
// The interstitial gates. Before an interstitial is asked for, the gate in use says whether one may
// show at the location now, and gives an upper-case cause when not (it goes only to the no-fill
// event). The fixed gate applies a start delay, quiet times after reward videos, after any
// interstitial (longer without tracking consent) and per location, and one before cross-promotion
// no-fill ads. The adaptive gate compares the player ad score with a per-location threshold that rises
// with the number of locations reached in this run, and keeps the paid interstitial totals. The manager
// picks one from the settings at construction and again at the first settings update, and disposes of
// the other then. Settings are read on every check. Main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace ZQAds::Ads {

class CoreMediatorImpressionData;

struct CoolDownCheck {
  bool passed = false;
  bool canShowAdBreakPopup = false;
  std::string rejectionCause;  // empty when none
};

class IAdsCoolDownSystem {
 public:
  virtual ~IAdsCoolDownSystem() = default;
  virtual CoolDownCheck CheckIntLocationAndCoolDown(const std::string& location, bool isConsecutiveAd,
                                                    double impressionRevenue, bool isProviderNoFill,
                                                    bool skipCooldown) = 0;
  virtual void Dispose() = 0;
};

class FixedAdsCoolDownSystem final : public IAdsCoolDownSystem {
 public:
  FixedAdsCoolDownSystem();
  ~FixedAdsCoolDownSystem() override;

  CoolDownCheck CheckIntLocationAndCoolDown(const std::string& location, bool isConsecutiveAd,
                                            double impressionRevenue, bool isProviderNoFill,
                                            bool skipCooldown) override;
  void Dispose() override;

  // Ms of quiet after any interstitial, lengthened when consent was answered and refused.
  static int64_t GetInterstitialGlobalCoolDown();
  // The cross-promotion no-fill quiet time; 0 in the settings means the global one.
  static int64_t GetXPromoNoFillCooldown();
  // The start delay, reward and global tests; the cause of the first that fails.
  CoolDownCheck IsIntCoolDownOver(bool isConsecutiveAd) const;
  void UpdateLastInterstialAdTime(const std::string& location);

 private:
  int64_t m_timeSinceLastRewardAd = 0;
  int64_t m_timeSinceLastInterstitial = 0;
  std::map<std::string, int64_t> m_timeSinceLastInterstitialAtLocation;
  bool m_subscribed = false;
};

class MetricAdaptiveAdsCoolDownSystem final : public IAdsCoolDownSystem {
 public:
  MetricAdaptiveAdsCoolDownSystem();
  ~MetricAdaptiveAdsCoolDownSystem() override;

  CoolDownCheck CheckIntLocationAndCoolDown(const std::string& location, bool isConsecutiveAd,
                                            double impressionRevenue, bool isProviderNoFill,
                                            bool skipCooldown) override;
  void Dispose() override;

  // Counts a paid interstitial impression and its revenue in the saved totals.
  static void SetIntImpressionsDataToBucket(const CoreMediatorImpressionData& data);
  int numIntLocationsReached() const { return m_numIntLocationsReached; }

 private:
  int m_numIntLocationsReached = 0;
  bool m_subscribed = false;
};

class AdsCoolDownManager {
 public:
  AdsCoolDownManager();
  ~AdsCoolDownManager();
  AdsCoolDownManager(const AdsCoolDownManager&) = delete;
  AdsCoolDownManager& operator=(const AdsCoolDownManager&) = delete;

  CoolDownCheck CanShowInterstitialAtLocation(const std::string& location, bool isConsecutiveAd,
                                              double impressionRevenue, bool isProviderNoFill, bool skipCoolDown);

  bool usesAdaptiveGate() const { return m_coolDownSystem == m_metricAdaptiveAdsCoolDownSystem.get(); }
  FixedAdsCoolDownSystem& fixedGate() { return *m_fixedAdsCoolDownSystem; }
  MetricAdaptiveAdsCoolDownSystem& adaptiveGate() { return *m_metricAdaptiveAdsCoolDownSystem; }

 private:
  static bool SettingsChooseAdaptive();
  void HandleGameSettingsUpdated();

  std::unique_ptr<FixedAdsCoolDownSystem> m_fixedAdsCoolDownSystem;
  std::unique_ptr<MetricAdaptiveAdsCoolDownSystem> m_metricAdaptiveAdsCoolDownSystem;
  IAdsCoolDownSystem* m_coolDownSystem = nullptr;
  bool m_waitingForUpdate = false;
};

}  // namespace ZQAds::Ads
