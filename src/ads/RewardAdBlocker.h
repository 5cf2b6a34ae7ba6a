#pragma once
// The full-screen cover shown while a reward video is being obtained. Each frame, in unscaled time,
// it asks its delegate to retry the show at the settings' interval (never while an attempt is still
// awaited), stops retrying at the give-up point, and after the overtime asks the delegate to end the
// request. The settings are read again on every frame. The back button cannot close it.
#include "core/ui/PopUpBase.h"

namespace ZQAds::UI {

class RewardAdBlocker : public ZQCore::PopUpBase {
 public:
  static constexpr const char* TEMPLATE_PATH = "Prefabs/Popups/RewardAdBlocker";

  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual void RetryRewardVideo() = 0;
    virtual void KillRewardAdBlocker() = 0;
    // The blocker went away without the delegate removing it.
    virtual void RewardAdBlockerGone() = 0;
  };

  // A full-screen backdrop with a short text, made without its own canvas.
  static void RegisterTemplate();

  void SetDelegate(IDelegate* del) { m_delegate = del; }
  // The outcome of an awaited attempt.
  void AdShowFailed() { AttemptEnded(); }
  void AdLoaded() { AttemptEnded(); }
  bool IsFinished() const { return m_finished; }
  bool AllowHardBackButtonPress() override { return false; }
  // Destroys the blocker without telling the delegate.
  void Remove();

  // Test access.
  bool pendingFinish() const { return m_pendingFinish; }
  bool waitingOnShowAttempt() const { return m_waitingOnShowAttemptCallback; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void AttemptEnded();
  void RetryShow();

  double m_closeTimer = 0;
  double m_pingTimer = 0;
  double m_overtimeTimer = 0;
  bool m_finished = false;
  bool m_pendingRetry = false;
  bool m_pendingFinish = false;
  bool m_waitingOnShowAttemptCallback = true;
  IDelegate* m_delegate = nullptr;
};

}  // namespace ZQAds::UI
