#pragma once
// The native-ad system. Its delegate (the ads scene interface) supplies its templates as paths; an
// empty path switches the matching feature off. Nothing in the game asks for native ads and no
// provider serves them, so at run time it mostly reacts to ads being switched off. Every request is
// called back once: at once with ads off or without a provider, else when its ad finishes or fails.
// At most one delayed reload waits at a time.
#include <functional>
#include <string>

#include "ads/AdSystemBase.h"
#include "engine/Routine.h"

namespace Engine {
class Object;
}

namespace ZQAds::Ads {

class AdSystemNative : public AdSystemBase {
 public:
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual std::string GetNativeView() = 0;
  };

  static constexpr const char* AD_UNIT_TYPE_NATIVE = "native";
  static constexpr double LOAD_DELAY = 3.0;

  AdSystemNative() : AdSystemBase("Native") {}
  ~AdSystemNative() override;

  using AdSystemBase::Initialise;
  void Initialise(const Providers& providers, ZQXPromo::XPromoManager* xPromoManager, IDelegate* del);

  void EnableNativeAds(bool enabled);
  void LoadNative();
  void SetAdsEnabled(bool enabled) override;
  void ShowNativeAd(const std::string& location, Engine::Object* nativeView, std::function<void()> onAdShowCompleted);
  std::string nativeView() const { return m_delegate ? m_delegate->GetNativeView() : std::string(); }

  std::optional<std::vector<std::string>> GetWaterfallFromAdsPlacementProvider(
      const ZQGameSettings::GameSettings::AdPlacementProviderWaterfall& waterfall) override;
  void DealProviderAd() override;
  std::shared_ptr<AdSchema> GetNewAdSchema(bool isXPromoAd) override;

  bool loadScheduled() const { return m_scheduledLoad.running(); }

 protected:
  std::unique_ptr<AdsProviderWaterfallBase> MakeWaterfall() const override {
    return std::make_unique<AdsProviderNativeWaterfall>();
  }

 private:
  void ScheduleLoadNative();
  static Engine::Routine LoadNativeLater(AdSystemNative* system);
  void CallAdCallback();

  bool m_nativeAdsEnabled = false;
  std::function<void()> m_adCallback;
  IDelegate* m_delegate = nullptr;
  Engine::RoutineHandle m_scheduledLoad;
  bool m_subscribed = false;
};

}  // namespace ZQAds::Ads
