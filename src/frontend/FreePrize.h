#pragma once
// The timed gift of coins: the start screen's button with the time left until the next prize, the
// popup where a rewarded video cuts the wait, and the popup that credits the prize with a short
// count-down. The only saved state is "LAST_USED_TIME" (epoch milliseconds of the last collection).
// Callbacks handed to the ads hold the popup's handle. Main thread.
#include <cstdint>
#include <string>

#include "ads/VideoResult.h"
#include "core/ui/PopUpBase.h"
#include "core/utils/BaseBehaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine
namespace ZQCore {
class UIAnimator;
}

class FreePrizeButton : public ZQCore::Utils::BaseBehaviour {
 public:
  static constexpr const char* ANIM_FREEPRIZEOPENLOOP = "FreePrizeOpenLoop";
  static constexpr const char* ANIM_FREEPRIZEDEFAULT = "FreePrizeDefault";

  Engine::Ref<Engine::Text> m_timerText;
  Engine::Ref<ZQCore::UIAnimator> m_animator;

  // Milliseconds until the next prize, never below 0; 0 without free-prize settings.
  static int64_t CalculateTimeRemaining();
  // Writes the remaining time into the text (when given) and answers it.
  static int64_t ApplyRemainingTimeInFormat(Engine::Text* textComp);
  void UpdateRemainingTimeRemaining();
  void OnPressedCollect();

  bool readyToCollect() const { return m_readyToCollect; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool m_readyToCollect = false;
};

class FreePrizeVideoPopup : public ZQCore::PopUpBase {
 public:
  static constexpr const char* TEMPLATE_PATH = "Prefabs/Popups/FreePrizeVideoPopup";
  static constexpr const char* LOCATION_REWARD_AD = "reduce_free_prize_time";

  Engine::Ref<Engine::GameObject> m_reduceTimeButton;
  Engine::Ref<Engine::Text> m_remainingTimeText;
  Engine::Ref<Engine::Text> m_removeTimeText;
  int m_coinsToAward = 0;  // not read

  // Whole hours, then the minutes past them, in the localised hour and minute texts.
  static std::string MilisecondsToHoursAndMinutesString(int64_t ms);
  void OnRemoveTimePressed();
  void FinishVideoCallback(ZQAds::Ads::VideoResult result);
  void RemoveTimeAndConfigure();
  void OnClosePressed();

 protected:
  void Awake() override;
};

class FreePrizeCollectPopup : public ZQCore::PopUpBase {
 public:
  static constexpr const char* TEMPLATE_PATH = "Prefabs/Popups/FreePrizeCollectPopup";
  static constexpr const char* LOCATION_REWARD_AD = "reduce_free_prize_time";
  static constexpr const char* COIN_DESCRIPTION = "FREE_PRIZE";
  static constexpr float TIME_TO_AWARD_COINS = 1.0f;
  static constexpr float TIME_TO_WAIT_FOR_DOUBLE_COUNTDOWN = 0.25f;

  Engine::Ref<Engine::GameObject> m_doubleTimeButton;
  Engine::Ref<Engine::Text> m_winningsText;
  Engine::Ref<Engine::Text> m_winningsDoubledText;
  Engine::Ref<Engine::GameObject> m_coinAnimateObject;
  Engine::Ref<Engine::Button> m_doubleButton;
  Engine::Ref<Engine::Button> m_collectButton;
  Engine::Ref<Engine::Button> m_closeButton;
  Engine::Ref<Engine::GameObject> m_content;
  Engine::Ref<Engine::GameObject> m_image;

  void OnCollectPressed();
  void OnDoublePressed();
  void OnClosePressed();
  void ResetTimer();
  void StartCollection();
  void StartDoubleCollection();
  void ShowContent(bool isVisible);
  // The doubled collection's end; nothing asks for its video.
  void FinishVideoCallback(ZQAds::Ads::VideoResult result);
  void CollectionFinished() { Close(true); }
  void Collected() {}

  int coinsToAward() const { return m_coinsToAward; }

 protected:
  void Awake() override;

 private:
  static Engine::Routine CountDown(Engine::Ref<FreePrizeCollectPopup> self);
  static Engine::Routine DoubleCountDown(Engine::Ref<FreePrizeCollectPopup> self);
  void SetButtonsInteractable(bool value);

  int m_coinsToAward = 0;
};

namespace FreePrize {
// The start screen's free-prize button with its timer text and looks, built under `parent`.
FreePrizeButton* BuildButton(Engine::GameObject* parent);
// The video and collect popups.
void RegisterTemplates();
}  // namespace FreePrize
