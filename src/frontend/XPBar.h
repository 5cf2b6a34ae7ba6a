#pragma once
// The experience bar: shows the level and the points towards the next one, fills smoothly when points
// are awarded, raises the level-up when the shown value reaches the requirement, then pushes the
// reward screen and carries the surplus into the next level. SwervixXPBar is the game's variant with
// a separate requirement text and a backing bar shown only while points exist. Main thread.
#include <string>

#include "engine/Callback.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "frontend/Screen.h"

namespace Engine {
class Animator;
class AudioSource;
class GameObject;
class ParticleSystem;
class Text;
}  // namespace Engine
namespace ZQCore {
class UIAnimator;
}

namespace OldCore::XP {

class XPBar : public UI::Screen {
 public:
  static constexpr float REWARD_SCREEN_DELAY = 0.5f;
  static constexpr const char* ANIM_FILL = "XPBar0to100Percent";
  static constexpr const char* ANIM_GLOW = "XPBarGlow";
  static constexpr const char* ANIM_NOT_GLOW = "XPBarNotGlow";
  static constexpr const char* ANIM_TOOLTIP_REVEAL = "XPToolTipReveal";
  static constexpr const char* ANIM_TOOLTIP_HIDE = "XPToolTipHide";
  static constexpr const char* TOOLTIP_TEXT = "XPBar.ToolTipText";

  virtual void SetValues();
  virtual void SetText(float textValue);
  virtual void HandleXPUpdated(int xp);
  virtual void StopLoopingXPSound();
  virtual void ShowLevelUpDisplay();
  virtual void ResetBar();
  virtual void LevelUpEvent();
  virtual void UpdateToolTip();
  virtual Engine::Animator* GetBarAnim() { return m_barAnim.Get(); }

  void InterruptBar(Engine::Callback<> callBack, bool popBackAfterDismiss);
  bool HasBarFinishedIncreasing() const { return m_target <= m_barValue; }
  float GetRemaining() const { return m_target - m_barValue; }
  bool GetHasLeveledUp() const { return m_hasLeveledUp; }
  void ShowToolTip(float duration);
  void ShowToolTip();
  // The reward screen's close callback.
  void ReturnToScreen();
  void XPRewardScreenClosed();
  void SetBarFlash(bool flash);

  int GetBarMax() const { return m_barMax; }
  float GetBarValue() const { return m_barValue; }
  float GetTarget() const { return m_target; }
  float GetNumPerFrame() const { return m_numPerFrame; }
  bool IsAllowedToLerp() const { return m_isAllowedToLerp; }

  Engine::Ref<ZQCore::UIAnimator> m_toolTipAnim;
  Engine::Ref<Engine::Text> m_XPText;
  Engine::Ref<Engine::Text> m_xpBarText;
  Engine::Ref<Engine::Text> m_levelText;
  Engine::Ref<Engine::Animator> m_barAnim;
  Engine::Ref<Engine::Animator> m_flashingBarAnim;
  std::string m_rewardScreen;  // screen template
  Engine::Ref<Engine::ParticleSystem> m_rewardBalls;
  Engine::Ref<Engine::AudioSource> m_audioSource;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  // The level text and the fill posed at points / needed.
  void SetInitBar();
  void PoseBar(float normalizedTime);
  void StartLoopingXPSound();

  int m_barMax = 0;
  bool m_isAllowedToLerp = true;
  float m_barValue = 0;
  float m_floatTempBarValue = 0;
  float m_numPerFrame = 0;
  float m_maxTime = 3;
  float m_target = 0;
  float m_xpBarSFXVolume = 1;
  bool m_popBackAfterDismiss = false;
  bool m_hasLeveledUp = false;
  Engine::Callback<> m_barInterruptCallback;

 private:
  Engine::Routine ShowRewardScreenAfterDelay();
  Engine::Routine HideToolTipAfter(float duration);
  void StartRewardScreenDelay();

  // A level-up recorded while the bar was inactive: the reward screen follows its next enable.
  bool m_rewardScreenOwed = false;
};

class SwervixXPBar : public XPBar {
 public:
  // The bar's tree under `parent`: level and point texts, the requirement text, the backing bar, the
  // fill and glow animators, the reward particles, the looping fill sound and the tooltip.
  static SwervixXPBar* Build(Engine::GameObject* parent);

  void SetValues() override;
  void SetText(float textValue) override;
  void HandleRewardScreenClosed();
  void SetBackingBar();

  Engine::Ref<Engine::Text> m_maxLevelVal;
  Engine::Ref<Engine::GameObject> m_barBacking;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace OldCore::XP
