/*
 * Runs the race screen from event handlers: Start subscribes to the tutorial, countdown and finish
 * events, and OnDestroy drops the same three. Outside the tutorial, Start and later enables lead
 * to the countdown, which refreshes the banner and then plays its animation from a delayed
 * routine. In the tutorial, the car is stopped and the player's button press sets it driving
 * instead. Scene references and the game controller are checked before use, so an unset one skips
 * its step.
 */
#include "gameplay/GameScreen.h"

#include <memory>

#include "core/localisation/TextFormat.h"
#include "core/umbrella/AdsAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/RatingAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "frontend/SwervixThemeUtils.h"
#include "gameplay/Car.h"
#include "gameplay/GameBuckets.h"
#include "gameplay/GameController.h"
#include "gameplay/GameEvents.h"
#include "gameplay/LevelManager.h"
#include "gameplay/LocalisationKeys.h"
#include "settings/AnalyticsSettingsRecords.h"
#include "settings/GameSettings.h"

using ZQCore::Umbrella;

namespace {

// With no controller this answers false, so the countdown runs as in a normal race.
bool InTutorial() {
  const GameController* game = GameController::m_instance.Get();
  return game && game->IsFTUE();
}

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
  if (Engine::GameObject* o = object.Get()) o->SetActive(active);
}

bool ShowSpecialStageText() {
  const auto settings = Umbrella::GameSettings().GetGameSettings();
  return settings && settings->customiseScreenGameSettings && settings->customiseScreenGameSettings->showSpecialStageText;
}

// Falls back to the value of a default-constructed record when the settings or their ratings part
// are absent.
int ShowRatingAfterGames() {
  const auto settings = Umbrella::GameSettings().GetGameSettings();
  if (settings && settings->ratingsSettings) return settings->ratingsSettings->showAfterXGames;
  return ZQGameSettings::GameSettings::RatingsSettings().showAfterXGames;
}

}  // namespace

void GameScreen::Awake() {
  if (Engine::Button* button = m_videoTutorialButton.Get()) {
    button->onClick.AddListener({this, &GameScreen::OnVideoTutorialStartPressed});
  }
}

void GameScreen::Start() {
  GameEvents::TutorialStarted.Add(this, &GameScreen::StartTutorial);
  GameEvents::Play321.Add(this, &GameScreen::Start321Sequence);
  GameEvents::RaceFinished.Add(this, &GameScreen::StartFinishedSequence);
  Umbrella::Ads().SetBannerAdsEnabled(true);
  StartGame();
  // Set after StartGame has hidden both sequences; until then OnEnable starts nothing, leaving the
  // first countdown to the line below.
  m_started = true;
  if (!InTutorial()) Start321Sequence();
}

void GameScreen::OnDestroy() {
  Screen::OnDestroy();
  GameEvents::TutorialStarted.Remove(this, &GameScreen::StartTutorial);
  GameEvents::Play321.Remove(this, &GameScreen::Start321Sequence);
  GameEvents::RaceFinished.Remove(this, &GameScreen::StartFinishedSequence);
}

void GameScreen::OnEnable() {
  // Back on top after one last chance (the respawned car waits), or after a countdown cut off by
  // deactivation: the countdown runs again.
  if (m_started && !InTutorial()) Start321Sequence();
}

void GameScreen::StartGame() {
  SetActive(m_321GoSequence, false);
  SetActive(m_finishedSequence, false);
}

void GameScreen::Start321Sequence() {
  ShowBanner();
  // Hidden until it starts over: a countdown cut off halfway must not reach its "go" early.
  SetActive(m_321GoSequence, false);
  StartRoutine(CountdownRoutine());
}

// Shows either the special-stage text or the level number, so the two never overlap when both are
// set.
void GameScreen::ShowBanner() {
  std::shared_ptr<ZQServer::Requests::Product> product;
  const SwervixThemeUtils* themes = SwervixThemeUtils::Instance();
  const bool nextLevelUnlocksCar = themes && themes->IsSpecialStage(product, 1);
  // The themes pointer is read here only if nextLevelUnlocksCar is true, which already requires it
  // to be non-null.
  const bool special = nextLevelUnlocksCar && ShowSpecialStageText() && themes->IsAutoUnlockCars();
  SetActive(m_specialLevelText, special);
  Engine::Text* text = m_levelNumberIntroSequenceText.Get();
  if (!text) return;
  text->gameObject()->SetActive(!special);
  if (special) return;
  const LevelManager* levels = LevelManager::Instance();
  // The level index counts from zero: index 4 is shown as 5, and a missing level manager gives 1.
  const int number = (levels ? levels->GetCurrentLevel() : 0) + 1;
  text->SetText(ZQLocalisation::Localisation::TextFormat::Format(
      Umbrella::Localisation().GetLocalisedString(LocalisationKeys::Generic_Level), number));
}

Engine::Routine GameScreen::CountdownRoutine() {
  co_await Engine::WaitSeconds(COUNTDOWN_DELAY);
  // Looked up after the wait, so the reference is tested as it stands when the animation is due.
  Engine::GameObject* countdown = m_321GoSequence.Get();
  if (!countdown) co_return;
  countdown->SetActive(true);
  if (auto* animator = countdown->GetComponent<Engine::Animator>()) animator->Play(ANIM_321GO, -1, 0);
}

// Stores the raised games count before the rating check, so the race just finished is included.
void GameScreen::StartFinishedSequence() {
  ZQCore::CoreAccess& core = Umbrella::Core();
  const int played = core.GetInt(BucketProgress::GAMES_PLAYES, 0) + 1;
  core.SetInt(BucketProgress::GAMES_PLAYES, played);
  // The comparison is strict: with a setting of 3, the third finish gives 3 < 3 and no prompt,
  // while the fourth and each later one tries it.
  if (ShowRatingAfterGames() < played) Umbrella::Rating().TryShowRatingPopUp();
  SetActive(m_finishedSequence, true);
  SetActive(m_simpleTutorialGroup, false);
  if (Engine::GameObject* finish = m_finishedSequence.Get()) {
    if (auto* animator = finish->GetComponent<Engine::Animator>()) animator->Play(ANIM_FINISH, -1, 0);
  }
}

void GameScreen::StartTutorial() {
  SetActive(m_simpleTutorialGroup, false);
  const GameController* game = GameController::m_instance.Get();
  if (Car* car = game ? game->GetCar() : nullptr) car->StopCar();
  SetActive(m_videoTutorialGroup, true);
  if (Engine::Animator* animator = m_videoTutorialButtonAnimator.Get()) animator->Play(ANIM_TUTORIAL_BUTTON_NULL, -1, 0);
  // Blocks presses until TutorialButtonRoutine enables the button again.
  if (Engine::Button* button = m_videoTutorialButton.Get()) button->SetInteractable(false);
  StartRoutine(TutorialButtonRoutine());
}

Engine::Routine GameScreen::TutorialButtonRoutine() {
  // The five-second wait applies until the start button has been pressed once on this screen
  // object; after that the button appears without delay.
  if (!m_seenVideoTutorial) co_await Engine::WaitSeconds(VIDEO_TUTORIAL_TIME_BEFORE_START_APPEARS);
  if (Engine::Animator* animator = m_videoTutorialButtonAnimator.Get()) animator->Play(ANIM_TUTORIAL_BUTTON, -1, 0);
  if (Engine::Button* button = m_videoTutorialButton.Get()) button->SetInteractable(true);
}

void GameScreen::OnVideoTutorialStartPressed() {
  SetActive(m_videoTutorialGroup, false);
  if (GameController* game = GameController::m_instance.Get()) game->StartCarDriving();
  m_seenVideoTutorial = true;
}
