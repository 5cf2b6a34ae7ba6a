#pragma once
// The low-latency counters client of the cross-promotion manager: counts every mediation and
// cross-promotion impression and the first click of each, reads the service's counters at start and
// in each new analytics session, writes them on pause, and asks for a prediction when ads load and
// after each cross-promotion impression. Made by the cross-promotion manager, for the run. Main
// thread.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ads/CoreAdImpressionData.h"
#include "core/json/Value.h"
#include "xpromo/LowLatencyClientReadStructure.h"
#include "xpromo/LowLatencyClientWriteStructure.h"
#include "xpromo/XPromoAdInfo.h"
#include "xpromo/XPromoRequests.h"

namespace ZQXPromo {

class XPromoManager;

enum class CurrentAdHasBeenClicked : int32_t {
  MediatorInterstitial = 0,
  MediatorRewarded = 1,
  XPromoInterstitial = 2,
  XPromoRewarded = 3,
};

class XPromoLowLatencyCountersManager {
 public:
  static constexpr const char* INTERSTITIAL_AD_TYPE = "interstitial";
  static constexpr const char* REWARDED_AD_TYPE = "reward";

  // Loads the counters and sends the first read.
  explicit XPromoLowLatencyCountersManager(XPromoManager* xPromoManager);
  ~XPromoLowLatencyCountersManager();
  XPromoLowLatencyCountersManager(const XPromoLowLatencyCountersManager&) = delete;
  XPromoLowLatencyCountersManager& operator=(const XPromoLowLatencyCountersManager&) = delete;

  void SetUPCallBacks();
  // A pause writes at once. A resume's session check waits for the same resume's low-priority pause
  // event: only then has the analytics manager taken up the new session, if there is one.
  void DoOnApplicationFocus(bool hasFocus);
  void SetHasReceivedXPromoCampaings();
  void OnLoadAdCallback(const std::string& adType);
  void DoFirstPredictRequest();

  void OnMediatorInterstitialWatched(const ZQAds::Ads::CoreAdImpressionData& adImpressionData);
  void OnMediatorInterstitialClicked(const std::string& adLocation);
  void OnMediatorRewardedWatched(const ZQAds::Ads::CoreAdImpressionData& adImpressionData);
  void OnMediatorRewardedClicked(const std::string& adLocation);
  void OnXpromoInterstitialWatched(const std::shared_ptr<XPromoAdInfo>& adInfo);
  void OnXpromoInterstitialClicked(const std::shared_ptr<XPromoAdInfo>& adInfo);
  void OnXPromoRewardedWatched(const std::shared_ptr<XPromoAdInfo>& adInfo);
  void OnXPromoRewardedClicked(const std::shared_ptr<XPromoAdInfo>& adInfo);

  void ServerReadResponse(const std::optional<ZQCore::Json::Table>& dataStructure);
  void GetServerCreativeReadResponseStructure(const std::optional<ZQCore::Json::Table>& dataStructure);
  void ServerWriteResponse(const std::optional<ZQCore::Json::Table>& /*dataStructure*/) {}
  void ServerXPromoPredictResponse(const std::optional<XPromoPredictWriteRequest::Predictions>& predictResponse);

  void CheckIfCreativeExistsAndDoServerRequest(const std::string& creativeID);
  const std::map<std::string, LowLatencyCounters::Xpromo>& GetStoredCreatives() const;

  const LowLatencyClientReadStructure& ReadServerStructure() const { return *m_readServerStructure; }
  const LowLatencyClientWriteStructure& WriteServerStructure() const { return *m_writeServerStructure; }
  bool ReceivedReadRequest() const { return m_receivedReadRequest; }
  bool PredictRequestInProgress() const { return m_predictRequestInProgress; }

 private:
  void OnLowPriorityPause(bool pause);
  void ResumeSessionCheck();
  void MediationStarted(const ZQAds::Ads::CoreAdImpressionData& adImpressionData, const char* unit,
                        CurrentAdHasBeenClicked kind);
  void MediationClicked(const char* unit, CurrentAdHasBeenClicked kind);
  void XPromoStarted(const std::shared_ptr<XPromoAdInfo>& adInfo, const char* unit, CurrentAdHasBeenClicked kind);
  void XPromoClicked(const std::shared_ptr<XPromoAdInfo>& adInfo, const char* unit, CurrentAdHasBeenClicked kind);

  std::unique_ptr<XPromoReadRequest> m_readRequests;
  std::unique_ptr<XPromoWriteRequest> m_writeRequests;
  std::unique_ptr<XPromoPredictWriteRequest> m_writePredictRequest;
  std::unique_ptr<LowLatencyClientReadStructure> m_readServerStructure;
  std::unique_ptr<LowLatencyClientWriteStructure> m_writeServerStructure;
  XPromoManager* m_xPromoManager;
  std::string m_currentGameSessionID;
  bool m_receivedReadRequest = false;
  bool m_firstAdHasBeenLoadedAlready = false;
  bool m_predictRequestInProgress = false;
  bool m_receivedXPromoCampaings = false;
  std::map<CurrentAdHasBeenClicked, bool> m_adTypesToDisplay;
  bool m_resumeCheckDue = false;
};

}  // namespace ZQXPromo
