/*
 * Runs a race from track to result: it picks tutorial or normal mode, builds the track, prepares
 * the car, steers it each frame and plays the finish. PrepareCar stores the car, points the camera
 * at it and sets its handling from the track's speed, so the track has to be generated first. A
 * race ends through DoFinishedSequence or CarFellOffTrack, and both close the play-time tally
 * before the result is shown. A finished tutorial turns into a normal race with the same car.
 */
#include "gameplay/GameController.h"

#include <cmath>

#include "core/audio/AudioSoundList.h"
#include "core/events/OldUIEvents.h"
#include "core/ui/PopUpBase.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/TimeUtils.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Rendering.h"
#include "engine/Rigidbody.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "core/services/IUseStatsManager.h"
#include "frontend/SwervixScreenManager.h"
#include "frontend/SwervixThemeUtils.h"
#include "gameplay/Arena.h"
#include "gameplay/AudioChannels.h"
#include "gameplay/CameraController.h"
#include "gameplay/Car.h"
#include "gameplay/ControlSchemeManager.h"
#include "gameplay/FTUEManager.h"
#include "gameplay/GameBuckets.h"
#include "gameplay/GameEvents.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameOverUI.h"
#include "gameplay/LevelManager.h"
#include "gameplay/StaticInstance.h"
#include "gameplay/TrackController.h"
#include "settings/GameSettings.h"

using ZQCore::Umbrella;
using ZQCore::Utils::TimeUtils;
using FTUEGroupType = FTUEAB::FTUEGroupType;

namespace {

constexpr int PRIMARY_POINTER = 0;

void PlayFinishFanfare() {
  ZQCore::AudioAccess& audio = Umbrella::Audio();
  if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
    audio.PlayOneShotSFX(sounds->WIN_FANFARE, 1, AudioChannels::CHANNEL_SFX, 1);
  }
}

void PlayFinishMusic() {
  ZQCore::AudioAccess& audio = Umbrella::Audio();
  if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
    audio.PlayMusic(sounds->MUSIC_MAIN, 0, true, false, nullptr, AudioChannels::CHANNEL_MUSIC, 1);
  }
}

}  // namespace

void GameController::Awake() {
  // The static helpers here, and classes such as FallingSequence and FollowCar, reach the
  // controller through m_instance.
  SetStaticInstance(m_instance, this);
  // Has to be read while the step has its normal value: FallingSequence and RestoreDefaultTime
  // return to this number, so a slowed step captured here would become the default.
  m_defaultFixedDeltaTime = Engine::Time::fixedDeltaTime();
  OldCore::UIEvents::ItemEquipped.Add(this, &GameController::OnItemEquipChanged);
  OldCore::UIEvents::ItemUnEquipped.Add(this, &GameController::OnItemEquipChanged);
}

void GameController::OnDestroy() {
  // Undoes the two registrations from Awake, so that an equip event can't call a destroyed
  // controller.
  OldCore::UIEvents::ItemEquipped.Remove(this, &GameController::OnItemEquipChanged);
  OldCore::UIEvents::ItemUnEquipped.Remove(this, &GameController::OnItemEquipChanged);
  BaseBehaviour::OnDestroy();
}

void GameController::Start() {
  Umbrella::Audio().Stop(AudioChannels::CHANNEL_MUSIC);
  // Decided before ResetTrack, which chooses the track generator by mode.
  m_gameMode = GameManager::IsOKToPlayFTUE() ? GameMode::Tutorial : GameMode::Normal;
  ClearCar();
  ResetTrack();
  m_gameState = GameState::WaitingForCarSelection;
  if (m_gameMode == GameMode::Tutorial) {
    SwervixScreenManager::PushScreen(SwervixScreenManager::Screen::GAME_SCREEN, false);
    StartRoutine(TutorialCarRoutine());
  }
}

// Waits two frames, and two more for as long as a popup is open, then creates the equipped car and
// hands it to PrepareCar. If the template yields no Car, the state stays WaitingForCarSelection
// and Update doesn't steer.
Engine::Routine GameController::TutorialCarRoutine() {
  co_await Engine::NextFrame();
  co_await Engine::NextFrame();
  while (ZQCore::PopUpBase::IsTherePopupActive()) {
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
  }
  const std::shared_ptr<CarScriptableAccessor> equipped =
      SwervixThemeUtils::Instance() ? SwervixThemeUtils::Instance()->GetCurrentlyEquippedCar() : nullptr;
  Engine::GameObject* object = equipped ? Engine::Templates::Instantiate(equipped->carGO) : nullptr;
  Car* car = object ? object->GetComponent<Car>() : nullptr;
  if (!car) {
    Engine::Log::Warning("GameController: the equipped car has no template with a Car");
    co_return;
  }
  car->ResetToStartLine();
  PrepareCar(car);
  m_gameState = GameState::Gameplay;
}

// Brings back what a finish changes on the camera: DoFinishedSequence turns following in height
// off, and this turns it on again.
void GameController::Reset() {
  if (TrackController* track = m_trackController.Get()) track->EnableAllSegments();
  if (CameraController* camera = CameraController::Instance()) {
    camera->FollowY(true);
    camera->SetState(CameraController::CameraState::FOLLOWING);
  }
}

void GameController::ResetTrack() {
  m_gameState = GameState::WaitingForCarSelection;
  ApplyThemeColours(false);
  if (TrackController* track = m_trackController.Get()) {
    if (m_gameMode == GameMode::Normal) {
      track->GenerateSKU1Track();
    } else if (FTUEManager::GetFTUEType() == FTUEGroupType::INFINITE_PLANE) {
      track->GenerateTutorialTrack();
    } else {
      track->GenerateSimpleTutorialTrack();
    }
  }
  if (CameraController* camera = CameraController::Instance()) camera->ResetCameraPosition();
  m_currentDirection = Direction::LEFT;
}

// Without an equipped theme the present colours stay. ResetTrack leaves the light as it is; a
// change of equipment recolours it too.
void GameController::ApplyThemeColours(bool includeLight) {
  SwervixThemeUtils* themes = SwervixThemeUtils::Instance();
  const std::shared_ptr<ThemeScriptableAccessor> theme = themes ? themes->GetCurrentlyEquippedTheme() : nullptr;
  if (!theme) return;
  if (CameraController* camera = CameraController::Instance()) camera->SetBackgroundColour(theme->cameraBackColour);
  if (m_gradientMaterial) {
    m_gradientMaterial->SetColor("_ColorHigh", theme->legColour);
    // The low end of the gradient takes the same colour as the camera background.
    m_gradientMaterial->SetColor("_ColorLow", theme->cameraBackColour);
  }
  if (includeLight) {
    if (Engine::Light* light = m_directionalLight.Get()) light->SetColor(theme->directionalLightColour);
  }
}

void GameController::OnItemEquipChanged(InventoryItemAccessor* /*item*/) { ApplyThemeColours(true); }

// Starts the play clock from zero, so time spent before driving isn't counted.
void GameController::StartCarDriving() {
  ResetCarDirection();
  if (Car* car = GetCar()) car->StartDriving();
  m_pausedPlayingDuration = 0;
  m_startLevelPlayingTime = TimeUtils::GetEpochTimeMills();
}

// Makes the car the current one and readies it for play; null only clears the current car. Setting
// the state to Gameplay is what lets Update begin to steer.
void GameController::PrepareCar(Car* car) {
  m_car = car;
  if (!car) return;
  car->ResetCar();
  if (CameraController* camera = CameraController::Instance()) {
    camera->SetTarget(car->gameObject());
    camera->InitCamera();
  }
  m_gameState = GameState::Gameplay;
  // A kinematic body ignores forces, so it has to be released before the car can be driven by
  // them.
  if (Engine::Rigidbody* body = car->GetRigidbody()) body->SetKinematic(false);

  const TrackController* track = m_trackController.Get();
  const float speed = track ? track->GetCarSpeed() : 0;
  // Without settings the default has no breakpoints, and each lookup then returns 0.
  const CarHandlingSettings handling = m_carHandlingSettings ? *m_carHandlingSettings : CarHandlingSettings{};
  if (m_gameMode == GameMode::Tutorial) {
    const FTUEGroupType group = FTUEManager::GetFTUEType();
    // On the infinite plane the car keeps the handling it already has.
    if (group != FTUEGroupType::INFINITE_PLANE) {
      car->SetCarHandlingParameters(speed, handling.GetSidewaysGripFromSpeed(speed),
                                    handling.GetStaticGripFromSpeed(speed),
                                    handling.GetAccelerationForceFromSpeed(speed));
    }
    if (CameraController* camera = CameraController::Instance()) {
      camera->FollowY(true);
      camera->SetState(CameraController::CameraState::FOLLOWING);
    }
    // In the video groups the car isn't started here; StartCarDriving can do it later.
    if (group == FTUEGroupType::INFINITE_PLANE || group == FTUEGroupType::SIMPLE_LEVEL) car->StartDriving();
    GameEvents::SendTutorialStarted();
    return;
  }
  // Only the top speed is multiplied; grips and force are still looked up at the track's speed.
  // With a track speed of 40 and a multiplier of 0.8 the car gets 32 but handles as at 40.
  const float topSpeed = ShouldApplySpeedMultiplier() ? speed * GetSpeedMultiplier() : speed;
  car->SetCarHandlingParameters(topSpeed, handling.GetSidewaysGripFromSpeed(speed),
                                handling.GetStaticGripFromSpeed(speed), handling.GetAccelerationForceFromSpeed(speed));
  GameEvents::SendCarStartedEvent();
}

void GameController::Update() {
  if (m_gameState == GameState::Gameplay) Steer();
  if (m_gameMode == GameMode::Tutorial) KeepTutorialCarInArea();
}

// Turns input into a target angle, 0 for left and 90 for right, pushed outwards by the slide, then
// moves the car's angle towards it at a fixed rate.
void GameController::Steer() {
  Car* car = GetCar();
  const float sliding = car ? car->SlidingAmount() : 0;
  ControlSchemeManager* scheme = ControlSchemeManager::Instance();
  if (!scheme || scheme->IsTapAndHold()) {
    // Holding means right and letting go means left. The target is worked out anew each frame, so
    // it follows the slide: when OVERSTEERING * sliding is 5, the targets are 95 and -5.
    if (Engine::Input::GetPointer(PRIMARY_POINTER)) {
      m_currentDirection = Direction::RIGHT;
      m_carTargetAngle = 90 + OVERSTEERING * sliding;
    } else {
      m_currentDirection = Direction::LEFT;
      m_carTargetAngle = 0 - OVERSTEERING * sliding;
    }
  } else if (Engine::Input::GetPointerDown(PRIMARY_POINTER) && !ZQCore::PopUpBase::IsTherePopupActive()) {
    // Here each tap flips the side, and the target keeps the slide measured at that tap until the
    // next one.
    if (m_currentDirection == Direction::RIGHT) {
      m_currentDirection = Direction::LEFT;
      m_carTargetAngle = 0 - OVERSTEERING * sliding;
    } else {
      m_currentDirection = Direction::RIGHT;
      m_carTargetAngle = OVERSTEERING * sliding + 90;
    }
  }
  const float step = CAR_ROTATION_SPEED * Engine::Time::deltaTime();
  const float difference = m_carTargetAngle - m_carAngle;
  // Landing on the target when it is within one step stops the angle from swinging around it. With
  // a step of 5, 0 goes to 5 on the way to 90, while 88 goes straight to 90.
  m_carAngle = std::fabs(difference) <= step ? m_carTargetAngle : m_carAngle + std::copysign(step, difference);
  if (car) {
    car->ControllerSetDirection(m_carAngle);
    car->SetDirection(m_currentDirection);
  }
}

void GameController::KeepTutorialCarInArea() {
  Car* car = GetCar();
  TrackController* track = m_trackController.Get();
  if (!car || !track) return;
  const Engine::Vector3 position = car->transform()->position();
  const Engine::Vector3 size = track->TutorialSize();
  // The limit is 120 units inside each edge: on a plane 1000 wide the car is sent back once x
  // passes 380 on either side.
  if (std::fabs(position.x) > size.x / 2 - 120 || std::fabs(position.z) > size.z / 2 - 120) {
    car->DestroySkidMarks();
    // Height is kept; only x and z return to the centre.
    car->transform()->SetPosition({0, position.y, 0});
  }
}

void GameController::ClearCar() {
  if (Car* car = GetCar()) Engine::Object::Destroy(car->gameObject());
  // Emptied at once, so GetCar returns null without depending on when the destruction takes
  // effect.
  m_car = nullptr;
}

void GameController::ResetCar() {
  Car* car = GetCar();
  if (!car) return;
  car->ResetToStartLine();
  PrepareCar(car);
}

void GameController::ResetCarToTrack() {
  if (Car* car = GetCar()) car->RespawnToTrack();
}

// Sets the angle as well as the target, so the heading jumps to the start direction rather than
// turning there at CAR_ROTATION_SPEED.
void GameController::ResetCarDirection() { SetCarAngles(0, 0, Direction::LEFT); }

void GameController::SetCarAngles(float angle, float target, Direction direction) {
  m_carAngle = angle;
  m_carTargetAngle = target;
  m_currentDirection = direction;
}

Car* GameController::GetCar() const { return m_car.Get(); }

std::shared_ptr<Engine::Material> GameController::SurfaceMaterial() const {
  SwervixThemeUtils* themes = SwervixThemeUtils::Instance();
  const std::shared_ptr<ThemeScriptableAccessor> theme = themes ? themes->GetCurrentlyEquippedTheme() : nullptr;
  return theme ? theme->surfaceMaterial : nullptr;
}

// Can be called with no controller alive; the time scale is then restored, but the physics step
// stays as it is.
void GameController::RestoreDefaultTime() {
  if (const GameController* game = m_instance.Get()) Engine::Time::SetFixedDeltaTime(game->DefaultFixedDeltaTime());
  Engine::Time::SetTimeScale(1);
}

bool GameController::ShouldApplySpeedMultiplier() {
  return Umbrella::Core().GetBool(BucketProgress::SLOW_DOWN_POWER_UP_ACTIVE, false);
}

float GameController::GetSpeedMultiplier() {
  const auto settings = Umbrella::GameSettings().GetGameSettings();
  // Without loaded settings, the multiplier is the default of a newly made GameOverSettings.
  if (!settings || !settings->gameOverSettings) return SwervixServerObject::GameOverSettings().slowDownSpeedMultiplier;
  return settings->gameOverSettings->slowDownSpeedMultiplier;
}

// Adds the time since the last mark and moves the mark to now, so no span is counted twice. With
// the mark at 1000, calls at 4000 and 6000 add 3000 and 2000. Despite its name,
// m_pausedPlayingDuration holds the time played.
void GameController::AccumulatePlayTime() {
  const int64_t now = TimeUtils::GetEpochTimeMills();
  m_pausedPlayingDuration += now - m_startLevelPlayingTime;
  m_startLevelPlayingTime = now;
}

void GameController::DoFinishedSequence() {
  if (m_gameMode == GameMode::Normal) {
    const int level = GameManager::GetCurrentlevel();
    // Levels 9, 19 and 29 pass this test and move on to the next car. The level is read before
    // FinishRoutine calls LevelComplete.
    if (level > 0 && (level + 1) % 10 == 0) GameManager::SetCurrentCarIndex(GameManager::GetCurrentCarIndex() + 1);
  }
  // Taken ahead of the waits in FinishRoutine, so this sum leaves out the finish show.
  AccumulatePlayTime();
  if (CameraController* camera = CameraController::Instance()) camera->FollowY(false);
  StartRoutine(FinishRoutine());
}

Engine::Routine GameController::FinishRoutine() {
  if (CameraController* camera = CameraController::Instance()) camera->ZoomInAtFinish();
  co_await Engine::WaitSeconds(FINISH_CAMERA_DELAY);
  GameEvents::SendRaceFinishedEvent();
  PlayFinishFanfare();
  co_await Engine::WaitSeconds(FINISH_FANFARE_DELAY);
  if (m_gameMode != GameMode::Tutorial) PlayFinishMusic();
  co_await Engine::WaitSeconds(FINISH_MUSIC_DELAY);
  // Returning here keeps a tutorial finish from opening the result screen or completing a level.
  if (m_gameMode == GameMode::Tutorial) {
    EndTutorial();
    co_return;
  }
  UI::Screen* screen = SwervixScreenManager::PushScreen(SwervixScreenManager::Screen::GAME_OVER_UI, false);
  // The cast gives null if the pushed screen is of another type, and the result is then not
  // configured.
  if (auto* gameOver = dynamic_cast<GameOverUI*>(screen)) gameOver->Config(true, m_pausedPlayingDuration);
  if (LevelManager* levels = LevelManager::Instance()) levels->LevelComplete();
  Umbrella::Core().SetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 0);
}

// The losing end: the same screen as after a finish, configured with false, and the fail count is
// left standing.
void GameController::CarFellOffTrack() {
  AccumulatePlayTime();
  UI::Screen* screen = SwervixScreenManager::PushScreen(SwervixScreenManager::Screen::GAME_OVER_UI, false);
  if (auto* gameOver = dynamic_cast<GameOverUI*>(screen)) gameOver->Config(false, m_pausedPlayingDuration);
}

void GameController::EndTutorial() {
  GameManager::OnFTUEFinished();
  // Both resets below read the mode, so it changes first. ResetTrack then comes before ResetCar,
  // because PrepareCar takes its speed from the new track and sets the state back to Gameplay.
  m_gameMode = GameMode::Normal;
  if (LevelManager* levels = LevelManager::Instance()) levels->SetFellOffPercent(0);
  ResetTrack();
  ResetCar();
  GameEvents::SendCarStartedEvent();
  GameEvents::SendPlay321Event();
  if (auto* stats = Umbrella::Core().GetUseStats()) stats->RecordANewPlay();
}

void GameController::TutorialCarDrivesOffCamera() {
  // Started on the car rather than on this controller, so the car is the routine's host.
  if (Car* car = GetCar()) car->StartRoutine(car->DriveOffCameraCoroutine());
}

// Closes the running span on pause and opens a new one on return: 3 s of play, 60 s away and 2 s
// of play count as 5 s.
void GameController::OnApplicationPause(bool paused) {
  if (paused) {
    AccumulatePlayTime();
  } else {
    m_startLevelPlayingTime = TimeUtils::GetEpochTimeMills();
  }
}
