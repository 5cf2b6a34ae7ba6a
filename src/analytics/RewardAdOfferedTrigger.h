#pragma once
// Placed on screens that offer a rewarded video: counts each offer in the open "ad_reward_offered"
// event, when the component starts and each time it is enabled, as its editor flags say.
#include "engine/GameObject.h"

namespace ZQAnalytics::Analytics {

class RewardAdOfferedTrigger : public Engine::Component {
 public:
  bool m_triggerOnStart = false;
  bool m_triggerOnEnable = false;

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  static void CountOffer();
};

}  // namespace ZQAnalytics::Analytics
