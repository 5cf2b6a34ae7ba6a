#include "gameplay/TrackController.h"

#include "engine/Transform.h"
#include "gameplay/LevelManager.h"
#include "settings/LevelDocuments.h"
#include "gameplay/StaticInstance.h"

void TrackController::Awake() { SetStaticInstance(m_instance, this); }

void TrackController::GenerateSKU1Track() {
  // Without the level's document (the list is fetched later) the speed stays as it is.
  LevelManager* levels = LevelManager::Instance();
  const std::shared_ptr<SwervixServerObject::Level> level =
      levels ? levels->GetLevelDataFromIndex(levels->GetCurrentLevel()) : nullptr;
  if (level) m_carSpeed = level->carSpeed;
}

void TrackController::GenerateSimpleTutorialTrack() { m_carSpeed = SIMPLE_TUTORIAL_CAR_SPEED; }

void TrackController::GenerateTutorialPlane() { m_carSpeed = SIMPLE_TUTORIAL_CAR_SPEED; }

Engine::Vector3 TrackController::GetTrackRoot() const { return transform()->position(); }
