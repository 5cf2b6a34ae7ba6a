#include "xpromo/XPromoManager.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "ads/AdEvents.h"
#include "core/services/IServer.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "server/AuthDetails.h"
#include "server/ResponseObjectHandler.h"
#include "server/ServerEvents.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"

namespace ZQXPromo {

using ZQServer::Requests::XPromoCampaign;
using ZQServer::Requests::XPromoCreative;
using ZQServer::Requests::XPromoCreativeExtensions;
using ZQServer::Requests::XPromoStruct;

namespace {

std::shared_ptr<ZQGameSettings::GameSettings::XPromoSettings> Settings() {
  const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  return settings ? settings->xPromoSettings : nullptr;
}

constexpr XPromoCreativeExtensions::AdType kAdTypes[] = {
    XPromoCreativeExtensions::AdType::INTERSTITIAL, XPromoCreativeExtensions::AdType::REWARD,
    XPromoCreativeExtensions::AdType::BANNER, XPromoCreativeExtensions::AdType::BIG_BANNER};

}  // namespace

XPromoManager::XPromoManager(ZQCore::Services::IServer* server) : m_server(server) {
  ZQAds::Ads::AdEvents::OnMediatorRevenuePaidEvent.Add(
      this, [this](const ZQAds::Ads::CoreMediatorImpressionData& data) { OnAdImpressionPaidEvent(data); });
  ZQAds::Ads::AdEvents::OnFullscreenAdFinishedEvent.Add(this,
                                                        [this](ZQAds::AdType adType) { OnFullscreenAdFinished(adType); });
  ZQGameSettings::GameSettings::GameSettingsEvents::GameSettingsUpdated.Add(this, [this] { UpdateAdSettings(); });
  m_xPromoCountersManager = std::make_unique<XPromoLowLatencyCountersManager>(this);
  InitializeXPromoAds(nullptr, {});
}

XPromoManager::~XPromoManager() {
  ZQAds::Ads::AdEvents::OnMediatorRevenuePaidEvent.Remove(this);
  ZQAds::Ads::AdEvents::OnFullscreenAdFinishedEvent.Remove(this);
  ZQGameSettings::GameSettings::GameSettingsEvents::GameSettingsUpdated.Remove(this);
  while (ZQServer::Events::ServerEvents::NewPlayer.Remove(this)) {
  }
}

void XPromoManager::UpdateAdSettings() {
  TryToRequestAds();
  if (const auto settings = Settings()) XPromoAd::SetCampaignIndexResetTime(settings->testingAdsResetTime);
  CheckDeviceRequirements();
  PreselectTestingAdForAllTypes();
}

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
    if (creative == creativesById.end()) continue;
    auto ad = std::make_shared<XPromoAd>(creative->second, std::move(entries));
    const XPromoLaneType lane = XPromoLanesGroup<AdList>::GetLaneFromCampaign(ad->GetCampaignType());
    if (lane == XPromoLaneType::UNKNOWN) continue;
    const AdType adType = ad->GetAdType();
    AdList list = m_allAds.Get(adType, lane).value_or(AdList{});
    list.push_back(std::move(ad));
    m_allAds.Add(adType, lane, std::move(list));
  }
}

void XPromoManager::CheckDeviceRequirements() {
  const auto settings = Settings();
  m_isDeviceSupported = !settings || Engine::Application::systemMemorySize() >= settings->systemMemorySize;
}

bool XPromoManager::IsXPromoEnabled() const {
  const auto settings = Settings();
  return settings && settings->enableXPromo;
}

void XPromoManager::OnAdImpressionPaidEvent(const ZQAds::Ads::CoreMediatorImpressionData& impressionData) {
  if (impressionData.Revenue) m_ltvSinceBoot += static_cast<float>(*impressionData.Revenue);
}

void XPromoManager::OnFullscreenAdFinished(ZQAds::AdType /*adType*/) {
  PreselectTestingAdForAllTypesOnlyIfThereIsNoAdSelected();
}

void XPromoManager::SetXPromoPredictResponse(
    const std::vector<std::shared_ptr<ZQServer::Requests::XPromoPredict>>& predictions) {
  std::vector<std::pair<AdType, std::shared_ptr<XPromoAd>>> best;
  for (const auto& prediction : predictions) {
    if (!prediction) continue;
    const AdType adType = ZQServer::Requests::XPromoPredictExtensions::GetAdType(*prediction);
    std::shared_ptr<XPromoAd> ad = GetMLAdFromPrediction(adType, *prediction);
    if (!ad) continue;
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

void XPromoManager::PreselectMLAd(AdType adType, std::shared_ptr<XPromoAd> nextMLAd) {
  m_preselectedAds.Remove(adType, XPromoLaneType::ML);
  if (nextMLAd) m_preselectedAds.Add(adType, XPromoLaneType::ML, std::move(nextMLAd));
}

void XPromoManager::DoOnApplicationFocus(bool hasFocus) { m_xPromoCountersManager->DoOnApplicationFocus(hasFocus); }

}  // namespace ZQXPromo
