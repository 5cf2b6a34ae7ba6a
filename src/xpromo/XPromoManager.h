#pragma once
// The cross-promotion ad manager, made once with the back-end client and handed to the ads manager.
// On each settings update it asks the back end for the campaigns (once a player exists) and files
// every campaign as a candidate ad in its ad type's testing or ML lane. Main thread only.
#include <functional>
#include <map>
#include <memory>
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

class DisplayDriverManager;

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
  // Display drivers and the selection are not built yet: only the preselection changes.
  void PreselectMLAd(AdType adType, std::shared_ptr<XPromoAd> nextMLAd);
  const XPromoLanesGroup<std::shared_ptr<XPromoAd>>& PreselectedAds() const { return m_preselectedAds; }
  XPromoLowLatencyCountersManager& CountersManager() { return *m_xPromoCountersManager; }

  void PreselectTestingAdForAllTypes() {}
  void PreselectTestingAdForAllTypesOnlyIfThereIsNoAdSelected() {}

  void DoOnApplicationFocus(bool hasFocus) override;

  // What the ad systems ask of the network: nothing is simulated, shown or displaying yet.
  bool SimulationMode() const { return false; }
  int GetImpressionsCount() const { return 0; }
  std::string GetDisplayingInterstitialAdId() const { return {}; }
  std::string GetDisplayingRewardAdId() const { return {}; }
  // No campaign is selected or shown yet: no reward slot is offered.
  bool IsRewardAdAvailable() const { return false; }
  bool IsRewardNoFillAllowed() const { return false; }
  bool CanDisplayRewardAd(ZQAds::Ads::AdsProviderBase* /*provider*/) const { return false; }
  using ShowCalledCallback = std::function<void()>;
  void ShowRewardAd(const std::string& /*adUniqueId*/, const std::string& /*adLocation*/,
                    ZQAds::Ads::AdsProviderBase* /*provider*/, bool /*providerNoFill*/,
                    ShowCalledCallback /*adShowCalledCallback*/) {}
  // No ad waits for a resource yet, so an outcome changes nothing.
  void GetWebResourceCacheFinished(const std::string& /*resourceId*/, bool /*succeeded*/) override {}

  const XPromoLanesGroup<AdList>& AllAds() const { return m_allAds; }

 private:
  void OnFullscreenAdFinished(ZQAds::AdType adType);

  XPromoLanesGroup<AdList> m_allAds;
  XPromoLanesGroup<std::shared_ptr<XPromoAd>> m_preselectedAds;
  XPromoLanesGroup<std::shared_ptr<DisplayDriverManager>> m_adDisplayers;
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
