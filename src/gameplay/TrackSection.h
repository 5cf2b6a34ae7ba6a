#pragma once
// One piece of track, on the root of each section template. Its four measurement volumes are
// disabled box colliders: only their centres and sizes are read, so no ray or contact meets them.
// Points are in top-level coordinates: relative to the section root's position and unrotated.
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class CoinSpawnerGroup;
class InventoryItemAccessor;
namespace Engine {
class BoxCollider;
class Material;
class MeshRenderer;
class Transform;
}  // namespace Engine

enum class TrackType : int { TRACK = 0, START = 1, END = 2 };

class TrackSection : public Engine::Component {
 public:
  static constexpr float CAR_SPAWN_POINT_OFFSET_FROM_END_OF_SECTION = 0.2f;

  // Where a section joined in the same orientation begins; the respawn point lies on it.
  Engine::Ref<Engine::BoxCollider> m_straightEntrance;
  // The entrance when this section is vertical and follows a horizontal one.
  Engine::Ref<Engine::BoxCollider> m_leftEntrance;
  // The entrance when this section is horizontal and follows a vertical one; its z size is the length.
  Engine::Ref<Engine::BoxCollider> m_rightEntrance;
  // The far end; its x size is the width.
  Engine::Ref<Engine::BoxCollider> m_exit;
  TrackType m_type = TrackType::TRACK;
  Engine::Ref<Engine::Transform> m_endSectionSteerPoint;
  float m_difficultyAdjustment = 1;
  std::vector<Engine::Ref<Engine::GameObject>> m_particleEffects;
  std::vector<Engine::Ref<Engine::MeshRenderer>> m_surfaceRenderers;
  bool m_isAnObstacle = false;
  bool m_onlyInPredefinedTracks = false;
  std::string m_trackSectionID;
  float m_respawnPointXOffset = 0;
  Engine::Ref<Engine::GameObject> m_debugFloor;
  Engine::Ref<CoinSpawnerGroup> m_CoinSpawnGroup;  // not read: coins are looked up among the children
  bool m_isHorizontal = false;

  float TrackLength() const;
  float TrackWidth() const;
  bool IsHorizontal() const { return m_isHorizontal; }
  // Turns the section to 90 degrees about the vertical axis (horizontal) or 0 (vertical), keeping
  // its other two angles.
  void SetIsHorizontal(bool isHorizontal);
  TrackType GetTrackType() const { return m_type; }
  float DifficultyAdjustment() const { return m_difficultyAdjustment; }
  bool isAnObstacle() const { return m_isAnObstacle; }
  Engine::BoxCollider* StraightEntrance() const;
  // World position of the steer point (the section's own without one).
  Engine::Vector3 SteerPos() const;
  // On the straight entrance, 0.2 in, dropped onto the floor below it (0.1 above the hit).
  Engine::Vector3 CarSpawnPoint() const;
  void EnableParticleEffects(bool enable);
  void SetSurfaceMaterial(const std::shared_ptr<Engine::Material>& material);
  // The first coin spawner group in the section or below it puts out its coins.
  void SpawnCoins();

  Engine::Vector3 RightExit() const;
  Engine::Vector3 LeftExit() const;
  Engine::Vector3 RightStraightEntrance() const;
  Engine::Vector3 LeftStraightEntrance() const;
  Engine::Vector3 BottomLeftEntrance() const;
  Engine::Vector3 BottomRightEntrance() const;
  float ExitDrop() const;

  // A point in a volume's local frame in top-level coordinates: scaled and moved up the parents,
  // rotations ignored, ending with the section root's scale.
  Engine::Vector3 TopLevelPoint(const Engine::BoxCollider* volume, Engine::Vector3 local) const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnItemEquipChanged(InventoryItemAccessor* item);
  // (c.x + dx * s.x/2, c.y + dy * s.y/2, c.z + dz * s.z/2) of the volume, in top-level coordinates.
  Engine::Vector3 VolumePoint(const Engine::Ref<Engine::BoxCollider>& volume, float dx, float dy, float dz) const;
};
