#pragma once
// Turns one cached creative into its stages, and plays them through a stage machine when the ad is
// shown. Stages that cannot be shown ("gif", or a video or picture with no skip, close or duration
// timer, which nothing could end) report the creative as failed and are left out. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "xpromo/XPromoAd.h"
#include "xpromo/XPromoAdInfo.h"
#include "xpromo/XPromoState.h"
#include "xpromo/XPromoStateMachineManager.h"

namespace ZQXPromo::UI {

class DisplayDriverManager {
 public:
  using Callback = std::function<void()>;
  using FailedCallback = std::function<void(const std::shared_ptr<XPromoAd>&)>;

  DisplayDriverManager() = default;
  DisplayDriverManager(const DisplayDriverManager&) = delete;
  DisplayDriverManager& operator=(const DisplayDriverManager&) = delete;

  void InitializeCrossPromo(std::shared_ptr<XPromoAd> serverOvbject, FailedCallback xPromofailed);
  void DisplayCrossPromo(std::shared_ptr<XPromoAdInfo> adInfo, XPromoState::CrossPromoInfo crossPromoInfo,
                         Callback failed, Callback skipped, Callback finished, Callback clicked);

  const std::vector<std::shared_ptr<XPromoState>>& stateList() const { return m_stateList; }
  XPromoStateMachineManager* stateMachine() const { return m_stateMachine.get(); }
  const std::shared_ptr<XPromoAd>& serverObject() const { return m_serverOvbject; }

 private:
  std::unique_ptr<XPromoStateMachineManager> m_stateMachine;
  std::vector<std::shared_ptr<XPromoState>> m_stateList;
  std::shared_ptr<XPromoAd> m_serverOvbject;
  FailedCallback m_XPromofailed;
  Callback m_failed;
  Callback m_clicked;
  Callback m_skipped;
  Callback m_finished;
};

}  // namespace ZQXPromo::UI
