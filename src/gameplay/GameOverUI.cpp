/*
 * Runs the screen after a level, from the result or the last-chance offer to the way out. Config
 * must come before Start, which shows the result panel for a win and otherwise offers one last
 * chance, a slow-down or an exit. Animations and ads report back through handle-bound callbacks,
 * and where an animation cannot play the next step is called directly, so the flow does not stall.
 * Three flags keep late callbacks apart: m_offerAnswered allows one answer, m_videoPending blocks
 * presses during a video, and m_left lets only the first exit take effect.
 */
#include "gameplay/GameOverUI.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "ads/VideoResultPopups.h"
#include "core/audio/AudioSoundList.h"
#include "core/localisation/TextFormat.h"
#include "core/services/IUseStatsManager.h"
#include "core/umbrella/AdsAccess.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/CrossPromotionAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "frontend/CoinWidget.h"
#include "frontend/MenuObserver.h"
#include "frontend/ScreenManager.h"
#include "frontend/SlowDownPowerUp.h"
#include "frontend/StartScreen.h"
#include "frontend/SwervixScreenManager.h"
#include "frontend/SwervixThemeUtils.h"
#include "gameplay/Arena.h"
#include "gameplay/AudioChannels.h"
#include "gameplay/Car.h"
#include "gameplay/GameBuckets.h"
#include "gameplay/GameController.h"
#include "gameplay/GameEvents.h"
#include "gameplay/GameOverLevelDisplay.h"
#include "gameplay/GameOverStats.h"
#include "gameplay/InGameLevelDisplay.h"
#include "gameplay/LevelManager.h"
#include "gameplay/LocalisationKeys.h"
#include "gameplay/ScoreManager.h"
#include "settings/GameSettings.h"

using ZQCore::Umbrella;
using ZQLocalisation::Localisation::TextFormat;

// Static because each loss may create a new screen, while the count has to run across them.
int GameOverUI::s_numberOfSlowPowerUpShowAttempts = 0;

namespace {

constexpr const char* COIN_CURRENCY = "coin";

// The record's defaults without a settings document or record.
std::shared_ptr<const SwervixServerObject::InGameSettings> InGameSettings() {
  const auto settings = Umbrella::GameSettings().GetGameSettings();
  if (settings && settings->inGameSettings) return settings->inGameSettings;
  return std::make_shared<SwervixServerObject::InGameSettings>();
}

// Without a document or record: every flag off and the slow-down thresholds 5 and 3.
std::shared_ptr<const SwervixServerObject::GameOverSettings> GameOverSettings() {
  const auto settings = Umbrella::GameSettings().GetGameSettings();
  if (settings && settings->gameOverSettings) return settings->gameOverSettings;
  auto missing = std::make_shared<SwervixServerObject::GameOverSettings>();
  missing->slowDownShowAfterX = GameOverUI::SHOW_X_AFTER_EVERY_BACKUP;
  missing->slowDownShowAfterXEveryY = GameOverUI::SHOW_Y_AFTER_EVERY_BACKUP;
  return missing;
}

bool Reachable() { return Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable; }

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
  if (Engine::GameObject* o = object.Get()) o->SetActive(active);
}

// Takes a pointer to member instead of a clip, so the sound list is looked up at the moment of
// playing and a missing list just means silence.
void PlayOnce(ZQAudio::AudioManager::ClipRef ZQAudio::AudioSoundList::*clip, float volume) {
  ZQCore::AudioAccess& audio = Umbrella::Audio();
  if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
    audio.PlayOneShotSFX(sounds->*clip, volume, AudioChannels::CHANNEL_SFX, 1.0f);
  }
}

std::string Localised(const char* key) { return Umbrella::Localisation().GetLocalisedString(key); }

}  // namespace

void GameOverUI::SetSlowPowerUpShowAttempts(int attempts) {
  // A reset is needed only once the value differs from its initial 0.
  if (attempts != 0) Engine::Statics::RegisterReset(&s_numberOfSlowPowerUpShowAttempts, [] { s_numberOfSlowPowerUpShowAttempts = 0; });
  s_numberOfSlowPowerUpShowAttempts = attempts;
}

// Sets the outcome that Start reads. The fell-off percentage is read first and then cleared, so
// that it cannot leak into the next level's result.
void GameOverUI::Config(bool gameWon, int64_t playingDuration) {
  LevelManager* levels = LevelManager::Instance();
  const int fellOff = levels ? levels->GetFellOffPercent() : 0;
  if (gameWon) {
    m_percentComplete = 100;
    m_levelCompleteBonus = InGameSettings()->levelCompleteBonusCoins;
  } else {
    // Capped at 99, so a lost level never reads as complete: 100 becomes 99 and a negative value
    // 0.
    m_percentComplete = static_cast<float>(std::clamp(fellOff, 0, 99));
  }
  m_coinsCollectedThisLevel = 0;
  m_closingScreen = false;
  if (levels) levels->SetFellOffPercent(0);
  m_gameDuration = playingDuration;
  m_gameWon = gameWon;
}

// Needs enough progress, a connection and an unused chance. With a threshold of 50 and one chance
// per level, 60 percent qualifies on the first loss, but after that use 1 < 1 fails. A limit of 0
// turns the offer off.
bool GameOverUI::IsOneLastChanceAvailable() {
  const int uses = Umbrella::Core().GetInt(BucketProgress::NUMBER_OF_ONE_LAST_CHANCE_USED, 0);
  const float share = InGameLevelDisplay::GetPlayerPercentageAlongTrack() * 100;
  const auto settings = InGameSettings();
  return settings->percentLevelCompleteForOneLastChance <= share && Reachable() &&
         uses < settings->numberOfOneLastChancePerLevel && settings->numberOfOneLastChancePerLevel > 0;
}

// The price is the base raised to the number of uses plus one: a base of 50 costs 50, then 2500,
// then 125000. After five uses the power exceeds the int range and INT_MAX is returned.
int GameOverUI::OneLastChanceCost() {
  const int uses = Umbrella::Core().GetInt(BucketProgress::NUMBER_OF_ONE_LAST_CHANCE_USED, 0);
  // In double and clamped: the power leaves the int range quickly, and that conversion is undefined.
  const double cost = std::pow(static_cast<double>(InGameSettings()->oneLastChanceCoinCost), uses + 1.0);
  // Written as a negation so that NaN ends up here too, along with zero and negative results.
  if (!(cost > 0)) return 0;
  return cost >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(cost);
}

bool GameOverUI::PaysWithCoins(int cost) {
  // The balance must be larger than the cost: 50 coins against a cost of 50 leads to the video,
  // and so does a cost of 0.
  return cost >= 1 && Umbrella::Market().GetBalanceForCurrency(COIN_CURRENCY) > cost;
}

void GameOverUI::Awake() { GameEvents::SlowDownActive.Add(this, &GameOverUI::HandleSlowDownActive); }

void GameOverUI::OnDestroy() {
  Screen::OnDestroy();
  GameEvents::SlowDownActive.Remove(this, &GameOverUI::HandleSlowDownActive);
}

// Wraps a method as a callback that can outlive the screen; once the handle is empty, the call
// does nothing.
std::function<void()> GameOverUI::Bound(void (GameOverUI::*step)()) {
  return [handle = Engine::Ref<GameOverUI>(this), step] {
    if (GameOverUI* screen = handle.Get()) (screen->*step)();
  };
}

void GameOverUI::RequestInterstitial(const std::string& location, std::function<void()> finished) {
  Umbrella::Ads().ShowInterstitialAd(location, std::move(finished));
}

// ---- start ----

void GameOverUI::Start() {
  if (m_gameWon) {
    ShowResult();
    if (Engine::Text* title = m_titleText.Get()) title->SetText(Localised(LocalisationKeys::GameOverUI_LevelComplete));
    ZQCore::CoreAccess& core = Umbrella::Core();
    const int challenges = core.GetInt(BucketProgress::CHLLENGES_COMPLETED, 0) + 1;
    // Stored before the observer is told, so the trigger carries the same number as the saved
    // count.
    core.SetInt(BucketProgress::CHLLENGES_COMPLETED, challenges);
    if (MenuObserver* observer = MenuObserver::Instance()) {
      observer->FireTrigger(MenuObserver::Triggers::COMPLETED_CHALLENGE, static_cast<float>(challenges));
    }
  } else {
    ShowOffer();
    if (Engine::Text* lose = m_levelLosePercentageText.Get()) {
      lose->SetText(TextFormat::Format(Localised(LocalisationKeys::GameOverUI_LevelFailed), CoinWidget::FormatFloat(m_percentComplete)));
    }
  }
  if (GameOverLevelDisplay* display = m_gameoverLevelDisplay.Get()) display->Config(m_percentComplete, m_gameWon);
  m_shown = true;
}

void GameOverUI::ShowResult() {
  SetActive(m_oneLastChanceUI, false);
  SetActive(m_gameOverUI, true);
  Umbrella::Market().TryToShowSpecialOfferAtLocation(SPECIAL_OFFER_LOCATION, false);
  if (Engine::GameObject* container = m_crossPromoAmbientContainer.Get(); container && !m_crossPromoAmbientModel.empty()) {
    Engine::GameObject* ambient = Engine::Templates::Instantiate(m_crossPromoAmbientModel, container->transform());
    if (ambient && Umbrella::IsRegistered(Umbrella::Entry::CrossPromotion)) {
      Umbrella::CrossPromotion().TryShowCrossPromotionAmbient(ambient->transform());
    }
  }
  if (!m_gameOverStatsGO.empty()) {
    // The panel is created here and credits the bonus within its Config. Its close callback leads
    // through AutoEquip to the exit, so a win leaves once the outro is done.
    Engine::GameObject* panel = Engine::Templates::Instantiate(m_gameOverStatsGO, m_gameOverStatsParent.Get());
    if (auto* stats = panel ? panel->GetComponent<GameOverStats>() : nullptr) {
      m_gameOverStats = stats;
      stats->Config(m_coinsCollectedThisLevel, m_levelCompleteBonus,
                    [handle = Engine::Ref<GameOverUI>(this)](Product product) {
                      if (GameOverUI* screen = handle.Get()) screen->AutoEquip(std::move(product));
                    },
                    m_coinWidget.Get());
    }
  }
  if (ZQCore::UIAnimator* anim = m_gameOverAnim.Get()) anim->PlayAnimation(ANIM_INTRO);
}

// ---- the offer ----

void GameOverUI::ShowOffer() {
  SetActive(m_gameOverUI, false);
  SetActive(m_oneLastChanceUI, true);
  // Both the expiry and the offer-less exits follow these.
  const auto settings = GameOverSettings();
  m_autoHome = settings->noOneLastChanceAutoHome;
  m_autoRestart = settings->noOneLastChanceAutoRestartGame;
  if (IsOneLastChanceAvailable()) {
    const int cost = OneLastChanceCost();
    const bool coins = PaysWithCoins(cost);
    SetActive(m_oneLastChanceVideoIcon, !coins);
    SetActive(m_oneLastChanceFreeVideoIcon, false);
    SetActive(m_oneLastChanceCoinIcon, coins);
    if (coins) {
      if (Engine::Text* text = m_oneLastChanceCoinText.Get()) text->SetText(std::to_string(cost));
    }
    // Set before the animation starts, because the button may be pressed while it is still
    // playing.
    m_offerMade = true;
    ZQCore::UIAnimator* countdown = m_lastChanceCountDown.Get();
    if (!countdown || !countdown->PlayAnimation(ANIM_LAST_CHANCE_IN, Bound(&GameOverUI::OfferCountdownIn))) {
      OfferCountdownIn();
    }
    return;
  }
  if (TryShowSlowDownLevel(true)) return;
  if (m_autoHome) {
    RunDelayed(DELAY_FOR_AUTO_GAME_OVER_NO_THANKS_PRESSED, Step::AutoHome);
  } else if (m_autoRestart) {
    RunDelayed(DELAY_FOR_AUTO_GAME_OVER_NO_THANKS_PRESSED, Step::AutoRestart);
  } else {
    ZQCore::UIAnimator* countdown = m_lastChanceCountDown.Get();
    if (!countdown || !countdown->PlayAnimation(ANIM_NO_LAST_CHANCE_IN, Bound(&GameOverUI::NoLastChanceIn))) NoLastChanceIn();
  }
}

// Asks for the slow-down offer again without raising the attempt count, as ShowOffer has already
// counted this loss.
void GameOverUI::NoLastChanceIn() {
  if (!TryShowSlowDownLevel(false)) m_waitingForDecline = true;
}

void GameOverUI::OfferCountdownIn() {
  // The player may have answered during the opening animation; the ticking and the timer must not
  // start then.
  if (m_offerAnswered) return;
  ZQCore::AudioAccess& audio = Umbrella::Audio();
  if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
    audio.PlaySFX(sounds->TICKING_LOOP, 0, true, true, nullptr, AudioChannels::CHANNEL_TICKING, 1.0f);
  }
  ZQCore::UIAnimator* pips = m_lastChanceCountPips.Get();
  // The pip animation is the offer's clock: its end is the expiry. Without it the offer expires at
  // once.
  if (!pips || !pips->PlayAnimation(ANIM_TIMER, Bound(&GameOverUI::OfferExpired))) OfferExpired();
}

// Marks the offer as answered first, so a press during the closing animation has no effect.
void GameOverUI::OfferExpired() {
  if (m_offerAnswered) return;
  m_offerAnswered = true;
  m_outcome = OfferOutcome::Expired;
  ZQCore::UIAnimator* countdown = m_lastChanceCountDown.Get();
  // The result is kept so that, without an animation, the direct step runs last, after the ticking
  // has stopped and normal time is back.
  const bool playing = countdown && countdown->PlayAnimation(ANIM_LAST_CHANCE_NO_OUT, Bound(&GameOverUI::OfferExpiredOut));
  Umbrella::Audio().Stop(AudioChannels::CHANNEL_TICKING);
  PlayOnce(&ZQAudio::AudioSoundList::TICKING_FINISHED, 1.0f);
  GameController::RestoreDefaultTime();
  if (!playing) OfferExpiredOut();
}

// Uses the flags read in ShowOffer, so a settings change during the countdown does not alter the
// exit.
void GameOverUI::OfferExpiredOut() {
  if (m_autoHome) {
    RunDelayed(DELAY_FOR_AUTO_GAME_OVER, Step::AutoHome);
  } else if (m_autoRestart) {
    RunDelayed(DELAY_FOR_AUTO_GAME_OVER, Step::AutoRestart);
  } else {
    GameOverStatsOutroFinished();
  }
}

void GameOverUI::OnOneLastChancePressed() {
  // One answer per offer: a second accept would take the coins twice.
  if (!m_offerMade || m_offerAnswered || m_videoPending) return;
  PlayOnce(&ZQAudio::AudioSoundList::AUDIO_SFX_CONFIRM, 1.0f);
  const Engine::GameObject* coinIcon = m_oneLastChanceCoinIcon.Get();
  // The visible icon records the payment chosen in ShowOffer. Going by it keeps the charge in line
  // with what the player saw, even if the balance has changed since.
  if (coinIcon && coinIcon->activeSelf()) {
    m_offerAnswered = true;
    // The price matches the one shown as long as the settings do, because the use counter rises
    // only later, in GrantFinished.
    Umbrella::Market().DoCurrencyTransaction(COIN_CURRENCY, -OneLastChanceCost(), COIN_TRANSACTION);
    GrantOneLastChance();
    return;
  }
  if (!Reachable()) {
    // The offer stays open: no flag has been set, so the player can press again while the timer
    // runs.
    Umbrella::Core().ShowPopUpInfo(nullptr, std::nullopt);
    return;
  }
  // Stopped before the video starts, otherwise the offer could expire while the player is
  // watching.
  if (ZQCore::UIAnimator* pips = m_lastChanceCountPips.Get()) pips->StopAnimator();
  m_videoPending = true;
  Umbrella::Ads().ShowRewardAd(REWARD_ONE_LAST_CHANCE, [handle = Engine::Ref<GameOverUI>(this)](ZQAds::Ads::VideoResult result) {
    if (GameOverUI* screen = handle.Get()) screen->OnRewardVideoFinished(result);
  });
}

void GameOverUI::OnRewardVideoFinished(ZQAds::Ads::VideoResult result) {
  m_videoPending = false;
  // If the player declined while the video was pending, the result is dropped without a popup.
  // Otherwise the return value of Show decides the grant, and a refusal leaves the offer open to
  // another press.
  if (m_offerAnswered || !ZQAds::Ads::VideoResultPopups::Show(result)) return;
  m_offerAnswered = true;
  GrantOneLastChance();
}

void GameOverUI::GrantOneLastChance() {
  m_outcome = OfferOutcome::Taken;
  // Saved before the closing animation and the arena's reset, so it is the score at the moment of
  // the loss.
  if (ScoreManager* score = ScoreManager::Instance()) score->SetScoreBeforeOneLastChance(score->GetScore());
  Umbrella::Audio().Stop(AudioChannels::CHANNEL_TICKING);
  ZQCore::UIAnimator* countdown = m_lastChanceCountDown.Get();
  if (!countdown || !countdown->PlayAnimation(ANIM_LAST_CHANCE_YES_OUT, Bound(&GameOverUI::GrantFinished))) GrantFinished();
}

// Counts the use and puts the car back. This is the one exit that pops the screen instead of
// replacing it, so play goes on in the screen below.
void GameOverUI::GrantFinished() {
  if (m_left) return;
  m_left = true;
  ZQCore::CoreAccess& core = Umbrella::Core();
  core.SetInt(BucketProgress::NUMBER_OF_ONE_LAST_CHANCE_USED, core.GetInt(BucketProgress::NUMBER_OF_ONE_LAST_CHANCE_USED, 0) + 1);
  // Halves to the even neighbour, as the default rounding mode does.
  if (LevelManager* levels = LevelManager::Instance()) {
    levels->SetFellOffPercentBeforeOneLastChance(static_cast<int>(std::nearbyint(m_percentComplete)));
  }
  if (Arena* arena = Arena::Instance()) arena->ResetFromOneLastChance();
  SwervixScreenManager::PopScreen();
}

void GameOverUI::OnOneLastChanceNoThanksPressed() {
  if (m_offerAnswered) return;
  m_offerAnswered = true;
  // The button also serves the screen without an offer; the outcome then stays as it was.
  if (m_offerMade) m_outcome = OfferOutcome::Declined;
  PlayOnce(&ZQAudio::AudioSoundList::AUDIO_SFX_NOT_NOW, 1.0f);
  GoHome();
}

// ---- the slow-down offer ----

bool GameOverUI::CanShowSlowDown(bool allowFailIncrease) {
  const auto settings = GameOverSettings();
  const bool enabled = settings->showSlowDownLevelPopUp;
  const bool reachable = Reachable();
  ZQCore::CoreAccess& core = Umbrella::Core();
  const bool active = core.GetBool(BucketProgress::SLOW_DOWN_POWER_UP_ACTIVE, false);
  const bool shownBefore = core.GetBool(BucketProgress::SHOW_SLOW_DOWN_X_SHOWN, false);
  const int showAfterX = settings->slowDownShowAfterX;
  const int fails = core.GetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 0);
  if (!enabled || !reachable || active) return false;
  bool shown = false;
  if (!shownBefore) {
    // The first showing depends on the level's stored failures. That count rises only on leaving,
    // so the current loss is not in it: with a threshold of 5, five earlier counted losses are
    // needed.
    shown = fails >= showAfterX;
    if (shown) core.SetBool(BucketProgress::SHOW_SLOW_DOWN_X_SHOWN, true);
  } else {
    if (allowFailIncrease) SetSlowPowerUpShowAttempts(s_numberOfSlowPowerUpShowAttempts + 1);
    const int everyY = settings->slowDownShowAfterXEveryY;
    // Later showings follow the attempts: with every 3, attempts 1 and 2 fail and 3 shows. The
    // zero tests matter because 0 % 3 would count as a hit and a modulo by 0 is undefined.
    shown = s_numberOfSlowPowerUpShowAttempts != 0 && everyY != 0 && s_numberOfSlowPowerUpShowAttempts % everyY == 0;
  }
  // Starts the count afresh after either kind of showing.
  if (shown) SetSlowPowerUpShowAttempts(0);
  return shown;
}

bool GameOverUI::TryShowSlowDownLevel(bool allowFailIncrease) {
  SlowDownPowerUp* panel = m_slowDownPowerUp.Get();
  if (CanShowSlowDown(allowFailIncrease)) {
    if (panel) {
      panel->gameObject()->SetActive(true);
      panel->Config(m_percentComplete, Bound(&GameOverUI::SlowDownPopUpClosed));
    }
    return true;
  }
  if (panel) panel->gameObject()->SetActive(false);
  return false;
}

// Restarts if that flag is on and goes home otherwise, so this path never waits for another press.
void GameOverUI::SlowDownPopUpClosed() {
  RunDelayed(DELAY_FOR_AUTO_GAME_OVER, GameOverSettings()->noOneLastChanceAutoRestartGame ? Step::AutoRestart : Step::AutoHome);
}

void GameOverUI::HandleSlowDownActive() {
  if (SlowDownPowerUp* panel = m_slowDownPowerUp.Get()) panel->gameObject()->SetActive(false);
  SlowDownPopUpClosed();
}

// ---- the result panel's close ----

void GameOverUI::OnClosePressed() {
  if (m_closingScreen) return;
  // Guards against a second press, which would start the outro and request the ad again.
  m_closingScreen = true;
  Umbrella::Audio().Stop(AudioChannels::CHANNEL_MUSIC);
  if (GameOverStats* stats = m_gameOverStats.Get()) {
    stats->PlayOutro();
  } else {
    AutoEquip(nullptr);
  }
  RequestInterstitial(INTERSTITIAL_GAMEOVER, nullptr);
}

void GameOverUI::TryShowInterstitialLevelFailed() {
  if (Umbrella::Ads().CanShowInterstitialAd(INTERSTITIAL_GAMEOVER)) RequestInterstitial(INTERSTITIAL_GAMEOVER, nullptr);
}

// Keeps the car only as the start screen's scroll target; a null product means no scrolling.
void GameOverUI::AutoEquip(Product product) {
  m_autoScrollStartMenuProduct = std::move(product);
  GameOverStatsOutroFinished();
}

// ---- the exits ----

void GameOverUI::RunDelayed(float seconds, Step step) { StartRoutine(DelayedStep(seconds, step)); }

Engine::Routine GameOverUI::DelayedStep(float seconds, Step step) {
  // Real time, because the time scale may still be near 0 after a fall and a scaled wait would
  // hardly advance.
  co_await Engine::WaitSecondsRealtime(seconds);
  Run(step);
  // Run may have replaced this screen, so what follows uses only the screen manager and no member.
  // If the start screen is now on top, its car widgets are refreshed.
  co_await Engine::NextFrame();
  UI::ScreenManager* screens = UI::ScreenManager::Instance();
  UI::Screen* top = screens ? screens->GetCurrentScreen() : nullptr;
  if (auto* start = top ? top->GetComponent<StartScreen>() : nullptr) start->RefreshCarWidgetVisuals();
}

void GameOverUI::Run(Step step) {
  switch (step) {
    case Step::AutoHome:
      AutoHomeScreen();
      break;
    case Step::AutoRestart:
      AutoRestart();
      break;
    case Step::GoHome:
      GoHome();
      break;
    case Step::Leave:
      GameOverStatsOutroFinished();
      break;
  }
}

void GameOverUI::AutoHomeScreen() {
  // Checked before the ad request, so a delayed step that fires after the player has left shows no
  // ad.
  if (m_left) return;
  RequestInterstitial(INTERSTITIAL_AUTO_HOME, nullptr);
  GoHome();
}

void GameOverUI::GoHome() {
  GameController::RestoreDefaultTime();
  Umbrella::Audio().Stop(AudioChannels::CHANNEL_TICKING);
  GameOverStatsOutroFinished();
}

void GameOverUI::AutoRestart() {
  if (m_left || m_restartRequested) return;
  // m_left is set only after the ad has finished, so a second request in the meantime needs a flag
  // of its own.
  m_restartRequested = true;
  RequestInterstitial(INTERSTITIAL_AUTO_RESTART, Bound(&GameOverUI::AutoRestartGame));
}

void GameOverUI::AutoRestartGame() {
  if (m_left) return;
  m_left = true;
  // From here the order matters: the old car goes before the arena starts anew, and the controller
  // is reset before PrepareCar hands it the new car.
  SwervixScreenManager::ReplaceScreen(SwervixScreenManager::Screen::GAME_SCREEN, false);
  GameController* game = GameController::m_instance.Get();
  if (game) game->ClearCar();
  if (Arena* arena = Arena::Instance()) arena->StartNewGame();
  if (game) game->Reset();
  SwervixThemeUtils* themes = SwervixThemeUtils::Instance();
  const auto equipped = themes ? themes->GetCurrentlyEquippedCar() : nullptr;
  // Without an equipped car or its template no car is created, and the positioning below is
  // skipped.
  Engine::GameObject* object = equipped ? Engine::Templates::Instantiate(equipped->carGO) : nullptr;
  if (Car* car = object ? object->GetComponent<Car>() : nullptr) {
    car->transform()->SetPosition(Car::StartLinePosition());
    if (game) game->PrepareCar(car);
  }
  if (auto* stats = Umbrella::Core().GetUseStats()) stats->RecordANewPlay();
}

// The shared way back to the menu after a win, a decline or an expiry. The latch makes later
// callbacks return before the score, the screens or the failure count are touched again.
void GameOverUI::GameOverStatsOutroFinished() {
  if (m_left) return;
  m_left = true;
  if (ScoreManager* score = ScoreManager::Instance()) score->ResetScore();
  SetActive(m_gameOverUI, false);
  if (Engine::Text* title = m_titleText.Get()) title->gameObject()->SetActive(false);
  SetActive(m_backgroundImage, false);
  SetActive(m_tapToContinue, false);
  SetActive(m_oneLastChanceUI, false);
  UI::Screen* start = SwervixScreenManager::ReplaceAllScreens(SwervixScreenManager::Screen::START_SCREEN);
  if (m_autoScrollStartMenuProduct) {
    // The cast yields null both for a missing screen and for one of another type, so scrolling is
    // simply skipped.
    if (auto* startScreen = dynamic_cast<StartScreen*>(start)) startScreen->AutoScrollToProduct(m_autoScrollStartMenuProduct);
  }
  GameController::RestoreDefaultTime();
  if (Arena* arena = Arena::Instance()) arena->SetUpForMenu();
  if (m_gameWon) {
    if (SwervixThemeUtils* themes = SwervixThemeUtils::Instance()) {
      themes->LevelComplete();
      themes->TryEquipNextAutoTheme();
    }
  } else {
    ZQCore::CoreAccess& core = Umbrella::Core();
    // Losses are counted here, so neither a granted last chance nor an automatic restart raises
    // the number that CanShowSlowDown compares with its threshold.
    core.SetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS,
                core.GetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 0) + 1);
  }
}
