/*
 * Turns the stages of a cross-promotion ad into a list of states and runs them through a state
 * machine. InitializeCrossPromo must come first: it stores the ad and builds the list, choosing
 * the kind of state by asset type and reporting stages it leaves out. DisplayCrossPromo then gives
 * the states their display data and starts a new machine over that same list with the caller's
 * callbacks.
 */
#include "xpromo/DisplayDriverManager.h"

#include <utility>

#include "engine/Log.h"
#include "server/XPromoRecords.h"
#include "xpromo/XPromoHTMLState.h"
#include "xpromo/XPromoImageState.h"
#include "xpromo/XPromoVideoState.h"

namespace ZQXPromo::UI {

using ZQServer::Requests::XPromoCreative;
using ZQServer::Requests::XPromoCreativeExtensions;

void DisplayDriverManager::InitializeCrossPromo(std::shared_ptr<XPromoAd> serverOvbject, FailedCallback xPromofailed) {
  m_serverOvbject = std::move(serverOvbject);
  m_XPromofailed = std::move(xPromofailed);
  // Cleared before the early return, so an ad without a creative or stages does not keep the
  // states of the one before.
  m_stateList.clear();
  if (!m_serverOvbject || !m_serverOvbject->Creative() || !m_serverOvbject->Creative()->stages) return;
  const XPromoCreative& creative = *m_serverOvbject->Creative();
  const auto campaign = m_serverOvbject->Campaign();
  auto reportFailed = [this] {
    // A copy: the callback may drop this driver.
    const FailedCallback failed = m_XPromofailed;
    if (failed) failed(m_serverOvbject);
  };

  for (const auto& stage : *creative.stages) {
    if (!stage) continue;
    XPromoState::Definition definition;
    definition.assetType = stage->assetType;
    definition.url = stage->url;
    definition.skipTimer = XPromoCreativeExtensions::GetTimerValue(*stage, XPromoCreativeExtensions::TimerType::SKIP);
    definition.closeTimer = XPromoCreativeExtensions::GetTimerValue(*stage, XPromoCreativeExtensions::TimerType::CLOSE);
    definition.durationTimer =
        XPromoCreativeExtensions::GetTimerValue(*stage, XPromoCreativeExtensions::TimerType::DURATION);
    // Without a campaign the click address and the two ids keep the definition's defaults, and the
    // stage is still built.
    if (campaign) {
      definition.clickUrl = campaign->clickUrl;
      definition.campaignID = campaign->campaignID;
      definition.creativeID = campaign->creativeID;
    }
    const bool native = stage->assetType == "jpg" || stage->assetType == "png" || stage->assetType == "mp4";
    // Reported once for each such stage, and the loop goes on, so one ad can report several
    // failures and still end up with playable states.
    if (stage->assetType == "gif") {
      reportFailed();
      continue;
    }
    // One timer above zero is enough: a png with skip 0, close 5 and duration 0 is kept. Stages
    // that end up as HTML states are not held to this.
    if (native && XPromoState::TimerSeconds(definition.skipTimer) == 0 &&
        XPromoState::TimerSeconds(definition.closeTimer) == 0 &&
        XPromoState::TimerSeconds(definition.durationTimer) == 0) {
      Engine::Log::Warning("DisplayDriverManager: the " + stage->assetType + " stage '" + stage->url +
                           "' has no skip, close or duration timer; left out");
      reportFailed();
      continue;
    }
    if (stage->assetType == "jpg" || stage->assetType == "png") {
      m_stateList.push_back(std::make_shared<XPromoImageState>(definition));
    } else if (stage->assetType == "mp4") {
      m_stateList.push_back(std::make_shared<XPromoVideoState>(definition));
    } else {
      // Takes whatever the branches above did not match, so an unfamiliar asset type is treated as
      // HTML.
      m_stateList.push_back(std::make_shared<XPromoHTMLState>(definition));
    }
  }
}

void DisplayDriverManager::DisplayCrossPromo(std::shared_ptr<XPromoAdInfo> adInfo,
                                             XPromoState::CrossPromoInfo crossPromoInfo, Callback failed,
                                             Callback skipped, Callback finished, Callback clicked) {
  m_failed = std::move(failed);
  m_skipped = std::move(skipped);
  m_finished = std::move(finished);
  m_clicked = std::move(clicked);
  // Done before the machine is made and started, so a state has its campaign and ad data by the
  // time it can run.
  for (const auto& state : m_stateList) {
    state->SetCampaignInfo(crossPromoInfo);
    state->SetAdInfo(adInfo);
  }
  const std::string appAdId = m_serverOvbject && m_serverOvbject->Creative() ? m_serverOvbject->Creative()->objectID
                                                                             : std::string();
  m_stateMachine = std::make_unique<XPromoStateMachineManager>(appAdId, adInfo ? adInfo->adUnitId : std::string(),
                                                               m_stateList, m_failed, m_skipped, m_finished,
                                                               m_clicked);
  // Started only after the member holds the new machine; the assignment above has by then
  // destroyed a machine left from an earlier display.
  m_stateMachine->Start();
}

}  // namespace ZQXPromo::UI
