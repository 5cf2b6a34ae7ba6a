#pragma once
// The interstitial system. Its delegate (the ads scene interface) supplies its templates as paths;
// an empty path switches the matching feature off. A request passes the gate and is shown by the
// winning mediation provider. Every request ends in its callback exactly once: a refusal or a no-fill
// answers at once (and leaves the showing flag alone), a shown ad answers when it closes or fails. A
// request while one is pending is refused at once ("AD_SHOWING_ALREADY") and the pending one stays;
// a provider load failure ends nothing.
#include <functional>
#include <memory>
#include <string>

#include "ads/AdSystemBase.h"
#include "ads/AdsCoolDownManager.h"

namespace ZQAds::Ads {

class AdSystemInterstitials : public AdSystemBase {
 public:
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual std::string GetInterstitialClearPrefab() = 0;
    virtual std::string GetAdBreakPopup() = 0;
  };

  static constexpr const char* AD_UNIT_TYPE_INTERSTITIAL = "interstitial";

  AdSystemInterstitials() : AdSystemBase("Interstitials") {}
  ~AdSystemInterstitials() override;

  using AdSystemBase::Initialise;
  void Initialise(const Providers& providers, ZQXPromo::XPromoManager* xPromoManager, IDelegate* del);

  bool CanShowInterstitial(const std::string& location, bool skipCoolDown);
  void TryToShowInterstitial(const std::string& location, std::function<void()> onFinish, bool skipCoolDown);

  std::optional<std::vector<std::string>> GetWaterfallFromAdsPlacementProvider(
      const ZQGameSettings::GameSettings::AdPlacementProviderWaterfall& waterfall) override;
  void DealProviderAd() override;
  std::shared_ptr<AdSchema> GetNewAdSchema(bool isXPromoAd) override;
  void SetAdUniqueIDToSchema(bool isXPromoAd, AdSchema& schema) override;
  int GetWaterfallIndex() const;

  // The gate made at Initialise; none before.
  AdsCoolDownManager* coolDownManager() const { return m_adsCoolDownManager.get(); }
  bool requestPending() const { return m_requestPending; }

 protected:
  std::unique_ptr<AdsProviderWaterfallBase> MakeWaterfall() const override {
    return std::make_unique<AdsProviderInterstitialWaterfall>();
  }

 private:
  void ShowInterstitialAd(std::string systemCause);
  bool TryShowProviderAd(std::string& mediationCause);
  // Delivers the pending request's outcome: the flag cleared, then its callback. Nothing without one.
  void CallInterstitialCallback();
  void AdFinishedEvent(bool isXPromoAd);
  static void Answer(const std::function<void()>& callback);

  bool m_showConsecutiveAd = false;
  IDelegate* m_delegate = nullptr;
  std::function<void()> m_adCallback;
  bool m_requestPending = false;
  std::unique_ptr<AdsCoolDownManager> m_adsCoolDownManager;
  bool m_subscribed = false;
};

}  // namespace ZQAds::Ads
