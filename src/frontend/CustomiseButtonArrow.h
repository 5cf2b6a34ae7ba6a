#pragma once
// Draws attention to the start screen's customise button while a new item waits in the "inventory":
// the attract loop each time such a notice comes, and the hint arrow once per installation
// ("HAS_SEEN_AMBIENT_CUSTOMISE_FTUE"). Main thread.
#include <string>

#include "core/utils/BaseBehaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace ZQCore {
class UIAnimator;
}

class CustomiseButtonArrow : public ZQCore::Utils::BaseBehaviour {
 public:
  static constexpr const char* INVENTORY = "inventory";
  static constexpr const char* ANIM_CUSTOMISEIN = "CustomiseIn";
  static constexpr const char* ANIM_CUSTOMISEATTRACTLOOP = "CustomiseAttractLoop";

  Engine::Ref<Engine::GameObject> m_arrowObject;
  Engine::Ref<ZQCore::UIAnimator> m_anim;

  void PlayDefaultIntroAnim();
  void TryShowAttract();
  void TryShowArrow();
  void ShowArrow();
  void HideArrow();
  void OnReEnable();
  void HandleAddLocalNotification(const std::string& item, const std::string& location);

  bool shouldShowNew() const { return m_shouldShowNew; }

 protected:
  void Awake() override;
  // Every enable after the first is a re-enable.
  void OnEnable() override;
  void OnDestroy() override;

 private:
  bool m_shouldShowNew = false;
  bool m_enabledBefore = false;
};
