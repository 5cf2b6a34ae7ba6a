#pragma once
// The track builder. Sections and their generation come later: the track is its root, the car speed
// is the level's (10 on the simple tutorial track, 1 before any track), the respawn point is the
// origin, and the tutorial area is large enough that the car is never brought back to its centre.
#include <limits>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class TrackController : public Engine::Component {
 public:
  static constexpr float SIMPLE_TUTORIAL_CAR_SPEED = 10;

  static inline Engine::Ref<TrackController> m_instance;

  void GenerateSKU1Track();
  void GenerateSimpleTutorialTrack();
  void GenerateTutorialPlane();
  void ActivateAllSections() {}

  float GetCarSpeed() const { return m_carSpeed; }
  Engine::Vector3 GetTrackRoot() const;
  Engine::Vector3 GetRespawnPoint() const { return {}; }
  float GetTutorialWidth() const { return m_tutorialWidth; }
  float GetTutorialDepth() const { return m_tutorialDepth; }

 protected:
  void Awake() override;

 private:
  float m_carSpeed = 1;
  float m_tutorialWidth = std::numeric_limits<float>::max();
  float m_tutorialDepth = std::numeric_limits<float>::max();
};
