#pragma once
// The coin balance of a screen. A credit on the start or game-over screen counts up frame by frame
// while a second text counts the difference down; elsewhere, or while inactive, the new balance shows
// at once. The balance is read only when the widget wakes or is enabled and on each currency update.
// Main thread.
#include <cstdint>
#include <string>

#include "core/ui/UIAnimator.h"
#include "core/utils/BaseBehaviour.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

class CoinWidget : public ZQCore::Utils::BaseBehaviour {
 public:
  enum class BehaviourType : int32_t {
    GAMEPLAY_SCREEN = 0,
    GAME_OVER_SCREEN = 1,
    START_SCREEN = 2,
    CUSTOMISE_SCREEN = 3,
    NONE = 4,
  };

  static constexpr const char* TEMPLATE_PATH = "Prefabs/UI/CoinWidget";
  static constexpr const char* ANIM_DROPPYCOIN = "DroppyCoin";
  static constexpr const char* ANIM_COINWIDGETSTARTSTATE = "CoinWidgetStartState";
  static constexpr int NUM_FRAMES_OF_INTERPOLATION = 10;
  static constexpr float FLOATS_CLOSE_DELTA = 0.5f;

  // The template: the balance and counting texts and an animator with both animation states.
  static void RegisterTemplate();
  // A widget as the template builds it, not yet woken, for a screen's own template to hold.
  static Engine::GameObject* Build();

  Engine::Ref<Engine::Text> m_balanceText;
  Engine::Ref<Engine::Text> m_countingDownBalanceText;
  BehaviourType m_locationType = BehaviourType::NONE;
  Engine::Ref<ZQCore::UIAnimator> m_anim;
  float m_value = 0;
  float m_followValue = 0;
  float m_countingDownBalance = 0;
  int32_t m_total = 0;
  bool m_canUpdateVisuals = false;

  void Config(BehaviourType behaviour, bool canUpdateVisuals) {
    m_locationType = behaviour;
    m_canUpdateVisuals = canUpdateVisuals;
  }
  void TryUpdateVisuals() { m_canUpdateVisuals = true; }
  void DisableUpdateVisuals() { m_canUpdateVisuals = false; }

  void DisplayValue(int newValue);
  void SetVisuals();
  void UpdateValue();
  void HandleCurencyUpdated();
  static bool AreFloatsClose(float a, float b, float delta);

  // A 32-bit float as the widget shows it: at most 7 significant digits, a whole number without
  // decimals, a dot as separator.
  static std::string FormatFloat(float value);
  // Rounded to the nearest whole number, halves to the even neighbour.
  static std::string FormatRounded(float value);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;
};
