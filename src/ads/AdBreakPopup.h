#pragma once
// The ad-break popup, shown by the interstitial system before an interstitial where a location
// enables it. It announces the break and pays coins scaled to the player's balance, for the
// interstitial (collect, no-thanks or the automatic start) or, when offered, a larger reward for a
// reward video instead. It takes one answer: after it, its buttons do nothing. Its delays count real
// time and end with it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ads/VideoResult.h"
#include "core/ui/PopUpBase.h"
#include "engine/Color.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace ZQAds::UI {

class AdBreakPopup : public ZQCore::PopUpBase {
 public:
  static constexpr const char* AD_BREAK_RV_LOCATION = "ad_break_popup";
  static constexpr const char* REWARD_EARNED_CONTEXT = "ad_break_popup";
  static constexpr const char* TEXT_COLLECT = "AdBreakPopup.CollectButton";
  static constexpr const char* TEXT_CONTINUE = "AdBreakPopup.ContinueButton";
  static constexpr const char* TEMPLATE_PATH = "Prefabs/Popups/PopupAdBreak";

  Engine::Ref<Engine::GameObject> m_rewardButton;
  Engine::Ref<Engine::GameObject> m_noThanksButton;
  Engine::Ref<Engine::GameObject> m_interstitialRewardCoinDisplayUI;
  Engine::Ref<Engine::GameObject> m_collectButton;
  Engine::Ref<Engine::Text> m_interstitialRewardText;
  Engine::Ref<Engine::Text> m_rvRewardText;
  Engine::Ref<Engine::Text> m_noThanksRewardText;
  Engine::Ref<Engine::Text> m_collectButtonText;
  Engine::Ref<Engine::Image> m_adBreakPopUpBackgroundImage;

  static void RegisterTemplate();

  // max(10 x round(percentage x balance / 100 / 10), minimum) in 32-bit floats, halves to even.
  static float RewardFor(float percentage, int64_t balance, int32_t minimum);
  // "#" and 3, 4, 6 or 8 hex digits; none otherwise.
  static std::optional<Engine::Color> ParseHtmlColor(const std::string& text);

  void Initialize(std::function<void()> interstitialAdShowHandler, std::function<void()> rewardAdCallback);
  void OnCollectButtonPressed();
  void OnNoThanksButtonPressed();
  void OnRewardAdButtonPressed();
  void OnRewardAdFinished(Ads::VideoResult result);
  void GiveAdWatchedReward();

  const std::function<void()>& interstitialAdShowHandler() const { return m_interstitialAdShowHandler; }
  const std::function<void()>& rewardAdCallback() const { return m_rewardAdCallback; }
  float moneyEarnedInt() const { return m_moneyEarnedInt; }
  float moneyEarnedRV() const { return m_moneyEarnedRV; }

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void SetEarningsText();
  // Takes the popup's one answer; false when it has been given.
  bool Answer();
  Engine::Routine AutoplayInterstitial(double seconds);
  Engine::Routine ShowNoThanksLater(double seconds);
  static std::string AmountText(float amount);
  static void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active);

  std::string m_backgroundColorHexCode;
  Engine::RoutineHandle m_noThanksRoutine;
  Engine::RoutineHandle m_autoplayRoutine;
  std::function<void()> m_interstitialAdShowHandler;
  std::function<void()> m_rewardAdCallback;
  bool m_enableRVOption = false;
  bool m_isCollectButtonEnabled = false;
  bool m_noRewardOffered = false;
  int32_t m_minRewardAmountInt = 0;
  int32_t m_minRewardAmountRV = 0;
  int32_t m_backgroundTransparency = 0;
  float m_rewardPercentageInt = 0;
  float m_rewardPercentageRV = 0;
  float m_moneyEarnedInt = 0;
  float m_moneyEarnedRV = 0;
  int64_t m_autoplayIntAfterMs = 0;
  int64_t m_delayUntilNoThanksMs = 0;
  bool m_answered = false;
};

}  // namespace ZQAds::UI
