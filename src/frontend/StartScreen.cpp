#include "frontend/StartScreen.h"

#include "core/services/IUseStatsManager.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "frontend/SwervixScreenManager.h"
#include "frontend/SwervixThemeUtils.h"
#include "gameplay/Arena.h"
#include "gameplay/Car.h"
#include "gameplay/GameController.h"
#include "gameplay/LevelManager.h"

void StartScreen::Awake() {
  if (Engine::Button* button = m_playButton.Get()) button->onClick.AddListener({this, &StartScreen::OnPlayPressed});
}

void StartScreen::Start() {
  if (LevelManager* levels = LevelManager::Instance()) levels->TryUnlockNextTheme();
}

void StartScreen::OnPlayPressed() {
  SwervixThemeUtils* themes = SwervixThemeUtils::Instance();
  const std::shared_ptr<CarScriptableAccessor> equipped = themes ? themes->GetCurrentlyEquippedCar() : nullptr;
  Engine::GameObject* object = equipped ? Engine::Templates::Instantiate(equipped->carGO) : nullptr;
  if (Car* car = object ? object->GetComponent<Car>() : nullptr) {
    car->LeapDownToStartLine();
  } else {
    Engine::Log::Warning("StartScreen: the equipped car has no template with a Car");
  }
  SwervixScreenManager::ReplaceScreen(SwervixScreenManager::Screen::GAME_SCREEN, false);
  if (Arena* arena = Arena::Instance()) arena->StartNewGame();
  if (GameController* game = GameController::m_instance.Get()) game->Reset();
  if (auto* stats = ZQCore::Umbrella::Core().GetUseStats()) stats->RecordANewPlay();
}
