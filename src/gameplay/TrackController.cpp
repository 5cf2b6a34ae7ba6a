#include "gameplay/TrackController.h"

#include "engine/Transform.h"
#include "gameplay/StaticInstance.h"

void TrackController::Awake() { SetStaticInstance(m_instance, this); }

void TrackController::GenerateSKU1Track() {
  // The level documents carry the level's speed; without one the speed stays as it is.
}

void TrackController::GenerateSimpleTutorialTrack() { m_carSpeed = SIMPLE_TUTORIAL_CAR_SPEED; }

void TrackController::GenerateTutorialPlane() { m_carSpeed = SIMPLE_TUTORIAL_CAR_SPEED; }

Engine::Vector3 TrackController::GetTrackRoot() const { return transform()->position(); }
