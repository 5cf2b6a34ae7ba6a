/*
 * Advances through a list of stages as each one reports its end, sending a touch event before
 * acting on a skip, exit or click. Start and OnStageSkipped both go through TakeNextState and then
 * StartState, so the index and click count always match the stage being started.
 */
#include "xpromo/XPromoStateMachineManager.h"

#include <utility>

#include "analytics/AdSchemas.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/Umbrella.h"

namespace ZQXPromo::UI {

XPromoStateMachineManager::XPromoStateMachineManager(std::string appAdId, std::string adUniqueId,
                                                     StateList stateList, Callback failed, Callback skipped,
                                                     Callback finished, Callback clicked)
    : m_stateList(std::move(stateList)),
      m_skipped(std::move(skipped)),
      m_finished(std::move(finished)),
      m_failed(std::move(failed)),
      m_clicked(std::move(clicked)),
      m_appAdId(std::move(appAdId)),
      m_adUniqueId(std::move(adUniqueId)) {}

// Static, so it can't reach members of a machine the callback has destroyed.
void XPromoStateMachineManager::Call(const Callback& callback) {
  // A copy: the callback may drop this machine, and the function with it, while it runs.
  const Callback run = callback;
  if (run) run();
}

void XPromoStateMachineManager::Start() {
  if (m_stateList.empty()) {
    Call(m_failed);
    return;
  }
  TakeNextState();
  StartState();
}

// With stages A, B, C the first call gives current A, next B, index 1; the third gives current C,
// no next, index 3. The list must not be empty.
void XPromoStateMachineManager::TakeNextState() {
  m_currentState = m_stateList.front();
  m_nextState = m_stateList.size() > 1 ? m_stateList[1] : nullptr;
  m_stateList.erase(m_stateList.begin());
  ++m_stateIndex;
}

void XPromoStateMachineManager::StartState() {
  m_statePreliminaryIndex = 0;
  if (!m_currentState) {
    Call(m_failed);
    return;
  }
  // A stage may end inside Initialise, which can replace m_currentState or drop the machine; this
  // copy keeps it alive until the call returns.
  const std::shared_ptr<XPromoState> state = m_currentState;
  state->Initialise(this);
}

void XPromoStateMachineManager::SendTouches(const std::string& appData) const {
  ZQCore::Umbrella::Analytics().AddEvent(std::make_shared<ZQAnalytics::Analytics::AdTouchesSchema>(
      m_appAdId, m_adUniqueId, appData, m_stateIndex, m_statePreliminaryIndex));
}

void XPromoStateMachineManager::OnStageSkipped(const std::string& appData) {
  // Sent before TakeNextState, so the event carries the number of the stage that ended.
  SendTouches(appData);
  if (!m_nextState) {
    Call(m_finished);
    return;
  }
  TakeNextState();
  StartState();
}

void XPromoStateMachineManager::OnStageExit(const std::string& appData) {
  SendTouches(appData);
  Call(m_finished);
}

void XPromoStateMachineManager::OnUrlOpened(const std::string& appData) {
  SendTouches(appData);
  // Raised after sending: the first click reports 0, and a stage ending after two clicks reports
  // 2.
  ++m_statePreliminaryIndex;
  Call(m_clicked);
}

void XPromoStateMachineManager::OnStageFailed(const std::string& /*reason*/) { Call(m_failed); }

}  // namespace ZQXPromo::UI
