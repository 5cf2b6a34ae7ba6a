#pragma once
// The buttons of the video and picture stages: the skip and close countdowns, which turn into their
// button once they run out, the audio toggle and the info button with its privacy panel. Countdowns
// run in unscaled time, so they go on while the stage holds game time at zero. Their templates are
// registered by RegisterTemplates(). Main thread.
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

namespace ZQXPromo::UI {

inline constexpr const char* CTA_TEMPLATE = "CTA_prefab";
inline constexpr const char* SKIP_BUTTON_TEMPLATE = "SkipButton";
inline constexpr const char* CLOSE_BUTTON_TEMPLATE = "CloseButton";
inline constexpr const char* AUDIO_BUTTON_TEMPLATE = "AudioButton";
inline constexpr const char* INFO_BUTTON_TEMPLATE = "InfoButton";

class BaseTimerCount : public Engine::Component {
 public:
  Engine::Ref<Engine::GameObject> m_timerSprite;  // set in the template
  Engine::Ref<Engine::GameObject> m_timerText;
  Engine::Ref<Engine::GameObject> m_button;

  // Counts from the full time.
  void StartTimer();
  void SetTotalTime(int seconds) { m_fullTime = static_cast<float>(seconds); }
  // Pauses (false) and resumes (true) where it stood.
  void EnableTimer(bool enabled) { m_startTime = enabled; }

  float timeRemaining() const { return m_timeRemaining; }
  bool counting() const { return m_startTime; }
  // The countdown is over and its button shows.
  bool pressable() const;
  Engine::Button* button() const;

 protected:
  void Start() override { SetUp(); }
  void Update() override;
  // Takes the text, the image and the button from the template's objects.
  virtual void SetUp();

  Engine::Ref<Engine::Text> m_textComponent;
  Engine::Ref<Engine::Image> m_imageComponent;
  Engine::Ref<Engine::Button> m_buttonComponent;
  bool m_startTime = false;
  float m_fullTime = 10;
  float m_timeRemaining = 0;
};

class SkipCounterController : public BaseTimerCount {
 public:
  // Raises the skip event.
  void OnClickExit();

 protected:
  void SetUp() override;
};

class CloseCounterController : public BaseTimerCount {
 public:
  // Raises the exit event.
  void OnClickExit();

 protected:
  void SetUp() override;
};

class AdAudioController : public Engine::Component {
 public:
  Engine::Ref<Engine::GameObject> m_AudioOnGB;  // set in the template
  Engine::Ref<Engine::GameObject> m_AudioOffGB;

  // Flips the sound, shows its icon and raises the audio event with the new state.
  void ToggleAudio();
  bool isAudioEnabled() const { return m_isAudioEnabled; }

 private:
  bool m_isAudioEnabled = true;
};

class InfoButtonController : public Engine::Component {
 public:
  Engine::Ref<Engine::GameObject> m_policyObject;  // set in the template
  Engine::Ref<Engine::Button> m_policyClickButton;

  // Shows the privacy panel, or hides it when it shows.
  void OpenPolicy();
  Engine::Button* GetPolicyClickButton() const { return m_policyClickButton.Get(); }
  bool policyIsEnabled() const { return m_policyIsEnabled; }

 private:
  bool m_policyIsEnabled = false;
};

// The five widget templates, with their slots and buttons wired.
void RegisterTemplates();

}  // namespace ZQXPromo::UI
