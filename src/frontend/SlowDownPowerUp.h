#pragma once
// The game-over screen's offer to make the next attempt slower: a finished video saves the slow-down
// flag (kept until a level is completed), hides the offer and announces it, and the screen moves on.
// No-thanks hides it and calls back. Offline a press asks for nothing. Main thread.
#include <functional>
#include <string>

#include "ads/VideoResult.h"
#include "core/utils/BaseBehaviour.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"
#include "frontend/RewardVideoRequest.h"

class SlowDownPowerUp : public ZQCore::Utils::BaseBehaviour {
 public:
  static constexpr const char* REWARD_FOR_SLOW_DOWN = "reward_for_slow_down";

  Engine::Ref<Engine::Text> m_title;
  Engine::Ref<Engine::Text> m_body;
  Engine::Ref<Engine::Text> m_percentComplete;
  std::function<void()> m_closeCallback;  // holds its screen's handle

  void Config(float percentComp, std::function<void()> closeCallback);
  void OnVideoButtonPressed();
  void WatchVideoForPowerUpPressed();
  void WatchVideoForCarCallback(ZQAds::Ads::VideoResult result);
  void RewardSlowDown();
  void OnNoThanksPressed();
  bool videoPending() const { return m_video.pending(); }

 private:
  RewardVideoRequest m_video;
};
