#pragma once
// Plays the stages of one impression in order: a skip goes on to the next stage (or ends the ad after
// the last), an exit ends the ad at once, a failed stage ends it as a display failure. Every stage end
// and every click is reported with the stage's number, its click count and its heat map. Callbacks may
// drop the machine: it touches nothing of its own after calling one. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "xpromo/XPromoState.h"

namespace ZQXPromo::UI {

class XPromoStateMachineManager : public XPromoState::IDelegate {
 public:
  using Callback = std::function<void()>;
  using StateList = std::vector<std::shared_ptr<XPromoState>>;

  XPromoStateMachineManager(std::string appAdId, std::string adUniqueId, StateList stateList, Callback failed,
                            Callback skipped, Callback finished, Callback clicked);
  XPromoStateMachineManager(const XPromoStateMachineManager&) = delete;
  XPromoStateMachineManager& operator=(const XPromoStateMachineManager&) = delete;

  // Starts the first stage; without stages the ad fails.
  void Start();

  void OnStageSkipped(const std::string& appData) override;
  void OnStageExit(const std::string& appData) override;
  void OnUrlOpened(const std::string& appData) override;
  void OnStageFailed(const std::string& reason) override;

  int stateIndex() const { return m_stateIndex; }
  int statePreliminaryIndex() const { return m_statePreliminaryIndex; }
  const std::shared_ptr<XPromoState>& currentState() const { return m_currentState; }
  const std::shared_ptr<XPromoState>& nextState() const { return m_nextState; }

 private:
  void TakeNextState();
  void StartState();
  void SendTouches(const std::string& appData) const;
  static void Call(const Callback& callback);

  StateList m_stateList;  // the stages not yet started
  std::shared_ptr<XPromoState> m_currentState;
  std::shared_ptr<XPromoState> m_nextState;
  Callback m_closed;  // never set
  Callback m_skipped;
  Callback m_finished;
  Callback m_failed;
  Callback m_clicked;
  std::string m_appAdId;
  std::string m_adUniqueId;
  int m_stateIndex = 0;
  int m_statePreliminaryIndex = 0;
};

}  // namespace ZQXPromo::UI
