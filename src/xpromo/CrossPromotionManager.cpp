/*
 * Fetches the cross-promotion ads from the server and sorts them into locations by name.
 * Initialise sets up the server and the cache and sends the first request, and a new player event
 * sends another. Each reply refills the locations, which then stay available through
 * GetLocationSettings.
 */
#include "xpromo/CrossPromotionManager.h"

#include <algorithm>
#include <utility>

#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Statics.h"
#include "server/ResponseObjectHandler.h"
#include "server/ServerEvents.h"
#include "settings/GameSettings.h"

namespace ZQCrossPromotion {

CrossPromotionManager::~CrossPromotionManager() {
  // The handler captures this, so it must not outlive the object. The loop repeats until Remove
  // finds none, as every Initialise call adds one.
  while (ZQServer::Events::ServerEvents::NewPlayer.Remove(this)) {
  }
}

void CrossPromotionManager::Initialise() {
  ZQServer::Events::ServerEvents::NewPlayer.Add(this, [this](const std::shared_ptr<ZQServer::Requests::Player>&) { Fetch(); });
  m_server = std::make_unique<ZQServer::Requests::CrossPromotionServer>(this);
  m_cache.Init();
  Fetch();
  const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  Engine::Statics::RegisterReset(&s_maxWaitTime, [] { s_maxWaitTime = 0; });
  s_maxWaitTime = settings && settings->crossPromotionSettings ? settings->crossPromotionSettings->maxAdDownloadTime / 1000 : 0;
}

void CrossPromotionManager::Fetch() {
  if (m_server) m_server->GetCrossPromotion(0);
}

void CrossPromotionManager::HandleCrossPromotionResponse(const Handler& handler) {
  // Only the ads go; the location objects stay, so pointers given out earlier remain valid. After
  // a null reply all locations are empty and refuse to show.
  for (auto& [name, location] : m_locationInfo) location->ClearAds();
  std::vector<std::string> seen;
  if (handler) {
    for (int i = 0; i < handler->GetNumHits(); ++i) {
      auto ad = handler->GetHitFromIndex<ZQServer::Requests::CrossPromotionAd>(i);
      if (!ad) continue;
      auto info = handler->GetHelperObject<ZQServer::Requests::CrossPromotionLocationInfo>(ad->locationId);
      if (!info) continue;
      const std::string name = info->name;
      auto found = m_locationInfo.find(name);
      if (found == m_locationInfo.end()) {
        found = m_locationInfo.emplace(name, std::make_unique<CrossPromotionLocation>(name, info, &m_cache)).first;
        m_order.push_back(name);
      }
      found->second->AddAd(std::move(ad));
      // A location with several ads is listed once, so it gets a single Init below.
      if (std::find(seen.begin(), seen.end(), name) == seen.end()) seen.push_back(name);
    }
  }
  m_cache.LoadListFromDisk();
  // Init waits until all ads are in, because its digest covers the whole list, and until the cache
  // list is loaded, because it requests a video.
  for (const std::string& name : seen) m_locationInfo[name]->Init();
}

bool CrossPromotionManager::CanShowCrossPromotionAtLocation(const std::string& name) {
  const CrossPromotionLocation* location = GetLocationSettings(name);
  return location && location->CanShow();
}

CrossPromotionLocation* CrossPromotionManager::GetLocationSettings(const std::string& name) {
  // Uses find because operator[] would add a null entry for an unknown name, which the clearing
  // loop would then dereference.
  const auto found = m_locationInfo.find(name);
  return found == m_locationInfo.end() ? nullptr : found->second.get();
}

}  // namespace ZQCrossPromotion
