#pragma once
// The interstitial system. A request passes the gate, may first show the ad-break popup, and then
// tries three sources in order: a cross-promotion creative that beats the mediation bid, the winning
// mediation provider, and cross-promotion as the no-fill fallback. It also offers the once-per-boot
// splash interstitial through the boot events queue and may ask for a second interstitial right after
// the first. Its delegate (the ads scene interface) supplies its templates as paths; an empty path
// switches the matching feature off.
//
// One request at a time, one callback each: a request while another is in progress (ad-break popup or
// ad on screen) is refused at once ("AD_SHOWING_ALREADY") and the pending one stays; a request that no
// source could show answers at once; a shown ad answers when it closes, fails, or the player closes the
// clear popup. The showing flag is set only while one of this system's sources shows, and cleared only
// by that ad's end, never under another system's ad. A provider load failure ends nothing. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdSystemBase.h"
#include "ads/AdsCoolDownManager.h"
#include "core/events/EventsQueue.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace ZQCore {
class PopUpBase;
}

namespace ZQAds::UI {
class AdBreakPopup;
class ClearInterstitialPopUp;
}  // namespace ZQAds::UI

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
  static constexpr const char* SPLASH_INTERSTITIAL_LOCATION = "splash_interstitial";
  static constexpr int SPLASH_INTERSTITIAL_PRIORITY = 4;
  static constexpr double INTERSTITIAL_CLEAR_POP_UP_WAIT_TIME = 0.5;  // seconds of real time

  AdSystemInterstitials();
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
  // The clear popup was closed by the player: the request ends, then the provider clears its ad.
  void ClearInterstitialAd();

  bool CanShowSplashAd();
  // The boot queue's step: offers the splash interstitial when it may show, then lets the queue go on.
  void TryShowSplashAd();
  // Draws whether a second interstitial follows the current one at its location.
  void CheckProbabilityForConsecutiveAd();

  // The gate made at Initialise; none before.
  AdsCoolDownManager* coolDownManager() const { return m_adsCoolDownManager.get(); }
  bool requestPending() const { return m_requestPending; }
  bool showConsecutiveAd() const { return m_showConsecutiveAd; }
  bool isGameStarted() const { return m_isGameStarted; }
  bool isSplashAdShowAttempted() const { return m_isSplashAdShowAttempted; }
  UI::ClearInterstitialPopUp* clearPopUp() const;
  UI::AdBreakPopup* adBreakPopup() const;

 protected:
  std::unique_ptr<AdsProviderWaterfallBase> MakeWaterfall() const override {
    return std::make_unique<AdsProviderInterstitialWaterfall>();
  }

 private:
  enum class Source { None, XPromo, Provider };

  static bool CanShowAdBreakPopup(bool adBreakFlag, bool providerReady, bool xPromoReady,
                                  const ZQXPromo::XPromoManager* xPromo);
  // False when the popup cannot be shown: the request goes straight to the sources.
  bool ShowAdBreakPopup();
  void ClearAdBreakPopup(uint64_t popupSerial);
  void OnPopupClosed(ZQCore::PopUpBase* popup);
  void ShowInterstitialAd(std::string systemCause, std::string mediationCause, std::string xPromoCause);
  bool TryShowXPromoAd(bool noFill, std::string& xPromoCause);
  bool TryShowProviderAd(std::string& mediationCause);
  void AdFinishedEvent(bool isXPromoAd);
  void AdShowFailed(Source source);
  static Engine::Routine ShowClearPopUpAfterWait(AdSystemInterstitials* self, std::weak_ptr<int> alive);
  void RemoveClearPopUp();
  // Ends the pending request: the flag cleared if this system set it, the clear popup removed, the
  // consecutive ad forgotten, then the callback. Nothing without a pending request.
  void CallInterstitialCallback();
  static void Answer(const std::function<void()>& callback);
  void OnGameStageStarted();
  ZQCore::EventsQueue* EventsQueue() const;

  bool m_showConsecutiveAd = false;
  bool m_isGameStarted = false;
  bool m_isSplashAdShowAttempted = false;
  IDelegate* m_delegate = nullptr;
  std::function<void()> m_adCallback;
  bool m_requestPending = false;
  Source m_showingSource = Source::None;
  std::unique_ptr<AdsCoolDownManager> m_adsCoolDownManager;
  Engine::RoutineHandle m_clearPopUpRoutine;
  Engine::Ref<UI::ClearInterstitialPopUp> m_clearInterstitialPopUp;
  Engine::Ref<UI::AdBreakPopup> m_adBreakPopup;
  const void* m_adBreakPopupIdentity = nullptr;  // compared only, never read
  uint64_t m_adBreakSerial = 0;
  bool m_adBreakChoiceMade = false;
  ZQCore::EventsQueue::Event m_splashStep;
  ZQCore::EventsQueue* m_eventsQueue = nullptr;
  // Handlers given to popups, routines and the boot queue check it: they may outlive this system.
  std::shared_ptr<int> m_lifeToken = std::make_shared<int>(0);
  bool m_subscribed = false;
};

}  // namespace ZQAds::Ads
