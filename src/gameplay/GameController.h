#pragma once
// The level loop: normal or tutorial mode, the car's preparation with the handling of the level's
// speed, steering from the primary pointer, the finish and the game-over hand-off, the play time and
// the theme colours of the scene.
#include <cstdint>
#include <memory>

#include "core/utils/BaseBehaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "gameplay/CarHandlingSettings.h"
#include "gameplay/Direction.h"

class Car;
class InventoryItemAccessor;
class TrackController;
namespace Engine {
class Light;
class Material;
}  // namespace Engine

class GameController : public ZQCore::Utils::BaseBehaviour {
 public:
  enum class GameState : int32_t { WaitingForCarSelection = 0, Gameplay = 1 };
  enum class GameMode : int32_t { Normal = 0, Tutorial = 1 };

  static constexpr float OVERSTEERING = 0.0f;
  static constexpr float CAR_ROTATION_SPEED = 900;  // degrees per second
  static constexpr double FINISH_CAMERA_DELAY = 0.1;
  static constexpr double FINISH_FANFARE_DELAY = 0.5;
  static constexpr double FINISH_MUSIC_DELAY = 2.8;

  static inline Engine::Ref<GameController> m_instance;

  void StartCarDriving();
  void PrepareCar(Car* car);
  void Reset();
  void ResetTrack();
  void ClearCar();
  void ResetCar();
  void ResetCarToTrack();
  void ResetCarDirection();
  void DoFinishedSequence();
  void CarFellOffTrack();
  void EndTutorial();
  void TutorialCarDrivesOffCamera();

  bool IsFTUE() const { return m_gameMode == GameMode::Tutorial; }
  Car* GetCar() const;
  Car* CurrentCar() const { return GetCar(); }
  std::shared_ptr<Engine::Material> SurfaceMaterial() const;
  static bool ShouldApplySpeedMultiplier();
  static float GetSpeedMultiplier();

  float DefaultFixedDeltaTime() const { return m_defaultFixedDeltaTime; }
  // Time scale 1 and, while a level loop exists, its default physics step.
  static void RestoreDefaultTime();
  GameState GetGameState() const { return m_gameState; }
  GameMode GetGameMode() const { return m_gameMode; }
  Direction GetCurrentDirection() const { return m_currentDirection; }
  float GetCarAngle() const { return m_carAngle; }
  float GetCarTargetAngle() const { return m_carTargetAngle; }
  // The arena's resets set these.
  void SetCarAngles(float angle, float target, Direction direction);
  int64_t GetPausedPlayingDuration() const { return m_pausedPlayingDuration; }

  Engine::Ref<TrackController> m_trackController;
  std::shared_ptr<Engine::Material> m_gradientMaterial;
  Engine::Ref<Engine::Light> m_directionalLight;
  std::shared_ptr<CarHandlingSettings> m_carHandlingSettings;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  Engine::Routine TutorialCarRoutine();
  Engine::Routine FinishRoutine();
  void Steer();
  void KeepTutorialCarInArea();
  void ApplyThemeColours(bool includeLight);
  void OnItemEquipChanged(InventoryItemAccessor* item);
  void AccumulatePlayTime();

  float m_carAngle = 0;
  float m_carTargetAngle = 0;
  Engine::Ref<Car> m_car;
  GameState m_gameState = GameState::WaitingForCarSelection;
  GameMode m_gameMode = GameMode::Normal;
  float m_defaultFixedDeltaTime = 0.02f;
  Direction m_currentDirection = Direction::LEFT;
  int64_t m_startLevelPlayingTime = 0;
  int64_t m_pausedPlayingDuration = 0;
};
