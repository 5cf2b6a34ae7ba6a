#pragma once
// One pip of a health bar. No screen of this game shows one.
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace ZQCore {
class UIAnimator;
}

class HealthBarDigitWidget : public Engine::Component {
 public:
  static constexpr const char* ANIM_HEALTHBIT_LOST = "HealthBit-Lost";
  static constexpr const char* ANIM_HEALTHBIT_NORMAL = "HealthBit-Normal";
  static constexpr const char* ANIM_HEALTHBIT_LOWHEALTH = "HealthBit-LowHealth";

  void SetAsLost();
  void SetAsActive();
  void SetAsLowHealth();

  Engine::Ref<ZQCore::UIAnimator> m_uiAnimator;

 private:
  void Play(const char* animation);
};
