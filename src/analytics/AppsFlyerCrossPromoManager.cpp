/*
 * Passes cross-promotion clicks and impressions to the attribution SDK and reports the outcome of
 * a click to its caller. The pending callback is the one piece of state: AttributeClick stores it,
 * and Answer gives it one result and drops it. Generated store links come back through a static
 * event of AppsFlyerEventsListener.
 */
#include "analytics/AppsFlyerCrossPromoManager.h"

#include <utility>

#include "analytics/AppsFlyerEventsListener.h"
#include "analytics/CrossPromoAttributionInfo.h"
#include "engine/AttributionSdk.h"

namespace ZQAttribution::Attribution {

AppsFlyerCrossPromoManager::AppsFlyerCrossPromoManager() {
  // The handler captures this, so the destructor has to remove it under the same key.
  AppsFlyerEventsListener::OnOpenStoreLinkGenerated.Add(this,
                                                        [this](const std::string& link) { OnStoreLinkGenerated(link); });
}

AppsFlyerCrossPromoManager::~AppsFlyerCrossPromoManager() { AppsFlyerEventsListener::OnOpenStoreLinkGenerated.Remove(this); }

void AppsFlyerCrossPromoManager::AttributeClick(Info info, ClickCallback callback) {
  m_clickAttributionCallback = std::move(callback);
  if (!info) {
    Answer(false, std::nullopt);
    return;
  }
  Engine::AttributionSdk::Listener listener;
  if (AppsFlyerEventsListener* live = AppsFlyerEventsListener::Instance()) listener = live->SdkListener();
  Engine::AttributionSdk::Sdk().AttributeAndOpenStore(info->AppId, info->Campaign, info->Params, std::move(listener));
  // Answers as soon as the click is handed over, which empties the slot; a link announced later
  // finds no callback from this click.
  Answer(true, std::nullopt);
}

void AppsFlyerCrossPromoManager::AttributeImpression(Info info) {
  if (info) Engine::AttributionSdk::Sdk().RecordCrossPromoteImpression(info->AppId, info->Campaign, info->Params);
}

void AppsFlyerCrossPromoManager::OnStoreLinkGenerated(const std::string& link) {
  // The SDK hands an empty text where it has no link.
  if (link.empty()) {
    Answer(false, std::nullopt);
  } else {
    Answer(true, link);
  }
}

void AppsFlyerCrossPromoManager::Answer(bool success, std::optional<std::string> link) {
  // Emptied before the call, so a callback may start another AttributeClick without its new
  // callback being wiped.
  ClickCallback callback = std::move(m_clickAttributionCallback);
  m_clickAttributionCallback = nullptr;
  if (callback) callback(success, std::move(link));
}

}  // namespace ZQAttribution::Attribution
