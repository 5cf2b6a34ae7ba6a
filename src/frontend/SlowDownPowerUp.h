#pragma once
// The game-over screen's offer to make the next attempt slower. Here: its texts and the close
// callback it keeps; its buttons, video and reward come with the reward-video widgets.
#include <functional>
#include <string>

#include "core/utils/BaseBehaviour.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

class SlowDownPowerUp : public ZQCore::Utils::BaseBehaviour {
 public:
  static constexpr const char* REWARD_FOR_SLOW_DOWN = "reward_for_slow_down";

  Engine::Ref<Engine::Text> m_title;
  Engine::Ref<Engine::Text> m_body;
  Engine::Ref<Engine::Text> m_percentComplete;
  std::function<void()> m_closeCallback;  // holds its screen's handle

  void Config(float percentComp, std::function<void()> closeCallback);
};
