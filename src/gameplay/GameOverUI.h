#pragma once
// The game-over screen. A win shows the result panel with the coin award, a special offer and the
// ambient cross-promotion, and leaves through its close. A fall offers one last chance (coins or a
// rewarded video, within a countdown); without one it may offer the slow-down power-up or leave by
// itself to the start screen or into a new game. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ads/VideoResult.h"
#include "core/ui/UIAnimator.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "frontend/Screen.h"

class CoinWidget;
class GameOverLevelDisplay;
class GameOverStats;
class SlowDownPowerUp;

namespace ZQServer::Requests {
class Product;
}

class GameOverUI : public UI::Screen {
 public:
  using Product = std::shared_ptr<ZQServer::Requests::Product>;

  static constexpr float DELAY_FOR_AUTO_GAME_OVER_NO_THANKS_PRESSED = 1.0f;  // real seconds
  static constexpr float DELAY_FOR_AUTO_GAME_OVER = 0.5f;                    // real seconds
  static constexpr int SHOW_X_AFTER_EVERY_BACKUP = 5;
  static constexpr int SHOW_Y_AFTER_EVERY_BACKUP = 3;
  static constexpr const char* REWARD_ONE_LAST_CHANCE = "one_last_chance";
  static constexpr const char* SPECIAL_OFFER_LOCATION = "location_game_over";
  static constexpr const char* INTERSTITIAL_GAMEOVER = "interstitial_gameover";
  static constexpr const char* INTERSTITIAL_AUTO_HOME = "interstitial_gameover_auto_home";
  static constexpr const char* INTERSTITIAL_AUTO_RESTART = "interstitial_gameover_auto_restart";
  static constexpr const char* COIN_TRANSACTION = "one last chance";

  static constexpr const char* ANIM_INTRO = "Intro";
  static constexpr const char* ANIM_LAST_CHANCE_IN = "lastChanceIn";
  static constexpr const char* ANIM_TIMER = "Timer";
  static constexpr const char* ANIM_LAST_CHANCE_NO_OUT = "lastChanceNoOut";
  static constexpr const char* ANIM_LAST_CHANCE_YES_OUT = "lastChanceYesOut";
  static constexpr const char* ANIM_NO_LAST_CHANCE_IN = "NoLastChanceIn";

  // Called by the level loop right after it pushes the screen.
  void Config(bool gameWon, int64_t playingDuration);
  // Whether a fall may be offered one last chance now.
  static bool IsOneLastChanceAvailable();
  // The coins a last chance costs now: the cost setting to the power of the uses + 1, within int.
  static int OneLastChanceCost();
  // Coins when the cost is at least 1 and the balance is above it; else a rewarded video.
  static bool PaysWithCoins(int cost);

  void OnOneLastChancePressed();
  void OnOneLastChanceNoThanksPressed();
  // The result panel's close: once.
  void OnClosePressed();
  void TryShowInterstitialLevelFailed();

  enum class OfferOutcome { None, Taken, Declined, Expired };
  // The start step ran: the panels show what this screen offers.
  bool shown() const { return m_shown; }
  OfferOutcome offerOutcome() const { return m_outcome; }
  // One last chance was offered on this screen.
  bool offerMade() const { return m_offerMade; }
  // The offer's answer, once taken: accepted, declined or expired.
  bool offerAnswered() const { return m_offerAnswered; }
  // Shown waiting for the player's decline (no countdown, no slow-down offer).
  bool waitingForDecline() const { return m_waitingForDecline; }
  // A video asked for by the offer's accept has not given its result yet.
  bool videoPending() const { return m_videoPending; }

  Engine::Ref<Engine::GameObject> m_gameOverUI;  // the result panel
  Engine::Ref<Engine::GameObject> m_crossPromoAmbientContainer;
  std::string m_crossPromoAmbientModel;  // template
  Engine::Ref<Engine::GameObject> m_crossPromoFeatureContainer;  // not used
  std::string m_crossPromoFeatureModel;                          // not used
  Engine::Ref<ZQCore::UIAnimator> m_gameOverAnim;
  Engine::Ref<Engine::Text> m_titleText;
  Engine::Ref<Engine::GameObject> m_backgroundImage;
  Engine::Ref<Engine::GameObject> m_tapToContinue;
  Engine::Ref<CoinWidget> m_coinWidget;
  std::string m_gameOverStatsGO;  // template of the stats panel
  Engine::Ref<Engine::Transform> m_gameOverStatsParent;
  Engine::Ref<GameOverLevelDisplay> m_gameoverLevelDisplay;
  Engine::Ref<ZQCore::UIAnimator> m_lastChanceCountDown;
  Engine::Ref<ZQCore::UIAnimator> m_lastChanceCountPips;
  Engine::Ref<Engine::GameObject> m_oneLastChanceUI;  // the offer panel
  Engine::Ref<Engine::GameObject> m_oneLastChanceVideoIcon;
  Engine::Ref<Engine::GameObject> m_oneLastChanceFreeVideoIcon;
  Engine::Ref<Engine::GameObject> m_oneLastChanceCoinIcon;
  Engine::Ref<Engine::Text> m_oneLastChanceCoinText;
  Engine::Ref<Engine::Text> m_levelLosePercentageText;
  Engine::Ref<SlowDownPowerUp> m_slowDownPowerUp;

  bool m_gameWon = false;
  Engine::Ref<GameOverStats> m_gameOverStats;
  int m_coinsCollectedThisLevel = 0;
  int m_levelCompleteBonus = 0;
  float m_percentComplete = 0;  // 0-100
  int64_t m_gameDuration = 0;   // milliseconds
  bool m_closingScreen = false;
  Product m_autoScrollStartMenuProduct;

  // In memory only; its reset is registered.
  static int s_numberOfSlowPowerUpShowAttempts;
  static void SetSlowPowerUpShowAttempts(int attempts);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowResult();
  void ShowOffer();
  void OfferCountdownIn();
  void OfferExpired();
  void OfferExpiredOut();
  void GrantOneLastChance();
  void GrantFinished();
  void NoLastChanceIn();
  void OnRewardVideoFinished(ZQAds::Ads::VideoResult result);

  bool CanShowSlowDown(bool allowFailIncrease);
  bool TryShowSlowDownLevel(bool allowFailIncrease);
  void SlowDownPopUpClosed();
  void HandleSlowDownActive();

  void AutoEquip(Product product);
  void AutoHomeScreen();
  void GoHome();
  void AutoRestart();
  void AutoRestartGame();
  void GameOverStatsOutroFinished();

  // The one place the screen asks the ads service for an interstitial.
  void RequestInterstitial(const std::string& location, std::function<void()> finished);
  // A callback that reaches this screen only while it lives.
  std::function<void()> Bound(void (GameOverUI::*step)());

  enum class Step { AutoHome, AutoRestart, GoHome, Leave };
  void RunDelayed(float seconds, Step step);
  Engine::Routine DelayedStep(float seconds, Step step);
  void Run(Step step);

  bool m_autoHome = false;
  bool m_autoRestart = false;
  bool m_shown = false;
  OfferOutcome m_outcome = OfferOutcome::None;
  bool m_offerMade = false;
  bool m_offerAnswered = false;
  bool m_videoPending = false;
  bool m_restartRequested = false;
  bool m_waitingForDecline = false;
  bool m_left = false;  // the leave ran; nothing may leave twice
};
