/*
 * Picks which cross-promotion ad each ad type would show and runs a full-screen show from its
 * start to its outcome. A settings update requests campaigns; the answer is grouped into ads filed
 * by ad type and lane. A random draw preselects a testing ad, a prediction preselects an ML ad,
 * and one of the two becomes the type's selection. Preselecting also starts caching, and once
 * every stage of the creative is cached a display driver is built, which makes the ad ready. A
 * show takes that driver out of the ready set, and the finished event at the end starts a new
 * draw.
 */
#include "xpromo/XPromoManager.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "ads/AdEvents.h"
#include "ads/AdsProviderBase.h"
#include "analytics/AdSchemas.h"
#include "analytics/CrossPromoAttributionInfo.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/AttributionAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "engine/Log.h"
#include "xpromo/BucketXPromo.h"
#include "xpromo/XPromoEvents.h"
#include "core/services/IServer.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/CoroutineHelper.h"
#include "engine/Application.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "server/AuthDetails.h"
#include "server/ResponseObjectHandler.h"
#include "server/ServerEvents.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"
#include "xpromo/DisplayDriverManager.h"

namespace ZQXPromo {

using ZQServer::Requests::XPromoCampaign;
using ZQServer::Requests::XPromoCreative;
using ZQServer::Requests::XPromoCreativeExtensions;
using ZQServer::Requests::XPromoStruct;

namespace {

// Read afresh on each call, so a settings update counts from the next question on. Null until game
// settings with an xPromo part exist, and each caller picks its own fallback: the feature is off,
// no-fill is refused, the margin is 1, but the device counts as supported.
std::shared_ptr<ZQGameSettings::GameSettings::XPromoSettings> Settings() {
  const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  return settings ? settings->xPromoSettings : nullptr;
}

// The order matters where a search stops at its first match: ForceAdSelection tries interstitials
// first and big banners last.
constexpr XPromoCreativeExtensions::AdType kAdTypes[] = {
    XPromoCreativeExtensions::AdType::INTERSTITIAL, XPromoCreativeExtensions::AdType::REWARD,
    XPromoCreativeExtensions::AdType::BANNER, XPromoCreativeExtensions::AdType::BIG_BANNER};

// Serves both as a key in GenerateHashTable and as the start of the failure messages in
// ShowFullScreenAd, so changing a name changes both.
const char* AdTypeName(XPromoCreativeExtensions::AdType adType) {
  switch (adType) {
    case XPromoCreativeExtensions::AdType::INTERSTITIAL:
      return "INTERSTITIAL";
    case XPromoCreativeExtensions::AdType::REWARD:
      return "REWARD";
    case XPromoCreativeExtensions::AdType::BANNER:
      return "BANNER";
    case XPromoCreativeExtensions::AdType::BIG_BANNER:
      return "BIG_BANNER";
  }
  return "UNKNOWN";
}

const char* LaneName(XPromoLaneType lane) {
  switch (lane) {
    case XPromoLaneType::TESTING:
      return "TESTING";
    case XPromoLaneType::ML:
      return "ML";
    default:
      return "UNKNOWN";
  }
}

// The lane comes from the campaign type and is not stored in the ad. InitializeXPromoAds files ads
// by the same rule, so this finds the slot an ad was put in.
XPromoLaneType LaneOf(const XPromoAd& ad) {
  return XPromoLanesGroup<XPromoManager::AdList>::GetLaneFromCampaign(ad.GetCampaignType());
}

// Holds a dropped driver until the end of the frame; its parameter lives in the routine's frame.
Engine::Routine ReleaseAtEndOfFrame(std::shared_ptr<UI::DisplayDriverManager> /*driver*/) {
  co_await Engine::EndOfFrame();
}

}  // namespace

// Subscribes and prepares empty lanes but requests nothing: the first request waits for a
// GameSettingsUpdated event. The listeners are registered under this object, which is how the
// destructor finds them again.
XPromoManager::XPromoManager(ZQCore::Services::IServer* server) : m_server(server) {
  ZQAds::Ads::AdEvents::OnMediatorRevenuePaidEvent.Add(
      this, [this](const ZQAds::Ads::CoreMediatorImpressionData& data) { OnAdImpressionPaidEvent(data); });
  ZQAds::Ads::AdEvents::OnFullscreenAdFinishedEvent.Add(this,
                                                        [this](ZQAds::AdType adType) {
    PreselectTestingAdForAllTypesOnlyIfThereIsNoAdSelected(adType);
  });
  ZQGameSettings::GameSettings::GameSettingsEvents::GameSettingsUpdated.Add(this, [this] { UpdateAdSettings(); });
  m_xPromoCountersManager = std::make_unique<XPromoLowLatencyCountersManager>(this);
  // With no campaigns this only gives every type and both lanes an empty list, so lookups before
  // the first server answer find a list with no ads in it.
  InitializeXPromoAds(nullptr, {});
}

XPromoManager::~XPromoManager() {
  ZQAds::Ads::AdEvents::OnMediatorRevenuePaidEvent.Remove(this);
  ZQAds::Ads::AdEvents::OnFullscreenAdFinishedEvent.Remove(this);
  ZQGameSettings::GameSettings::GameSettingsEvents::GameSettingsUpdated.Remove(this);
  // TryToRequestAds may have added several listeners under this object, so one Remove is not
  // enough; the loop runs until Remove reports that none was left.
  while (ZQServer::Events::ServerEvents::NewPlayer.Remove(this)) {
  }
}

// The device check has to come before the draw, because PreselectTestingAd does nothing on an
// unsupported device. The draw here uses the ads already held; those from a new answer get their
// own draw in GetXPromoFromServerSuccess.
void XPromoManager::UpdateAdSettings() {
  TryToRequestAds();
  if (const auto settings = Settings()) XPromoAd::SetCampaignIndexResetTime(settings->testingAdsResetTime);
  CheckDeviceRequirements();
  PreselectTestingAdForAllTypes();
}

// Does nothing while the feature is off. With a known player id the request goes out at once;
// without one it waits for the NewPlayer event, since the campaigns are asked for on behalf of a
// player.
void XPromoManager::TryToRequestAds() {
  if (!IsXPromoEnabled()) return;
  m_xpromoServer = std::make_unique<ZQServer::Requests::XPromoServer>(this);
  if (m_server && !m_server->GetAuthDetails().authPlayerId.empty()) {
    RequestXPromoFromServer();
    return;
  }
  // One more listener per update without a player: their identical requests join in the queue.
  ZQServer::Events::ServerEvents::NewPlayer.Add(
      this, [this](const std::shared_ptr<ZQServer::Requests::Player>& player) { HandleNewPlayer(player); });
}

void XPromoManager::RequestXPromoFromServer() {
  if (m_xpromoServer) m_xpromoServer->GetXPromo(QUORVO_SDK_VERSION);
}

void XPromoManager::HandleNewPlayer(const std::shared_ptr<ZQServer::Requests::Player>& /*player*/) {
  RequestXPromoFromServer();
}

// An empty handler is treated as an answer without campaigns: the lanes are emptied and the draw
// that follows finds nothing. The lanes must be filled before that draw, and the device check must
// precede it as well.
void XPromoManager::GetXPromoFromServerSuccess(Handler handler) {
  std::vector<std::shared_ptr<XPromoCreative>> creatives;
  std::shared_ptr<XPromoStruct> xPromoStruct;
  if (handler) {
    for (int i = 0; i < handler->GetNumHits(); ++i) {
      if (auto creative = handler->GetHitFromIndex<XPromoCreative>(i)) creatives.push_back(std::move(creative));
    }
    xPromoStruct = handler->GetHelperObject<XPromoStruct>();
  }
  CheckDeviceRequirements();
  InitializeXPromoAds(xPromoStruct, creatives);
  m_xPromoCountersManager->SetHasReceivedXPromoCampaings();
  PreselectTestingAdForAllTypes();
}

// Rebuilds both lanes of every type from one answer. Preselected and selected ads are left alone,
// so an ad from the previous answer can stay preselected after it has gone from the lists.
// Campaign entries sharing a campaignID become one ad. For example, ordered campaigns A, B and
// weighted campaigns B, C give three ads, A, B and C, where B holds two entries.
void XPromoManager::InitializeXPromoAds(const std::shared_ptr<XPromoStruct>& xPromoStruct,
                                        const std::vector<std::shared_ptr<XPromoCreative>>& creatives) {
  for (AdType adType : kAdTypes) {
    m_allAds.Add(adType, XPromoLaneType::TESTING, AdList{});
    m_allAds.Add(adType, XPromoLaneType::ML, AdList{});
  }
  if (!xPromoStruct) return;
  m_lifetimeLtv = xPromoStruct->currentLtv;

  // The first hit with an id wins.
  std::unordered_map<std::string, std::shared_ptr<XPromoCreative>> creativesById;
  for (const auto& creative : creatives) creativesById.try_emplace(creative->objectID, creative);

  // The map that collects the groups has no order of its own, so the ids are kept here in order of
  // first appearance, ordered campaigns ahead of weighted ones.
  std::vector<std::string> groupOrder;
  std::unordered_map<std::string, std::vector<std::shared_ptr<XPromoCampaign>>> groups;
  for (const auto* list : {&xPromoStruct->orderedCampaigns, &xPromoStruct->weightedCampaigns}) {
    if (!list->has_value()) continue;
    for (const auto& campaign : **list) {
      if (!campaign) continue;
      auto [group, added] = groups.try_emplace(campaign->campaignID);
      if (added) groupOrder.push_back(campaign->campaignID);
      group->second.push_back(campaign);
    }
  }

  for (const std::string& campaignID : groupOrder) {
    auto& entries = groups[campaignID];
    const auto creative = creativesById.find(entries.front()->creativeID);
    // The first entry of a group decides its creative. A campaign whose creative did not come with
    // the answer is dropped, as there would be nothing to display.
    if (creative == creativesById.end()) continue;
    auto ad = std::make_shared<XPromoAd>(creative->second, std::move(entries));
    const XPromoLaneType lane = XPromoLanesGroup<AdList>::GetLaneFromCampaign(ad->GetCampaignType());
    // Only the testing and ML lanes are drawn from, so an ad of any other campaign type is left
    // out here.
    if (lane == XPromoLaneType::UNKNOWN) continue;
    const AdType adType = ad->GetAdType();
    // The list is read out as a copy, extended and stored again; changing the copy alone would
    // leave the lane as it was.
    AdList list = m_allAds.Get(adType, lane).value_or(AdList{});
    list.push_back(std::move(ad));
    m_allAds.Add(adType, lane, std::move(list));
  }
}

// Without settings there is no memory limit to compare with, so the device passes. Memory equal to
// the limit passes too.
void XPromoManager::CheckDeviceRequirements() {
  const auto settings = Settings();
  m_isDeviceSupported = !settings || Engine::Application::systemMemorySize() >= settings->systemMemorySize;
}

bool XPromoManager::IsXPromoEnabled() const {
  const auto settings = Settings();
  return settings && settings->enableXPromo;
}

// Adds up the revenue of paid impressions in memory; nothing here saves the sum. An impression
// without a revenue figure adds nothing.
void XPromoManager::OnAdImpressionPaidEvent(const ZQAds::Ads::CoreMediatorImpressionData& impressionData) {
  if (impressionData.Revenue) m_ltvSinceBoot += static_cast<float>(*impressionData.Revenue);
}

// Takes the predicted bids into the ML ads and preselects the highest bidder of each ad type. A
// type for which no prediction matches an ad keeps the ML ad it had.
void XPromoManager::SetXPromoPredictResponse(
    const std::vector<std::shared_ptr<ZQServer::Requests::XPromoPredict>>& predictions) {
  std::vector<std::pair<AdType, std::shared_ptr<XPromoAd>>> best;
  for (const auto& prediction : predictions) {
    if (!prediction) continue;
    const AdType adType = ZQServer::Requests::XPromoPredictExtensions::GetAdType(*prediction);
    std::shared_ptr<XPromoAd> ad = GetMLAdFromPrediction(adType, *prediction);
    if (!ad) continue;
    // Written for each matched ad, including those that lose, so CanDisplayAd and the lane
    // comparison later work with the predicted bid as upper limit. The campaign needs no null test
    // because GetMLAdFromPrediction returns only ads that have one.
    ad->Campaign()->maxBid = prediction->bid;
    ad->SetMlPredictValues(prediction->model_bid, prediction->ltv);
    auto held = std::find_if(best.begin(), best.end(), [adType](const auto& entry) { return entry.first == adType; });
    if (held == best.end()) {
      best.emplace_back(adType, std::move(ad));
    } else if (ad->Campaign()->maxBid > held->second->Campaign()->maxBid) {
      held->second = std::move(ad);
    }
  }
  for (auto& [adType, ad] : best) PreselectMLAd(adType, std::move(ad));
}

// Matches by campaign id within the ML lane of the predicted type; a prediction for a campaign not
// held there yields null and is skipped by the caller.
std::shared_ptr<XPromoAd> XPromoManager::GetMLAdFromPrediction(AdType adType,
                                                               const ZQServer::Requests::XPromoPredict& prediction) const {
  const auto lane = m_allAds.Get(adType, XPromoLaneType::ML);
  if (!lane) return nullptr;
  for (const auto& ad : *lane) {
    const auto campaign = ad ? ad->Campaign() : nullptr;
    if (campaign && campaign->campaignID == prediction.campaignId) return ad;
  }
  return nullptr;
}

// The old ML ad goes together with its driver, even when no successor is given. The new ad can be
// selected at once but is not ready until caching has finished and a driver exists.
void XPromoManager::PreselectMLAd(AdType adType, std::shared_ptr<XPromoAd> nextMLAd) {
  DropPreselection(adType, XPromoLaneType::ML);
  if (nextMLAd) {
    m_preselectedAds.Add(adType, XPromoLaneType::ML, nextMLAd);
    CacheAd(nextMLAd);
  }
  SelectNextAd(adType);
}

// Draws a testing ad: the lane is shuffled, then the first ad whose own random number passes is
// taken. All draws may fail, which leaves the type without a testing ad. With two ads of
// probability 0.5 and margin 1, each is chosen with 0.5 * 0.5 + 0.5 * 0.5 * 0.5 = 0.375, and none
// with 0.25. It does not update the selection, so callers follow it with SelectNextAd.
void XPromoManager::PreselectTestingAd(AdType adType) {
  if (!m_isDeviceSupported) return;
  std::optional<AdList> lane = m_allAds.Get(adType, XPromoLaneType::TESTING);
  if (!lane) return;
  DropPreselection(adType, XPromoLaneType::TESTING);

  AdList& ads = *lane;
  // A Fisher-Yates shuffle: j may equal i, which leaves the ad in place. Without the shuffle, ads
  // early in the list would get their draw first each time and be favoured.
  for (int i = static_cast<int>(ads.size()) - 1; i >= 1; --i) {
    const int j = Engine::Random::Range(0, i + 1);
    std::swap(ads[static_cast<size_t>(i)], ads[static_cast<size_t>(j)]);
  }
  m_allAds.Add(adType, XPromoLaneType::TESTING, ads);

  const float margin = GetTestingAdProbabilityMargin();
  for (const auto& ad : ads) {
    if (!ad || !ad->Campaign()) continue;
    Engine::RandomGenerator generator;
    // The margin scales every ad's chance alike: margin 2 and probability 0.3 pass for draws up to
    // 0.6, and a product of 1 or more passes for any draw.
    if (generator.NextDouble() <= static_cast<double>(margin * ad->GetProbability())) {
      m_preselectedAds.Add(adType, XPromoLaneType::TESTING, ad);
      CacheAd(ad);
      return;
    }
  }
}

void XPromoManager::PreselectTestingAdForAllTypes() {
  for (AdType adType : kAdTypes) {
    PreselectTestingAd(adType);
    SelectNextAd(adType);
  }
}

// Runs when a full-screen ad has finished, including the finished events this class sends itself.
// Every type loses its selection and gets a new draw, whichever type finished. The false means the
// cleared ads are not counted as displayed; EndDisplay does that for an ad that was shown.
void XPromoManager::PreselectTestingAdForAllTypesOnlyIfThereIsNoAdSelected(ZQAds::AdType /*typeOfAd*/) {
  for (AdType adType : kAdTypes) {
    ClearPreviousAd(adType, false);
    PreselectTestingAd(adType);
    SelectNextAd(adType);
  }
}

// Recomputes the selection from the two preselected ads. The old selection is erased first, so a
// type with nothing preselected ends up with none.
void XPromoManager::SelectNextAd(AdType adType) {
  m_selectedAds.erase(adType);
  if (!m_preselectedAds.ContainsAdType(adType)) return;
  SelectAdFromAllLanes(m_preselectedAds.Get(adType, XPromoLaneType::TESTING).value_or(nullptr),
                       m_preselectedAds.Get(adType, XPromoLaneType::ML).value_or(nullptr), adType);
}

void XPromoManager::SelectAdFromAllLanes(std::shared_ptr<XPromoAd> testingAd, std::shared_ptr<XPromoAd> mlAd,
                                         AdType adType) {
  if (!testingAd && !mlAd) return;
  if (!testingAd || !mlAd) {
    m_selectedAds[adType] = testingAd ? testingAd : mlAd;
    return;
  }
  if (GetAdExclusiveFlag()) {
    m_isTestingAdExclusiveProbability = GetAdExclusiveProbabilityFlag();
    m_selectedAds[adType] = m_isTestingAdExclusiveProbability ? testingAd : mlAd;
    return;
  }
  const auto mlCampaign = mlAd->Campaign();
  const auto testingCampaign = testingAd->Campaign();
  const float mlBid = mlCampaign ? mlCampaign->maxBid : 0;
  const float testingBid = testingCampaign ? testingCampaign->maxBid : 0;
  m_selectedAds[adType] = mlBid >= testingBid ? mlAd : testingAd;
}

void XPromoManager::ClearPreviousAd(AdType adType, bool wasAdDisplayed) {
  m_displayingAdInfo.erase(adType);
  const auto selected = m_selectedAds.find(adType);
  if (selected == m_selectedAds.end()) return;
  const std::shared_ptr<XPromoAd> ad = selected->second;
  m_selectedAds.erase(selected);
  if (wasAdDisplayed && ad) ad->CampaignDisplayed();
}

// Requests every stage under the creative's name, so the reports that reach
// GetWebResourceCacheFinished tell which creative they belong to but not which stage.
void XPromoManager::CacheAd(const std::shared_ptr<XPromoAd>& ad) {
  if (!ad || !ad->Creative() || !ad->Creative()->stages) return;
  // A copy: an answer from the cache may arrive at once and change the creative's owner.
  const auto creative = ad->Creative();
  const auto stages = *creative->stages;
  for (const auto& stage : stages) {
    if (stage) ZQCore::Umbrella::Core().CacheResource(stage->url, creative->name, this);
  }
}

void XPromoManager::GetWebResourceCacheFinished(const std::string& resourceId, bool succeeded) {
  struct Match {
    AdType adType;
    XPromoLaneType lane;
    std::shared_ptr<XPromoAd> ad;
  };
  // Several preselected ads can share one creative, so one report may concern more than one slot.
  // They are collected first because handling a failure changes the preselections being searched.
  std::vector<Match> matches;
  for (AdType adType : kAdTypes) {
    for (XPromoLaneType lane : {XPromoLaneType::TESTING, XPromoLaneType::ML}) {
      const auto ad = m_preselectedAds.Get(adType, lane).value_or(nullptr);
      if (ad && ad->Creative() && ad->Creative()->name == resourceId) matches.push_back({adType, lane, ad});
    }
  }
  for (const Match& match : matches) {
    // An earlier match's outcome may have replaced this one.
    if (m_preselectedAds.Get(match.adType, match.lane).value_or(nullptr) != match.ad) continue;
    if (!succeeded) {
      AdLoadFailed(match.ad);
      continue;
    }
    // One report arrives per stage, so the driver has to wait for the last: with three stages, the
    // first two reports normally stop here and the third goes on.
    if (!IsAdCached(match.ad)) continue;
    const AdType adType = match.ad->GetAdType();
    const XPromoLaneType lane = LaneOf(*match.ad);
    // Repeated reports for a cached creative must not replace a driver that is already there.
    if (m_adDisplayers.Get(adType, lane).value_or(nullptr)) continue;
    auto driver = std::make_shared<UI::DisplayDriverManager>();
    // Stored before it is initialised, so that a failure reported during the call finds the driver
    // in its slot, where AdLoadFailed can release it.
    m_adDisplayers.Add(adType, lane, driver);
    driver->InitializeCrossPromo(match.ad, [this](const std::shared_ptr<XPromoAd>& failed) { AdLoadFailed(failed); });
  }
}

// A creative without stages counts as not cached, since there would be nothing to build a driver
// from. One missing stage is enough for false.
bool XPromoManager::IsAdCached(const std::shared_ptr<XPromoAd>& ad) const {
  if (!ad || !ad->Creative() || !ad->Creative()->stages || ad->Creative()->stages->empty()) return false;
  for (const auto& stage : *ad->Creative()->stages) {
    if (!stage || !ZQCore::Umbrella::Core().IsResourceCached(stage->url)) return false;
  }
  return true;
}

// Takes a failed ad out of its lane, where it stays out until the lanes are rebuilt, and selects
// again. A testing ad is replaced by a new draw; an ML ad has no replacement until the next
// prediction, so the testing ad, if there is one, takes over.
void XPromoManager::AdLoadFailed(const std::shared_ptr<XPromoAd>& ad) {
  if (!ad) return;
  const AdType adType = ad->GetAdType();
  const XPromoLaneType lane = LaneOf(*ad);
  // The preselection is checked as well as the list, because an ad from an earlier answer can
  // still be preselected after the lists were rebuilt.
  bool known = m_preselectedAds.Get(adType, lane).value_or(nullptr) == ad;
  if (std::optional<AdList> list = m_allAds.Get(adType, lane)) {
    const auto found = std::find(list->begin(), list->end(), ad);
    if (found != list->end()) {
      known = true;
      list->erase(found);
      m_allAds.Add(adType, lane, std::move(*list));
    }
  }
  // A driver reports each stage it cannot build: the first report handled it.
  if (!known) return;

  // The selection goes, but not a displaying record: the ad on screen still reports its outcome.
  if (SelectedAd(adType) == ad) ad->CampaignDisplayed();
  m_selectedAds.erase(adType);
  if (ad->IsTestingAd()) {
    PreselectTestingAd(adType);
  } else if (m_preselectedAds.Get(adType, XPromoLaneType::ML).value_or(nullptr) == ad) {
    DropPreselection(adType, XPromoLaneType::ML);
  }
  SelectNextAd(adType);
}

// A margin of 0 counts as not set and becomes 1, which leaves the ads' own probabilities
// unchanged.
float XPromoManager::GetTestingAdProbabilityMargin() const {
  const auto settings = Settings();
  if (!settings || settings->testingAdProbabilityMargin == 0) return 1;
  return settings->testingAdProbabilityMargin;
}

bool XPromoManager::GetAdExclusiveFlag() const {
  const auto settings = Settings();
  return settings && settings->useAdExclusiveFlag;
}

bool XPromoManager::GetAdExclusiveProbabilityFlag() const {
  const auto settings = Settings();
  const float probability = settings ? settings->testingAdExclusiveProbability : 0;
  // The lower bound is the smallest positive float rather than 0, so a probability of 0 does not
  // let the testing ad through on a draw of exactly 0.
  return Engine::Random::Range(1.401298e-45f, 1.0f) <= probability;
}

// Selects the first ad found with this campaign id, without a draw or a bid comparison, and stops
// there. An unknown id changes nothing. The choice lasts only until the next SelectNextAd for the
// type.
void XPromoManager::ForceAdSelection(const std::string& campaignID) {
  for (AdType adType : kAdTypes) {
    for (XPromoLaneType lane : {XPromoLaneType::TESTING, XPromoLaneType::ML}) {
      for (const auto& ad : m_allAds.Get(adType, lane).value_or(AdList{})) {
        const auto campaign = ad ? ad->Campaign() : nullptr;
        if (!campaign || campaign->campaignID != campaignID) continue;
        for (XPromoLaneType driverLane : {XPromoLaneType::TESTING, XPromoLaneType::ML}) {
          // A driver left in the lane would keep GetWebResourceCacheFinished from building one for
          // the forced ad, and IsAdReady would accept the old one in its place.
          ReleaseDisplayer(adType, driverLane);
        }
        m_preselectedAds.Add(adType, lane, ad);
        m_selectedAds[adType] = ad;
        CacheAd(ad);
        return;
      }
    }
  }
}

// A snapshot of the state as nested tables: ad type, then lane, then ad. Types without ads still
// appear with empty tables, except under the selected ads, which list only types that have a
// selection.
ZQCore::Json::Table XPromoManager::GenerateHashTable() const {
  using ZQCore::Json::Table;
  using ZQCore::Json::Value;
  Table all;
  Table preselected;
  Table selected;
  for (AdType adType : kAdTypes) {
    Table lanes;
    Table preselectedLanes;
    for (XPromoLaneType lane : {XPromoLaneType::TESTING, XPromoLaneType::ML}) {
      if (const auto ads = m_allAds.Get(adType, lane)) {
        Table list;
        for (size_t i = 0; i < ads->size(); ++i) {
          // The number is the ad's place in the lane at this moment; the testing lane is
          // reshuffled on each draw, so it does not identify an ad between two snapshots.
          if ((*ads)[i]) list.Set("ad " + std::to_string(i), (*ads)[i]->GenerateHashTable());
        }
        lanes.Set(LaneName(lane), std::move(list));
      }
      if (const auto ad = m_preselectedAds.Get(adType, lane).value_or(nullptr)) {
        preselectedLanes.Set(LaneName(lane), ad->GenerateHashTable());
      }
    }
    all.Set(AdTypeName(adType), std::move(lanes));
    preselected.Set(AdTypeName(adType), std::move(preselectedLanes));
    if (const auto ad = SelectedAd(adType)) selected.Set(AdTypeName(adType), ad->GenerateHashTable());
  }
  Table ltv;
  ltv.Set("lifetime", m_lifetimeLtv);
  ltv.Set("since boost", m_ltvSinceBoot);
  ltv.Set("total", GetCurrentLtv());
  Table playCount;
  playCount.Set("play Count", GetImpressionsCount());
  Table table;
  table.Set("all ads", std::move(all));
  table.Set("preselected ads", std::move(preselected));
  table.Set("selected ads", std::move(selected));
  table.Set("ltv", std::move(ltv));
  table.Set("playCount", std::move(playCount));
  return table;
}

std::shared_ptr<XPromoAd> XPromoManager::SelectedAd(AdType adType) const {
  const auto selected = m_selectedAds.find(adType);
  return selected == m_selectedAds.end() ? nullptr : selected->second;
}

std::shared_ptr<UI::DisplayDriverManager> XPromoManager::AdDisplayer(AdType adType, XPromoLaneType lane) const {
  return m_adDisplayers.Get(adType, lane).value_or(nullptr);
}

// A preselection and its driver go together. If the driver stayed, it would pass for the driver of
// the next ad in the slot and keep that one from being built.
void XPromoManager::DropPreselection(AdType adType, XPromoLaneType lane) {
  m_preselectedAds.Remove(adType, lane);
  ReleaseDisplayer(adType, lane);
}

void XPromoManager::ReleaseDisplayer(AdType adType, XPromoLaneType lane) {
  std::shared_ptr<UI::DisplayDriverManager> driver = m_adDisplayers.Get(adType, lane).value_or(nullptr);
  m_adDisplayers.Remove(adType, lane);
  Release(std::move(driver));
}

// Puts off destroying a driver, because the release is often reached from a callback of that same
// driver. Without a routine runner the driver is parked in the manager instead of being destroyed
// here.
void XPromoManager::Release(std::shared_ptr<UI::DisplayDriverManager> driver) {
  if (!driver) return;
  if (auto* helper = ZQCore::Utils::CoroutineHelper::Instance()) {
    helper->Run(ReleaseAtEndOfFrame(std::move(driver)));
  } else {
    m_releasedDisplayers.push_back(std::move(driver));
  }
}

// The driver is looked up in the lane of the selected ad, so one built for the other lane does not
// count. As a driver is built only after caching, its presence also tells that the stages were
// cached.
bool XPromoManager::IsAdReady(AdType adType) const {
  const auto selected = SelectedAd(adType);
  return selected && m_adDisplayers.Get(adType, LaneOf(*selected)).value_or(nullptr) && m_isDeviceSupported;
}

// Only the two full-screen types have a setting; banners are refused.
bool XPromoManager::IsNoFillAllowed(AdType adType) const {
  const auto settings = Settings();
  if (!settings) return false;
  if (adType == AdType::INTERSTITIAL) return settings->interstitialNoFillAllowed;
  if (adType == AdType::REWARD) return settings->rewardNoFillAllowed;
  return false;
}

bool XPromoManager::IsOnlyNoFillAllowed() const {
  const auto settings = Settings();
  return settings && settings->onlyNoFillMode;
}

bool XPromoManager::SimulationMode() const {
  const auto settings = Settings();
  return settings && settings->simulationMode;
}

// Empty when there is no provider, no impression data, no revenue figure, or the type is not
// full-screen. This keeps an unknown bid apart from a bid of 0, which CanDisplayAd may accept.
std::optional<float> XPromoManager::GetProviderBid(AdType adType, ZQAds::Ads::AdsProviderBase* provider) const {
  if (!provider) return std::nullopt;
  std::optional<ZQAds::Ads::CoreMediatorImpressionData> impression;
  if (adType == AdType::INTERSTITIAL) {
    impression = provider->GetCoreInterstitialImpressionData();
  } else if (adType == AdType::REWARD) {
    impression = provider->GetCoreRewardImpressionData();
  }
  if (!impression || !impression->Revenue) return std::nullopt;
  return static_cast<float>(*impression->Revenue);
}

bool XPromoManager::CanDisplayInterstitialAd(ZQAds::Ads::AdsProviderBase* provider) const {
  const std::optional<float> bid = GetProviderBid(AdType::INTERSTITIAL, provider);
  return bid && CanDisplayAd(AdType::INTERSTITIAL, *bid);
}

bool XPromoManager::CanDisplayRewardAd(ZQAds::Ads::AdsProviderBase* provider) const {
  const std::optional<float> bid = GetProviderBid(AdType::REWARD, provider);
  return bid && CanDisplayAd(AdType::REWARD, *bid);
}

// The provider's bid has to lie within the campaign's range, both ends included, and the player's
// LTV must reach its minimum. With minBid 0.01 and maxBid 0.05, a bid of 0.05 passes and 0.06 does
// not, so the provider's dearer ad is kept. A negative bid is refused whatever the range. In the
// mode that allows only no-fill shows, the answer is false before any bid is compared.
bool XPromoManager::CanDisplayAd(AdType adType, float providerBid) const {
  const auto selected = SelectedAd(adType);
  if (!selected || IsOnlyNoFillAllowed()) return false;
  const auto campaign = selected->Campaign();
  if (!campaign) return false;
  return providerBid >= 0 && campaign->minBid <= providerBid && providerBid <= campaign->maxBid &&
         GetCurrentLtv() >= campaign->minLtv;
}

std::string XPromoManager::GetDisplayingInterstitialAdId() const {
  const auto info = DisplayingAdInfo(AdType::INTERSTITIAL);
  return info ? info->adUnitId : std::string();
}

std::string XPromoManager::GetDisplayingRewardAdId() const {
  const auto info = DisplayingAdInfo(AdType::REWARD);
  return info ? info->adUnitId : std::string();
}

int XPromoManager::GetImpressionsCount() const {
  return ZQCore::Umbrella::Core().GetInt(BucketXPromo::IMPRESSIONS_COUNT, 0);
}

// Stored in the bucket and saved at once, so the count carries over to later sessions.
void XPromoManager::IncreaseImpressionsCount() {
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  core.SetInt(BucketXPromo::IMPRESSIONS_COUNT, GetImpressionsCount() + 1);
  core.SaveBucketData();
}

std::shared_ptr<XPromoAdInfo> XPromoManager::DisplayingAdInfo(AdType adType) const {
  const auto info = m_displayingAdInfo.find(adType);
  return info == m_displayingAdInfo.end() ? nullptr : info->second;
}

std::shared_ptr<UI::DisplayDriverManager> XPromoManager::DisplayingDriver(AdType adType) const {
  const auto driver = m_displayingDrivers.find(adType);
  return driver == m_displayingDrivers.end() ? nullptr : driver->second;
}

void XPromoManager::ShowInterstitialAd(const std::string& adUniqueId, const std::string& adLocation,
                                       ZQAds::Ads::AdsProviderBase* provider, bool providerNoFill,
                                       ShowCalledCallback adShowCalledCallback) {
  ShowFullScreenAd(AdType::INTERSTITIAL, adUniqueId, adLocation, provider, providerNoFill,
                   std::move(adShowCalledCallback));
}

void XPromoManager::ShowRewardAd(const std::string& adUniqueId, const std::string& adLocation,
                                 ZQAds::Ads::AdsProviderBase* provider, bool providerNoFill,
                                 ShowCalledCallback adShowCalledCallback) {
  ShowFullScreenAd(AdType::REWARD, adUniqueId, adLocation, provider, providerNoFill, std::move(adShowCalledCallback));
}

// Runs a show in a fixed order: refusals, the record of the display, taking the driver, start
// events, analytics, then the display itself or its simulation. A refusal reports a failure and
// leaves the impression count alone.
void XPromoManager::ShowFullScreenAd(AdType adType, const std::string& adUniqueId, const std::string& location,
                                     ZQAds::Ads::AdsProviderBase* provider, bool providerNoFill,
                                     ShowCalledCallback adShowCalledCallback) {
  const std::string name = AdTypeName(adType);
  if (providerNoFill && !IsNoFillAllowed(adType)) {
    SendAdShowFailedEvent(adType, name + " no fill ads are not allowed.", 2);
    return;
  }
  if (!IsAdReady(adType)) {
    SendAdShowFailedEvent(adType, "No " + name + " ad is loaded. This shouldn't happen.", 1);
    return;
  }
  const std::optional<float> bid = GetProviderBid(adType, provider);
  const std::shared_ptr<XPromoAd> ad = SelectedAd(adType);
  const auto campaign = ad->Campaign();
  // Read before the count is raised at the end, so the record, analytics and attribution all carry
  // the number of earlier shows: with 4 stored they report 4, and 5 is saved afterwards.
  const int impressions = GetImpressionsCount();
  // An unknown provider bid is recorded as 0 here, while the attribution further down leaves its
  // cost empty.
  auto info = std::make_shared<XPromoAdInfo>(ad, location, adUniqueId, providerNoFill, bid.value_or(0.0f),
                                             campaign->maxBid, ad->MlPredictValues().modelBid,
                                             ad->MlPredictValues().pLTV, impressions, std::string());
  // Recorded before any event or callback, because the outcome handlers look the show up here and
  // ignore or log an outcome without a record.
  m_displayingAdInfo[adType] = info;

  const XPromoLaneType lane = LaneOf(*ad);
  std::shared_ptr<UI::DisplayDriverManager> driver = m_adDisplayers.Get(adType, lane).value_or(nullptr);
  // Taken out of the ready set so that a new preselection during the show cannot release the
  // driver on screen. The type is not ready again until another driver has been built.
  m_adDisplayers.Remove(adType, lane);
  // A driver still held from an earlier show of the type is freed later, not under its own call.
  Release(std::move(m_displayingDrivers[adType]));
  m_displayingDrivers[adType] = driver;

  if (adType == AdType::INTERSTITIAL) {
    XPromoEvents::SendOnInterstitialAdStartedEvent(info);
  } else if (adType == AdType::REWARD) {
    XPromoEvents::SendOnRewardAdStartedEvent(info);
  }
  ZQAds::Ads::AdEvents::SendFullscreenAdStartedEvent(std::nullopt);

  const auto& creative = *ad->Creative();
  ZQCore::Umbrella::Analytics().AddEvent(std::make_shared<ZQAnalytics::Analytics::XPromoAdSchema>(
      XPromoCreativeExtensions::GetAnalyticsAdType(creative), info->adUnitId, campaign->creativeID,
      creative.targetGameID, campaign->campaignID, campaign->type, campaign->tenjinCampaignName,
      ad->GetProbability(), campaign->minLtv, campaign->maxBid, campaign->minBid, GetCurrentLtv(),
      campaign->impressionIndex, impressions, providerNoFill, SimulationMode()));

  if (SimulationMode()) {
    // Nothing is displayed: the taken driver goes unused.
    m_displayingDrivers.erase(adType);
    Release(std::move(driver));
    // A simulated show finishes at once, so listeners get the same start and finish events and the
    // impression still counts. The show callback and the attribution belong to a real display and
    // are left out.
    AdDisplayFinished(adType);
  } else {
    if (adShowCalledCallback) adShowCalledCallback();
    auto attribution = ZQAttribution::Attribution::CrossPromoAttributionInfo::GetInfoFromCampaignUrl(
        campaign->clickUrl, campaign->campaignID);
    if (attribution) {
      attribution->SetHasProviderFill(!providerNoFill);
      attribution->SetAdUniqueId(adUniqueId);
      attribution->SetAdImpressionCount(impressions);
      attribution->SetCampaignCost(bid ? std::optional<double>(*bid) : std::nullopt);
    }
    ZQCore::Umbrella::Attribution().AttributeCrossPromoImpression(attribution);
    if (driver) {
      // The driver can outlive this manager until the end of a frame or longer, so its callbacks
      // hold a weak token and do nothing once the token is gone.
      const std::weak_ptr<int> alive = m_lifeToken;
      // Turns a member function into a callback without arguments, bound to this ad type, so that
      // the four outcomes share one lifetime check.
      auto outcome = [this, alive, adType](void (XPromoManager::*handler)(AdType)) {
        return [this, alive, adType, handler] {
          if (!alive.expired()) (this->*handler)(adType);
        };
      };
      driver->DisplayCrossPromo(info, attribution, outcome(&XPromoManager::AdDisplayFailed),
                                outcome(&XPromoManager::AdDisplaySkipped), outcome(&XPromoManager::AdDisplayFinished),
                                outcome(&XPromoManager::AdDisplayClicked));
    }
  }
  IncreaseImpressionsCount();
}

// Reports a show that did not begin. Only the reward event carries the code: 2 when no-fill is not
// allowed, 1 when no ad is ready. The finished event follows although nothing started, and through
// the constructor's listener it leads to a new draw.
void XPromoManager::SendAdShowFailedEvent(AdType adType, const std::string& message, int errorCode) {
  if (adType == AdType::INTERSTITIAL) {
    XPromoEvents::SendOnInterstitialAdShowFailedEvent(message);
  } else if (adType == AdType::REWARD) {
    XPromoEvents::SendOnRewardAdShowFailedEvent(errorCode, message);
  }
  ZQAds::Ads::AdEvents::SendFullscreenAdFinishedEvent(XPromoCreativeExtensions::GetAdType(adType));
}

// Closes the record of a show, releases its driver, counts the ad as displayed and clears the
// selection. Null when nothing was displaying, so a second call has no effect. It sends no events;
// the callers do that.
std::shared_ptr<XPromoAdInfo> XPromoManager::EndDisplay(AdType adType) {
  const auto found = m_displayingAdInfo.find(adType);
  if (found == m_displayingAdInfo.end()) return nullptr;
  std::shared_ptr<XPromoAdInfo> info = found->second;
  m_displayingAdInfo.erase(found);
  const auto driver = m_displayingDrivers.find(adType);
  if (driver != m_displayingDrivers.end()) {
    Release(std::move(driver->second));
    m_displayingDrivers.erase(driver);
  }
  // The displayed ad, not the one selected now: a prediction during the show may have changed it.
  if (info->ad) info->ad->CampaignDisplayed();
  m_selectedAds.erase(adType);
  return info;
}

// Tells listeners first, while the record still exists, then ends the display and sends the
// general finished event, whose listener picks the next ad. A repeated call finds no record and
// only logs.
void XPromoManager::AdDisplayFinished(AdType adType) {
  const auto info = DisplayingAdInfo(adType);
  if (!info) {
    Engine::Log::Error("XPROMO :: AdDisplayFinished() called multiple times or there is no ad currently displaying.");
    return;
  }
  if (adType == AdType::INTERSTITIAL) {
    XPromoEvents::SendOnInterstitialAdFinishedEvent(info);
  } else if (adType == AdType::REWARD) {
    XPromoEvents::SendOnRewardAdRewardedEvent(info);
  }
  // Comparing the records themselves also catches a listener that ended this show and started
  // another: there is a record then, but not this one, and ending it would cut off the new show.
  if (DisplayingAdInfo(adType) != info) return;  // a listener ended it
  EndDisplay(adType);
  ZQAds::Ads::AdEvents::SendFullscreenAdFinishedEvent(XPromoCreativeExtensions::GetAdType(adType));
}

// Like a finished show, the failed one is closed and its ad counted as displayed. A failed testing
// ad is replaced by a new draw before the selection is made again.
void XPromoManager::AdDisplayFailed(AdType adType) {
  const auto info = DisplayingAdInfo(adType);
  if (!info) {
    Engine::Log::Error("XPROMO :: AdDisplayFailed() called while no ad is displaying.");
    return;
  }
  if (adType == AdType::INTERSTITIAL) {
    XPromoEvents::SendOnInterstitialAdShowFailedEvent("No message");
  } else if (adType == AdType::REWARD) {
    XPromoEvents::SendOnRewardAdShowFailedEvent(0, "No message");
  }
  if (DisplayingAdInfo(adType) != info) return;
  EndDisplay(adType);
  if (info->ad && info->ad->IsTestingAd()) PreselectTestingAd(adType);
  SelectNextAd(adType);
  // Listeners that saw the start see an end.
  ZQAds::Ads::AdEvents::SendFullscreenAdFinishedEvent(XPromoCreativeExtensions::GetAdType(adType));
}

// A click does not end the show: record and driver stay for the outcome that follows.
void XPromoManager::AdDisplayClicked(AdType adType) {
  const auto info = DisplayingAdInfo(adType);
  if (!info) return;
  if (adType == AdType::INTERSTITIAL) {
    XPromoEvents::SendOnInterstitialAdClickedEvent(info);
  } else if (adType == AdType::REWARD) {
    XPromoEvents::SendOnRewardAdClickedEvent(info);
  }
}

// Only reward ads report a skip; for other types the callback does nothing. EndDisplay is not
// called on this path, so the driver may stay held until the next reward show releases it.
void XPromoManager::AdDisplaySkipped(AdType adType) {
  if (adType != AdType::REWARD) return;
  const auto info = DisplayingAdInfo(adType);
  if (!info) return;
  XPromoEvents::SendOnRewardAdSkippedEvent(info);
  ZQAds::Ads::AdEvents::SendFullscreenAdFinishedEvent(ZQAds::AdType::REWARD);
}

void XPromoManager::DoOnApplicationFocus(bool hasFocus) { m_xPromoCountersManager->DoOnApplicationFocus(hasFocus); }

}  // namespace ZQXPromo
