/*
 * Carries one reward-video request at a time from ShowRewardAd to a single VideoResult.
 * ShowRewardAd picks a source and returns; the outcome comes back through provider events,
 * cross-promotion events or the blocker's delegate calls, possibly before the show call has
 * returned. Those paths meet in CallRewardCallback, where m_requestPending tells whether a result
 * is still owed, so a late or repeated outcome delivers nothing. The provider and location chosen
 * at the start stay in members, because retries and analytics read them later.
 */
#include "ads/AdSystemRewardVideos.h"

#include <exception>
#include <utility>

#include "ads/AdEvents.h"
#include "analytics/AdSchemas.h"
#include "analytics/FirebaseAdsTracker.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Log.h"
#include "settings/AdSettingsRecords.h"
#include "settings/GameSettings.h"
#include "xpromo/XPromoEvents.h"
#include "xpromo/XPromoManager.h"

namespace ZQAds::Ads {

// Reward videos.

void AdSystemRewardVideos::Initialise(const Providers& providers, ZQXPromo::XPromoManager* xPromoManager,
                                      IDelegate* del) {
  AdSystemBase::Initialise(providers, xPromoManager);
  m_delegate = del;
  if (m_subscribed) return;
  m_subscribed = true;
  using XPromoInfo = ZQXPromo::XPromoEvents::Info;
  AdsProviderBase::OnRewardedVideoAdLoadedEvent.Add(this, [this] { AdLoadedEvent(); });
  // Provider and cross-promotion events share the same handlers from here on. The boolean tells
  // them apart: false for a provider's ad, true for a cross-promotion one.
  AdsProviderBase::OnRewardedVideoAdStartedEvent.Add(this,
                                                     [this](const CoreAdImpressionData&) { AdStartedEvent(false); });
  AdsProviderBase::OnRewardedVideoAdShowFailedEvent.Add(
      this, [this](int code, const std::string&) { AdShowFailedEvent(code, false); });
  AdsProviderBase::OnRewardedVideoAdClickedEvent.Add(
      this, [this](const std::string&) { SendCorvaneAdEvent(AdInteraction::CLICKED, false, 0); });
  AdsProviderBase::OnRewardedVideoAdRewardedEvent.Add(this, [this] { AdRewardedEvent(false); });
  AdsProviderBase::OnRewardedVideoAdSkippedEvent.Add(this, [this] { AdSkippedEvent(false); });
  ZQXPromo::XPromoEvents::OnRewardAdStartedEvent.Add(this, [this](const XPromoInfo&) { AdStartedEvent(true); });
  ZQXPromo::XPromoEvents::OnRewardAdShowFailedEvent.Add(
      this, [this](int code, const std::string&) { AdShowFailedEvent(code, true); });
  ZQXPromo::XPromoEvents::OnRewardAdRewardedEvent.Add(this, [this](const XPromoInfo&) { AdRewardedEvent(true); });
  ZQXPromo::XPromoEvents::OnRewardAdSkippedEvent.Add(this, [this](const XPromoInfo&) { AdSkippedEvent(true); });
  ZQXPromo::XPromoEvents::OnRewardAdClickedEvent.Add(
      this, [this](const XPromoInfo&) { SendCorvaneAdEvent(AdInteraction::CLICKED, true, 0); });
}

AdSystemRewardVideos::~AdSystemRewardVideos() {
  // The blocker keeps a raw delegate pointer to this system and may outlive it, so the link is cut
  // first, whether or not the events were subscribed.
  if (UI::RewardAdBlocker* blocker = m_rewardAdBlocker.Get()) blocker->SetDelegate(nullptr);
  if (!m_subscribed) return;
  AdsProviderBase::OnRewardedVideoAdLoadedEvent.Remove(this);
  AdsProviderBase::OnRewardedVideoAdStartedEvent.Remove(this);
  AdsProviderBase::OnRewardedVideoAdShowFailedEvent.Remove(this);
  AdsProviderBase::OnRewardedVideoAdClickedEvent.Remove(this);
  AdsProviderBase::OnRewardedVideoAdRewardedEvent.Remove(this);
  AdsProviderBase::OnRewardedVideoAdSkippedEvent.Remove(this);
  ZQXPromo::XPromoEvents::OnRewardAdStartedEvent.Remove(this);
  ZQXPromo::XPromoEvents::OnRewardAdShowFailedEvent.Remove(this);
  ZQXPromo::XPromoEvents::OnRewardAdRewardedEvent.Remove(this);
  ZQXPromo::XPromoEvents::OnRewardAdSkippedEvent.Remove(this);
  ZQXPromo::XPromoEvents::OnRewardAdClickedEvent.Remove(this);
}

void AdSystemRewardVideos::ShowRewardAd(const std::string& location, std::function<void(VideoResult)> onFinish) {
  // Answer is called directly because CallRewardCallback would settle the pending request with
  // this one's failure and use up its callback.
  if (m_requestPending) {
    Answer(onFinish, VideoResult::Failed);
    return;
  }
  m_adCallback = std::move(onFinish);
  // Set before the blocker and the sources are tried. Either may report back at once, and
  // CallRewardCallback ignores outcomes while nothing is pending.
  m_requestPending = true;
  // The blocker goes up before a show call is made, so that a start event delivered inside that
  // call finds it and takes it down.
  ShowRewardAdBlocker();
  std::string mediationCause;
  std::string xPromoCause;
  // Chosen before the first cross-promotion try, which compares its creative with this provider.
  // RetryRewardVideo later reuses the same one.
  m_currentProviderInUse = m_providersWaterfall ? m_providersWaterfall->GetWinningProviderToUse() : nullptr;
  m_currentAdLocation = location;
  // The first source that takes the request stops the chain. Both cross-promotion tries write to
  // the same cause, so the later text wins: if the creative loses to the bid, no video is ready
  // and no-fill is not allowed, the event carries NO_FILL and XPROMO_NO_FILL_IS_NOT_ALLOWED.
  if (TryShowXPromoAd(false, xPromoCause) || TryShowProviderAd(location, mediationCause) ||
      TryShowXPromoAd(true, xPromoCause)) {
    return;
  }
  ZQCore::Umbrella::Analytics().AddEvent(std::make_shared<ZQAnalytics::Analytics::AdNoFillSchema>(
      AD_UNIT_TYPE_REWARD, "", mediationCause, xPromoCause));
  // The blocker, when up, retries and delivers the result.
  if (m_rewardAdBlocker) return;
  // CallRewardCallback is bypassed because it would also clear the showing flag, which this
  // request never set.
  std::function<void(VideoResult)> callback = std::move(m_adCallback);
  m_adCallback = nullptr;
  m_requestPending = false;
  Answer(callback, VideoResult::Failed);
}

// Every early return leaves m_rewardAdBlocker as it was. When it is unset, ShowRewardAd takes that
// as having no blocker and answers a failed request itself.
void AdSystemRewardVideos::ShowRewardAdBlocker() {
  const auto document = ZQCore::Umbrella::GameSettings().GetGameSettings();
  if (!document || !document->adSettings || !document->adSettings->rewardAdBlockerSettings) return;
  if (!document->adSettings->rewardAdBlockerSettings->enabled || !m_delegate) return;
  const std::string path = m_delegate->GetRewardAdBlocker();
  if (path.empty()) return;
  UI::RewardAdBlocker* blocker = ZQCore::PopUpBase::ShowPopup<UI::RewardAdBlocker>(path, nullptr);
  if (!blocker) return;
  blocker->SetDelegate(this);
  m_rewardAdBlocker = blocker;
}

bool AdSystemRewardVideos::TryShowXPromoAd(bool noFill, std::string& xPromoCause) {
  // This gate has to stay first, since the manager pointer is used below without a null check.
  if (!XPromoCanServe(&ZQXPromo::XPromoManager::IsRewardAdAvailable, xPromoCause)) return false;
  ZQXPromo::XPromoManager* xPromo = m_xPromoManager;
  AdsProviderBase* provider = m_currentProviderInUse.get();
  std::string adUniqueId;
  if (noFill) {
    if (!xPromo->IsRewardNoFillAllowed()) {
      xPromoCause = "XPROMO_NO_FILL_IS_NOT_ALLOWED";
      return false;
    }
    adUniqueId = GenerateUniqueAdId("XPromoRVNoFill");
  } else {
    // Without noFill the creative must win against the provider's offer, and the ad then takes
    // over the AdUnitIdentifier of the provider's impression record. With no provider or no record
    // an id is generated from the XPromoRV prefix.
    if (!xPromo->CanDisplayRewardAd(provider)) return false;
    std::optional<CoreMediatorImpressionData> record;
    if (provider) record = provider->GetCoreRewardImpressionData();
    adUniqueId = record ? record->AdUnitIdentifier : GenerateUniqueAdId("XPromoRV");
  }
  // Set first: an outcome delivered inside the show call clears it again.
  const bool simulated = IsXPromoSimulationMode();
  if (!simulated) SetIsAdShowing(true);
  xPromo->ShowRewardAd(adUniqueId, m_currentAdLocation, provider, noFill,
                       [this] { SendCorvaneAdEvent(AdInteraction::SHOWN, true, 0); });
  // In simulation mode the show call is made but reported as not shown, so ShowRewardAd goes on to
  // the next source. The event handlers likewise keep simulated ads from settling the request.
  return !simulated;
}

bool AdSystemRewardVideos::TryShowProviderAd(const std::string& location, std::string& mediationCause) {
  // The local copy keeps the provider alive through the show call. An outcome delivered inside it
  // can run the game's callback, which may start a new request and replace m_currentProviderInUse.
  const std::shared_ptr<AdsProviderBase> provider = m_currentProviderInUse;
  if (!provider || !provider->IsRewardedVideoAvailable(location)) {
    mediationCause = "NO_FILL";
    return false;
  }
  // Set first: an outcome delivered inside the show call clears it again.
  SetIsAdShowing(true);
  provider->ShowRewardedVideo(m_currentAdLocation, [this] { SendCorvaneAdEvent(AdInteraction::SHOWN, false, 0); });
  return true;
}

void AdSystemRewardVideos::RetryRewardVideo() {
  // A retry stays with the provider and location of the original request; it neither consults the
  // waterfall again nor tries cross-promotion.
  const std::shared_ptr<AdsProviderBase> provider = m_currentProviderInUse;
  if (m_currentAdLocation.empty() || !provider) return;
  // The flag means a video was handed over: only a ready one starts.
  if (provider->IsRewardedVideoAvailable(m_currentAdLocation)) SetIsAdShowing(true);
  provider->ShowRewardedVideo(m_currentAdLocation, nullptr);
}

void AdSystemRewardVideos::KillRewardAdBlocker() {
  // Removed explicitly because CallRewardCallback takes the blocker down only while a request is
  // pending.
  RemoveRewardAdBlocker();
  CallRewardCallback(VideoResult::Failed);
  AdEvents::SendAdFailedShowEvent();
}

void AdSystemRewardVideos::RewardAdBlockerGone() {
  // The popup has already gone, so the reference is dropped without calling Remove on it.
  m_rewardAdBlocker = nullptr;
  CallRewardCallback(VideoResult::Failed);
}

void AdSystemRewardVideos::RemoveRewardAdBlocker() {
  if (UI::RewardAdBlocker* blocker = m_rewardAdBlocker.Get()) blocker->Remove();
  m_rewardAdBlocker = nullptr;
}

void AdSystemRewardVideos::AdLoadedEvent() {
  // A load matters here only while a blocker is waiting for one; otherwise the event is ignored.
  UI::RewardAdBlocker* blocker = m_rewardAdBlocker.Get();
  if (!blocker) return;
  blocker->AdLoaded();
  // Past its give-up point nothing will retry: end the request rather than leave it waiting.
  if (blocker->IsFinished()) KillRewardAdBlocker();
}

void AdSystemRewardVideos::AdStartedEvent(bool isXPromoAd) {
  if (isXPromoAd && IsXPromoSimulationMode()) return;
  AdEvents::SendAdStartedShowEvent();
  // Only the blocker ends here. The request stays pending until the reward, skip or failure event
  // brings its result.
  RemoveRewardAdBlocker();
}

void AdSystemRewardVideos::AdRewardedEvent(bool isXPromoAd) {
  SendCorvaneAdEvent(AdInteraction::REWARDED, isXPromoAd, 0);
  // A simulated ad is reported to analytics above but must not settle the real request, which may
  // be waiting on a provider's video.
  if (isXPromoAd && IsXPromoSimulationMode()) return;
  if (!isXPromoAd) ZQCore::Firebase::FirebaseAdsTracker::FirebaseAdWatchedEvent();
  // Sent while m_currentAdLocation still belongs to this request; the callback below may start
  // another one and overwrite it.
  SendShownEvents(m_currentAdLocation);
  CallRewardCallback(VideoResult::Finished);
}

void AdSystemRewardVideos::AdSkippedEvent(bool isXPromoAd) {
  SendCorvaneAdEvent(AdInteraction::SKIPPED, isXPromoAd, 0);
  if (isXPromoAd && IsXPromoSimulationMode()) return;
  CallRewardCallback(VideoResult::Skipped);
  SendShownEvents(m_currentAdLocation);
}

void AdSystemRewardVideos::SendShownEvents(const std::string& location) {
  // A listener that throws must neither lose the result nor keep the other event from going out.
  const auto guarded = [](void (*send)(const std::string&), const std::string& at) {
    try {
      send(at);
    } catch (const std::exception& error) {
      Engine::Log::Warning(std::string("Reward Videos: a shown event's listener threw: ") + error.what());
    } catch (...) {
      Engine::Log::Warning("Reward Videos: a shown event's listener threw");
    }
  };
  guarded(&AdEvents::SendRewardAdShownEvent, location);
  guarded(&AdEvents::SendAdShownEvent, location);
}

void AdSystemRewardVideos::AdShowFailedEvent(int code, bool isXPromoAd) {
  SendCorvaneAdEvent(AdInteraction::FAILED, isXPromoAd, 0);
  if (isXPromoAd && IsXPromoSimulationMode()) return;
  // Code 520 ends the request at once, even if the blocker still has retries left.
  if (code == ERROR_CODE_NO_INTERNET) {
    RemoveRewardAdBlocker();
    CallRewardCallback(VideoResult::FailedNoInternet);
  } else {
    if (UI::RewardAdBlocker* blocker = m_rewardAdBlocker.Get()) {
      // The blocker has to hear of the failure before IsFinished is read, as the answer decides
      // the path. Unfinished, it keeps the request pending with no callback and no failed-show
      // event; finished, it is removed and the game gets Failed.
      blocker->AdShowFailed();
      if (!blocker->IsFinished()) {
        // The blocker keeps trying; the failed video is no longer on screen.
        if (m_requestPending) SetIsAdShowing(false);
        return;
      }
      RemoveRewardAdBlocker();
    }
    CallRewardCallback(VideoResult::Failed);
  }
  AdEvents::SendAdFailedShowEvent();
}

void AdSystemRewardVideos::CallRewardCallback(VideoResult result) {
  // Besides stopping a second answer, this keeps a stray outcome from clearing the showing flag
  // when no request is pending.
  if (!m_requestPending) return;
  RemoveRewardAdBlocker();
  SetIsAdShowing(false);
  std::function<void(VideoResult)> callback = std::move(m_adCallback);
  m_adCallback = nullptr;
  // Cleared before the callback runs, so the game can ask for the next video from inside it. Left
  // set, that nested request would be answered Failed at once.
  m_requestPending = false;
  Answer(callback, result);
}

void AdSystemRewardVideos::Answer(const std::function<void(VideoResult)>& callback, VideoResult result) {
  if (!callback) return;
  try {
    callback(result);
  } catch (const std::exception& error) {
    Engine::Log::Error(std::string("Reward Videos: the game's callback threw: ") + error.what());
  } catch (...) {
    Engine::Log::Error("Reward Videos: the game's callback threw");
  }
}

std::optional<std::vector<std::string>> AdSystemRewardVideos::GetWaterfallFromAdsPlacementProvider(
    const ZQGameSettings::GameSettings::AdPlacementProviderWaterfall& waterfall) {
  return waterfall.reward;
}

void AdSystemRewardVideos::DealProviderAd() { DealAllProviders<&AdsProviderBase::DealRewards>(m_providersWaterfall.get()); }

std::shared_ptr<AdSystemBase::AdSchema> AdSystemRewardVideos::GetNewAdSchema(bool isXPromoAd) {
  return std::make_shared<ZQAnalytics::Analytics::AdRewardSchema>(GetMediatorName(isXPromoAd), m_currentAdLocation);
}

// The id comes from whichever side showed the ad: the manager's displaying id or the provider's
// impression record. With no manager, provider or record the schema is left without an id from
// here.
void AdSystemRewardVideos::SetAdUniqueIDToSchema(bool isXPromoAd, AdSchema& schema) {
  if (isXPromoAd) {
    if (m_xPromoManager) schema.SetAdUniqueID(m_xPromoManager->GetDisplayingRewardAdId());
    return;
  }
  if (!m_currentProviderInUse) return;
  if (auto record = m_currentProviderInUse->GetCoreRewardImpressionData()) schema.SetAdUniqueID(record->AdUnitIdentifier);
}

}  // namespace ZQAds::Ads
