#pragma once
// The race's level bar: the level numbers, the car's share of the track from its first to its last
// section, the marker between the bar's ends, and the coin counter hidden through the tutorial.
#include "core/utils/BaseBehaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace Engine {
class Animator;
class Image;
class Text;
class Transform;
}  // namespace Engine

class InGameLevelDisplay : public ZQCore::Utils::BaseBehaviour {
 public:
  static constexpr const char* DEFAULT_BAR_ANIM = "Default";

  // The share of the live track behind the car, 0-1; 0 without a car or track.
  static float GetPlayerPercentageAlongTrack();
  // Share × 100, rounded half to even in 32-bit floats.
  static int FellOffPercent(float share);

  // The share against the positions stored at the race's start.
  float GetPercentageAlong() const;
  int GetFellOffPercent() const { return FellOffPercent(GetPercentageAlong()); }

  Engine::Ref<Engine::Image> m_barVisual;
  Engine::Ref<Engine::Text> m_currentLevel;
  Engine::Ref<Engine::Text> m_nextLevel;
  Engine::Ref<Engine::GameObject> m_visuals;
  Engine::Ref<Engine::GameObject> m_coinWidget;
  Engine::Ref<Engine::Transform> m_barStartPos;
  Engine::Ref<Engine::Transform> m_barEndPos;
  Engine::Ref<Engine::Transform> m_barVisuals;
  Engine::Ref<Engine::Animator> m_anim;
  float m_percentToPlayDefaultAnim = 1;
  Engine::Vector3 m_startPos;
  Engine::Vector3 m_endPos;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void PlayerFellOff();
  void RaceStarted();
  void TutorialStarted();
  void LevelStarted();
  void SetLevelText();
  void SetStartAndEndTrackPos();
  void SetBarVisual();
};
