/*
 * Turns ad events into counter updates and decides when to talk to the counters service. Each
 * start or click event goes through one of four shared helpers into both the write structure,
 * which feeds the write and predict requests, and the read structure. A prediction goes out only
 * once a read reply and the campaigns have both arrived, and only one runs at a time. Losing focus
 * writes the counters; regaining it arms a session check that the next low-priority resume event
 * carries out.
 */
#include "xpromo/XPromoLowLatencyCountersManager.h"

#include "ads/AdsProviderBase.h"
#include "analytics/AnalyticsManager.h"
#include "core/events/CoreEvents.h"
#include "xpromo/XPromoEvents.h"
#include "xpromo/XPromoManager.h"

namespace ZQXPromo {

using ZQAds::Ads::AdsProviderBase;
using ZQAds::Ads::CoreAdImpressionData;
using ZQCore::Json::Table;

namespace {

// Empty when analytics has no session yet; ResumeSessionCheck treats that value specially.
std::string CurrentSessionID() {
  return ZQAnalytics::Analytics::AnalyticsManager::GetGameSessionID().value_or("");
}

// Empty when the info, its ad or the ad's campaign is missing, so callers can count the event
// without a creative.
std::optional<std::string> CreativeOf(const std::shared_ptr<XPromoAdInfo>& adInfo) {
  if (!adInfo || !adInfo->ad) return std::nullopt;
  const auto campaign = adInfo->ad->Campaign();
  if (!campaign) return std::nullopt;
  return campaign->creativeID;
}

}  // namespace

XPromoLowLatencyCountersManager::XPromoLowLatencyCountersManager(XPromoManager* xPromoManager)
    : m_xPromoManager(xPromoManager) {
  // False means that the current ad of this kind has no counted click yet, so a click that comes
  // before any start is counted too.
  for (auto kind : {CurrentAdHasBeenClicked::MediatorInterstitial, CurrentAdHasBeenClicked::MediatorRewarded,
                    CurrentAdHasBeenClicked::XPromoInterstitial, CurrentAdHasBeenClicked::XPromoRewarded}) {
    m_adTypesToDisplay[kind] = false;
  }
  // The order of construction matters: the write structure takes the read structure's pointer and
  // the session ID, and the write and predict requests take pointers to these structures, so each
  // has to exist before its user.
  m_readServerStructure = std::make_unique<LowLatencyClientReadStructure>();
  m_currentGameSessionID = CurrentSessionID();
  m_writeServerStructure = std::make_unique<LowLatencyClientWriteStructure>(
      xPromoManager, m_readServerStructure.get(), m_currentGameSessionID);
  m_writeRequests = std::make_unique<XPromoWriteRequest>(
      [this](const std::optional<Table>& data) { ServerWriteResponse(data); }, m_readServerStructure.get(),
      m_writeServerStructure.get());
  // Both structures exist by now, which ServerReadResponse relies on. m_writePredictRequest is
  // still null at this point, a case that OnLoadAdCallback tests for.
  m_readRequests = std::make_unique<XPromoReadRequest>(
      [this](const std::optional<Table>& data) { ServerReadResponse(data); }, this);
  m_writePredictRequest = std::make_unique<XPromoPredictWriteRequest>(
      [this](const std::optional<XPromoPredictWriteRequest::Predictions>& predictions) {
        ServerXPromoPredictResponse(predictions);
      },
      m_writeServerStructure.get());
  // Subscribing comes last, so that an event finds every request and structure in place.
  SetUPCallBacks();
}

// The handlers capture this, and the events outlive the object. Every subscription made in
// SetUPCallBacks needs its Remove here, or a later event would call into a destroyed manager.
XPromoLowLatencyCountersManager::~XPromoLowLatencyCountersManager() {
  AdsProviderBase::OnInterstitialAdLoadEvent.Remove(this);
  AdsProviderBase::OnRewardedAdLoadEvent.Remove(this);
  AdsProviderBase::OnInterstitialAdClickedEvent.Remove(this);
  AdsProviderBase::OnInterstitialAdStartedEvent.Remove(this);
  AdsProviderBase::OnRewardedVideoAdClickedEvent.Remove(this);
  AdsProviderBase::OnRewardedVideoAdStartedEvent.Remove(this);
  XPromoEvents::OnInterstitialAdClickedEvent.Remove(this);
  XPromoEvents::OnInterstitialAdStartedEvent.Remove(this);
  XPromoEvents::OnRewardAdClickedEvent.Remove(this);
  XPromoEvents::OnRewardAdStartedEvent.Remove(this);
  ZQCore::Events::CoreEvents::lowPriorityOnApplicationPause.Remove(this);
}

void XPromoLowLatencyCountersManager::SetUPCallBacks() {
  using Info = XPromoEvents::Info;
  // Every load request counts as a load, as the providers raise it.
  AdsProviderBase::OnInterstitialAdLoadEvent.Add(this, [this] { OnLoadAdCallback(INTERSTITIAL_AD_TYPE); });
  AdsProviderBase::OnRewardedAdLoadEvent.Add(this, [this] { OnLoadAdCallback(REWARDED_AD_TYPE); });
  AdsProviderBase::OnInterstitialAdClickedEvent.Add(
      this, [this](const std::string& location) { OnMediatorInterstitialClicked(location); });
  AdsProviderBase::OnInterstitialAdStartedEvent.Add(
      this, [this](const CoreAdImpressionData& data) { OnMediatorInterstitialWatched(data); });
  AdsProviderBase::OnRewardedVideoAdClickedEvent.Add(
      this, [this](const std::string& location) { OnMediatorRewardedClicked(location); });
  AdsProviderBase::OnRewardedVideoAdStartedEvent.Add(
      this, [this](const CoreAdImpressionData& data) { OnMediatorRewardedWatched(data); });
  XPromoEvents::OnInterstitialAdClickedEvent.Add(this, [this](const Info& info) { OnXpromoInterstitialClicked(info); });
  XPromoEvents::OnInterstitialAdStartedEvent.Add(this, [this](const Info& info) { OnXpromoInterstitialWatched(info); });
  XPromoEvents::OnRewardAdClickedEvent.Add(this, [this](const Info& info) { OnXPromoRewardedClicked(info); });
  XPromoEvents::OnRewardAdStartedEvent.Add(this, [this](const Info& info) { OnXPromoRewardedWatched(info); });
  ZQCore::Events::CoreEvents::lowPriorityOnApplicationPause.Add(this, [this](bool pause) { OnLowPriorityPause(pause); });
}

// ---- impressions and clicks

void XPromoLowLatencyCountersManager::MediationStarted(const CoreAdImpressionData& adImpressionData, const char* unit,
                                                       CurrentAdHasBeenClicked kind) {
  // Works on a copy because the event's data is const; the unit type is the one the handler stands
  // for, whatever the provider had filled in.
  CoreAdImpressionData counted = adImpressionData;
  counted.SetAdUnitType(unit);
  m_writeServerStructure->AddImpressionMediator(counted);
  m_readServerStructure->SetMediatorImpressions(kind == CurrentAdHasBeenClicked::MediatorRewarded);
  // A new impression allows one click again. Start, click, click, start, click therefore counts
  // two impressions and two clicks.
  m_adTypesToDisplay[kind] = false;
}

void XPromoLowLatencyCountersManager::MediationClicked(const char* unit, CurrentAdHasBeenClicked kind) {
  // Repeated clicks on the same ad stop here until MediationStarted resets the flag. Each kind has
  // its own flag, so a click on a rewarded ad does not use up the interstitial's.
  if (m_adTypesToDisplay[kind]) return;
  m_adTypesToDisplay[kind] = true;
  m_writeServerStructure->AddClick(unit, std::nullopt);
  m_readServerStructure->SetMediatorClicks(kind == CurrentAdHasBeenClicked::MediatorRewarded);
}

void XPromoLowLatencyCountersManager::XPromoStarted(const std::shared_ptr<XPromoAdInfo>& adInfo, const char* unit,
                                                    CurrentAdHasBeenClicked kind) {
  if (!adInfo) return;
  // Writes into the shared info itself, so other holders of the pointer see the unit type as well.
  adInfo->adUnitType = unit;
  // Looks at the creatives stored in the write structure before this impression goes into that
  // same structure, so the test sees the state from before the impression.
  if (const auto creativeID = CreativeOf(adInfo)) CheckIfCreativeExistsAndDoServerRequest(*creativeID);
  m_writeServerStructure->AddImpressionXPromo(*adInfo);
  m_readServerStructure->SetXpromoImpressions(kind == CurrentAdHasBeenClicked::XPromoRewarded);
  if (adInfo->ad) m_readServerStructure->AddCreativeDataImpressions(*adInfo->ad);
  // A cross-promotion impression also asks for the next prediction, under the same conditions as
  // an ad load.
  OnLoadAdCallback(unit);
  m_adTypesToDisplay[kind] = false;
}

void XPromoLowLatencyCountersManager::XPromoClicked(const std::shared_ptr<XPromoAdInfo>& adInfo, const char* unit,
                                                    CurrentAdHasBeenClicked kind) {
  // The null test comes first, so a click without info leaves the flag alone and a later valid
  // click still counts.
  if (!adInfo || m_adTypesToDisplay[kind]) return;
  m_adTypesToDisplay[kind] = true;
  m_writeServerStructure->AddClick(unit, CreativeOf(adInfo));
  m_readServerStructure->SetXpromoClicks(kind == CurrentAdHasBeenClicked::XPromoRewarded);
  if (adInfo->ad) m_readServerStructure->AddCreativeDataClicks(*adInfo->ad);
}

void XPromoLowLatencyCountersManager::OnMediatorInterstitialWatched(const CoreAdImpressionData& adImpressionData) {
  MediationStarted(adImpressionData, INTERSTITIAL_AD_TYPE, CurrentAdHasBeenClicked::MediatorInterstitial);
}

void XPromoLowLatencyCountersManager::OnMediatorInterstitialClicked(const std::string& /*adLocation*/) {
  MediationClicked(INTERSTITIAL_AD_TYPE, CurrentAdHasBeenClicked::MediatorInterstitial);
}

void XPromoLowLatencyCountersManager::OnMediatorRewardedWatched(const CoreAdImpressionData& adImpressionData) {
  MediationStarted(adImpressionData, REWARDED_AD_TYPE, CurrentAdHasBeenClicked::MediatorRewarded);
}

void XPromoLowLatencyCountersManager::OnMediatorRewardedClicked(const std::string& /*adLocation*/) {
  MediationClicked(REWARDED_AD_TYPE, CurrentAdHasBeenClicked::MediatorRewarded);
}

void XPromoLowLatencyCountersManager::OnXpromoInterstitialWatched(const std::shared_ptr<XPromoAdInfo>& adInfo) {
  XPromoStarted(adInfo, INTERSTITIAL_AD_TYPE, CurrentAdHasBeenClicked::XPromoInterstitial);
}

void XPromoLowLatencyCountersManager::OnXpromoInterstitialClicked(const std::shared_ptr<XPromoAdInfo>& adInfo) {
  XPromoClicked(adInfo, INTERSTITIAL_AD_TYPE, CurrentAdHasBeenClicked::XPromoInterstitial);
}

void XPromoLowLatencyCountersManager::OnXPromoRewardedWatched(const std::shared_ptr<XPromoAdInfo>& adInfo) {
  XPromoStarted(adInfo, REWARDED_AD_TYPE, CurrentAdHasBeenClicked::XPromoRewarded);
}

void XPromoLowLatencyCountersManager::OnXPromoRewardedClicked(const std::shared_ptr<XPromoAdInfo>& adInfo) {
  XPromoClicked(adInfo, REWARDED_AD_TYPE, CurrentAdHasBeenClicked::XPromoRewarded);
}

// ---- predictions

// Triggers that find a prediction in flight, or no finished read or campaigns yet, are not queued.
void XPromoLowLatencyCountersManager::OnLoadAdCallback(const std::string& adType) {
  // The predict request is tested for null because this can be reached while the constructor is
  // still running.
  if (m_receivedReadRequest && !m_predictRequestInProgress && m_receivedXPromoCampaings && m_writePredictRequest) {
    // Set before the call, so that a reply delivered during the call can still clear it.
    m_predictRequestInProgress = true;
    m_writePredictRequest->DoXPromoPredictRequest(adType, std::nullopt, false, 0, std::nullopt);
  }
  // Set whether or not a request went out. This is how DoFirstPredictRequest learns, once the read
  // reply is in, that an earlier trigger came too soon.
  m_firstAdHasBeenLoadedAlready = true;
}

// Makes up for triggers that came before the read reply with a single rewarded request, whichever
// ad type they were for. OnLoadAdCallback sets the flag again, so later read replies ask for a
// prediction too.
void XPromoLowLatencyCountersManager::DoFirstPredictRequest() {
  if (!m_firstAdHasBeenLoadedAlready) return;
  m_firstAdHasBeenLoadedAlready = false;
  OnLoadAdCallback(REWARDED_AD_TYPE);
}

// Works in either order with the read reply. If the reply came first, the prediction goes out
// here; if the campaigns came first, nothing is sent, but the call leaves the flag set and
// ServerReadResponse sends the prediction later.
void XPromoLowLatencyCountersManager::SetHasReceivedXPromoCampaings() {
  m_receivedXPromoCampaings = true;
  OnLoadAdCallback(INTERSTITIAL_AD_TYPE);
}

void XPromoLowLatencyCountersManager::ServerXPromoPredictResponse(
    const std::optional<XPromoPredictWriteRequest::Predictions>& predictResponse) {
  // Cleared even when the reply holds no predictions; otherwise one failed request would block all
  // later ones.
  m_predictRequestInProgress = false;
  if (predictResponse && m_xPromoManager) m_xPromoManager->SetXPromoPredictResponse(*predictResponse);
}

// ---- replies

void XPromoLowLatencyCountersManager::ServerReadResponse(const std::optional<Table>& dataStructure) {
  m_readServerStructure->SetPlayerReadDataStructure(dataStructure);
  // Set for a reply without data as well, so an empty read does not hold back predictions.
  m_receivedReadRequest = true;
  DoFirstPredictRequest();
}

void XPromoLowLatencyCountersManager::GetServerCreativeReadResponseStructure(const std::optional<Table>& dataStructure) {
  if (dataStructure && !dataStructure->empty()) m_readServerStructure->AddCreativeDataFromReadRequest(*dataStructure);
}

void XPromoLowLatencyCountersManager::CheckIfCreativeExistsAndDoServerRequest(const std::string& creativeID) {
  // Asks the service only about creatives that are not stored yet.
  if (GetStoredCreatives().contains(creativeID) || !m_readRequests) return;
  m_readRequests->DoServerCreativeReadRequest(
      [this](const std::optional<Table>& data) { GetServerCreativeReadResponseStructure(data); }, creativeID);
}

const std::map<std::string, LowLatencyCounters::Xpromo>& XPromoLowLatencyCountersManager::GetStoredCreatives() const {
  return m_writeServerStructure->GetStoredCreatives();
}

// ---- focus

void XPromoLowLatencyCountersManager::DoOnApplicationFocus(bool hasFocus) {
  if (hasFocus) {
    m_resumeCheckDue = true;
    return;
  }
  // Cancels a check that a previous focus armed but no resume event has carried out.
  m_resumeCheckDue = false;
  // Refreshes the lifetime value before the write below, and only when there is player data to
  // hold it.
  if (m_readServerStructure->GetCurrentPlayerData() && m_xPromoManager) {
    m_readServerStructure->SetPlayerLTV(m_xPromoManager->GetCurrentLtv());
  }
  m_writeRequests->DoServerWriteRequest();
}

void XPromoLowLatencyCountersManager::OnLowPriorityPause(bool pause) {
  // Acts only on a resume that follows a regained focus, and clears the flag so that one focus
  // gives at most one check.
  if (pause || !m_resumeCheckDue) return;
  m_resumeCheckDue = false;
  ResumeSessionCheck();
}

void XPromoLowLatencyCountersManager::ResumeSessionCheck() {
  const std::string sessionID = CurrentSessionID();
  // Only an unchanged, non-empty ID ends the check. An empty ID goes on to a new read even when
  // the stored one is empty too.
  if (sessionID == m_currentGameSessionID && !sessionID.empty()) return;
  m_readRequests->DoServerReadRequest([this](const std::optional<Table>& data) { ServerReadResponse(data); });
  m_writeServerStructure->CheckForNewSessionID(sessionID);
  // Stored last, after the comparison above, as the base for the next resume.
  m_currentGameSessionID = sessionID;
}

}  // namespace ZQXPromo
