#pragma once
// The cross-promotion ad manager, made once with the back-end client and handed to the ads manager.
// On each settings update it asks the back end for the campaigns (once a player exists) and files
// every campaign as a candidate ad in its ad type's testing or ML lane. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/CoreMediatorImpressionData.h"
#include "core/services/IXPromoManager.h"
#include "core/webresources/WebResourcesManager.h"
#include "server/XPromoRecords.h"
#include "server/XPromoServer.h"
#include "xpromo/XPromoAd.h"
#include "xpromo/XPromoAdInfo.h"
#include "xpromo/XPromoLanesGroup.h"
#include "xpromo/XPromoLowLatencyCountersManager.h"

namespace ZQServer::Requests {
class Player;
}
namespace ZQAds::Ads {
class AdsProviderBase;
}

namespace ZQXPromo {

namespace UI {
class DisplayDriverManager;
}

class XPromoManager : public ZQCore::Services::IXPromoManager,
                      public ZQCore::WebResources::WebResourcesManager::IDelegate,
                      public ZQServer::Requests::XPromoServer::IDelegate {
 public:
  using AdType = ZQServer::Requests::XPromoCreativeExtensions::AdType;
  using AdList = std::vector<std::shared_ptr<XPromoAd>>;
  using Handler = ZQServer::Requests::XPromoServer::Handler;

  static constexpr const char* QUORVO_SDK_VERSION = "6.0.6";

  explicit XPromoManager(ZQCore::Services::IServer* server);
  ~XPromoManager() override;

  void UpdateAdSettings();
  void TryToRequestAds();
  void RequestXPromoFromServer();
  void HandleNewPlayer(const std::shared_ptr<ZQServer::Requests::Player>& player);

  void GetXPromoFromServerSuccess(Handler handler) override;
  // A stale copy is not used: the lanes stay as they are.
  void GetXPromoCacheFromServer(Handler /*handler*/) override {}
  // No retry: the next settings update asks again.
  void GetXPromoFromServerFail() override {}

  // Replaces every ad type's lists with new ones, filled from the reply when there is one.
  void InitializeXPromoAds(const std::shared_ptr<ZQServer::Requests::XPromoStruct>& xPromoStruct,
                           const std::vector<std::shared_ptr<ZQServer::Requests::XPromoCreative>>& creatives);
  void CheckDeviceRequirements();
  bool IsDeviceSupported() const { return m_isDeviceSupported; }
  bool IsXPromoEnabled() const;
  void OnAdImpressionPaidEvent(const ZQAds::Ads::CoreMediatorImpressionData& impressionData);
  float GetCurrentLtv() const { return m_lifetimeLtv + m_ltvSinceBoot; }

  // Each prediction sets the bid and predicted values of the ML ad of its campaign; per type, the ad
  // with the highest bid (the first on a tie) becomes the ML preselection. Types without a usable
  // prediction keep theirs.
  void SetXPromoPredictResponse(const std::vector<std::shared_ptr<ZQServer::Requests::XPromoPredict>>& predictions);
  // The first ad of the type's ML lane whose current entry has the prediction's campaign id.
  std::shared_ptr<XPromoAd> GetMLAdFromPrediction(AdType adType, const ZQServer::Requests::XPromoPredict& prediction) const;
  // Replaces the type's ML preselection (and its driver), caches the new one and reselects.
  void PreselectMLAd(AdType adType, std::shared_ptr<XPromoAd> nextMLAd);
  const XPromoLanesGroup<std::shared_ptr<XPromoAd>>& PreselectedAds() const { return m_preselectedAds; }
  XPromoLowLatencyCountersManager& CountersManager() { return *m_xPromoCountersManager; }

  // Redraws the type's testing preselection from its shuffled testing lane.
  void PreselectTestingAd(AdType adType);
  void PreselectTestingAdForAllTypes();
  // After any full-screen ad: every type's selection and testing draw are renewed.
  void PreselectTestingAdForAllTypesOnlyIfThereIsNoAdSelected(ZQAds::AdType typeOfAd);
  void SelectNextAd(AdType adType);
  void SelectAdFromAllLanes(std::shared_ptr<XPromoAd> testingAd, std::shared_ptr<XPromoAd> mlAd, AdType adType);
  void ClearPreviousAd(AdType adType, bool wasAdDisplayed);
  void CacheAd(const std::shared_ptr<XPromoAd>& ad);
  // Every preselected ad with this creative name is served: a failure fails each, success prepares
  // a driver for each whose files are all cached.
  void GetWebResourceCacheFinished(const std::string& resourceId, bool succeeded) override;
  bool IsAdCached(const std::shared_ptr<XPromoAd>& ad) const;
  // Drops the ad from its lane (and from the ML preselection) and renews the selection; a display is
  // counted only when it was the selected ad, and an ad on screen keeps its record. An ad no longer
  // known changes nothing.
  void AdLoadFailed(const std::shared_ptr<XPromoAd>& ad);
  float GetTestingAdProbabilityMargin() const;
  bool GetAdExclusiveFlag() const;
  bool GetAdExclusiveProbabilityFlag() const;
  bool ShouldForceLaneType(XPromoLaneType /*laneType*/) const { return false; }
  void ForceAdSelection(const std::string& campaignID);
  ZQCore::Json::Table GenerateHashTable() const;

  std::shared_ptr<XPromoAd> SelectedAd(AdType adType) const;
  std::shared_ptr<UI::DisplayDriverManager> AdDisplayer(AdType adType, XPromoLaneType lane) const;
  bool IsTestingAdExclusiveProbability() const { return m_isTestingAdExclusiveProbability; }

  void DoOnApplicationFocus(bool hasFocus) override;

  // What the ad systems ask before offering a slot. Those reading a setting answer false without it.
  bool IsInterstitialAdAvailable() const { return IsAdReady(AdType::INTERSTITIAL); }
  bool IsRewardAdAvailable() const { return IsAdReady(AdType::REWARD); }
  bool IsAdReady(AdType adType) const;
  bool IsInterstitialNoFillAllowed() const { return IsNoFillAllowed(AdType::INTERSTITIAL); }
  bool IsRewardNoFillAllowed() const { return IsNoFillAllowed(AdType::REWARD); }
  bool IsNoFillAllowed(AdType adType) const;
  bool IsOnlyNoFillAllowed() const;
  bool SimulationMode() const;
  bool ShouldForceXPromoAds() const { return false; }
  // The bid gate: the mediator's bid for the slot must lie in the selected campaign's bid window.
  bool CanDisplayInterstitialAd(ZQAds::Ads::AdsProviderBase* provider) const;
  bool CanDisplayRewardAd(ZQAds::Ads::AdsProviderBase* provider) const;
  bool CanDisplayAd(AdType adType, float providerBid) const;
  std::optional<float> GetProviderBid(AdType adType, ZQAds::Ads::AdsProviderBase* provider) const;
  // The ad unit id of the type's displaying record; empty when none displays.
  std::string GetDisplayingInterstitialAdId() const;
  std::string GetDisplayingRewardAdId() const;
  int GetImpressionsCount() const;
  void IncreaseImpressionsCount();
  std::shared_ptr<XPromoAdInfo> DisplayingAdInfo(AdType adType) const;
  std::shared_ptr<UI::DisplayDriverManager> DisplayingDriver(AdType adType) const;

  using ShowCalledCallback = std::function<void()>;
  void ShowInterstitialAd(const std::string& adUniqueId, const std::string& adLocation,
                          ZQAds::Ads::AdsProviderBase* provider, bool providerNoFill,
                          ShowCalledCallback adShowCalledCallback);
  void ShowRewardAd(const std::string& adUniqueId, const std::string& adLocation, ZQAds::Ads::AdsProviderBase* provider,
                    bool providerNoFill, ShowCalledCallback adShowCalledCallback);
  void ShowFullScreenAd(AdType adType, const std::string& adUniqueId, const std::string& location,
                        ZQAds::Ads::AdsProviderBase* provider, bool providerNoFill,
                        ShowCalledCallback adShowCalledCallback);
  void SendAdShowFailedEvent(AdType adType, const std::string& message, int errorCode);
  // The display driver's outcomes. They count the display on the displayed record's ad.
  void AdDisplayFailed(AdType adType);
  void AdDisplaySkipped(AdType adType);
  void AdDisplayFinished(AdType adType);
  void AdDisplayClicked(AdType adType);

  const XPromoLanesGroup<AdList>& AllAds() const { return m_allAds; }

 private:
  // Removes the preselection and its driver.
  void DropPreselection(AdType adType, XPromoLaneType lane);
  // A driver may be dropped from inside its own call: it is freed at the end of the frame.
  void ReleaseDisplayer(AdType adType, XPromoLaneType lane);
  void Release(std::shared_ptr<UI::DisplayDriverManager> driver);

  XPromoLanesGroup<AdList> m_allAds;
  XPromoLanesGroup<std::shared_ptr<XPromoAd>> m_preselectedAds;
  XPromoLanesGroup<std::shared_ptr<UI::DisplayDriverManager>> m_adDisplayers;
  // Ends the type's displaying record: drops it and its driver, counts the display on its ad and
  // clears the selection. None when nothing displays.
  std::shared_ptr<XPromoAdInfo> EndDisplay(AdType adType);

  // The driver of each type's ad on screen, held until its outcome.
  std::map<AdType, std::shared_ptr<UI::DisplayDriverManager>> m_displayingDrivers;
  // Outcome handlers given to drivers check it: a released driver may outlive the manager by a frame.
  std::shared_ptr<int> m_lifeToken = std::make_shared<int>(0);
  // Released drivers kept when no routine host runs.
  std::vector<std::shared_ptr<UI::DisplayDriverManager>> m_releasedDisplayers;
  std::map<AdType, std::shared_ptr<XPromoAd>> m_selectedAds;
  std::map<AdType, std::shared_ptr<XPromoAdInfo>> m_displayingAdInfo;
  std::unique_ptr<XPromoLowLatencyCountersManager> m_xPromoCountersManager;
  bool m_isDeviceSupported = true;
  bool m_isTestingAdExclusiveProbability = false;
  float m_lifetimeLtv = 0;
  float m_ltvSinceBoot = 0;
  ZQCore::Services::IServer* m_server;
  std::unique_ptr<ZQServer::Requests::XPromoServer> m_xpromoServer;
};

}  // namespace ZQXPromo
