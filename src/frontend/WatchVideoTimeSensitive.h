#pragma once
// A count-down reward button: while its "Timer" animation runs the player may take the reward, with
// a video first when one is required; when it runs out the time callback is called. Time scale and
// the physics step are put back either way. No screen of the game sets its callbacks, and every
// enable clears the video requirement. Main thread.
#include <functional>
#include <string>

#include "ads/VideoResult.h"
#include "core/ui/UIAnimator.h"
#include "core/utils/BaseBehaviour.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "frontend/RewardVideoRequest.h"

class WatchVideoTimeSensitive : public ZQCore::Utils::BaseBehaviour {
 public:
  static constexpr const char* ANIM_TIMER = "Timer";

  Engine::Ref<ZQCore::UIAnimator> m_anim;
  Engine::Ref<Engine::Button> m_button;
  Engine::Ref<Engine::GameObject> m_videoIcon;
  Engine::Ref<Engine::GameObject> m_playIcon;
  std::function<void()> m_finishedCallback;             // the reward
  std::function<void()> m_timerButtonFinishedCallback;  // the count-down ran out
  std::string m_adLocation;
  bool m_requiresAdView = false;

  void SetAdCallback(std::function<void()> finishedCallback, std::string adLocation);
  void SetAnimCallback(std::function<void()> timerButtonFinishedCallback);
  void StartAnimation();
  void CountdownFinished();
  void ResetTimeScale();
  void OnAddRewardPressed();
  void HandleAdAvaliable(bool avaliable);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnVideoEnded(ZQAds::Ads::VideoResult result);

  RewardVideoRequest m_video;
};
