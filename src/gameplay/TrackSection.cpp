/*
 * Measures a track piece from its four box volumes and looks after its surface material, particle
 * effects, coins and respawn point. The edge and corner getters pass through VolumePoint, which
 * picks a point on a box, and TopLevelPoint, which carries it up the parents to the section root.
 * Awake subscribes to the equip events and OnDestroy unsubscribes; Start sets the first surface
 * material and later equip changes replace it.
 */
#include "gameplay/TrackSection.h"

#include "core/events/OldUIEvents.h"
#include "engine/Collision.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics.h"
#include "engine/Rendering.h"
#include "engine/Transform.h"
#include "gameplay/CoinSpawnerGroup.h"
#include "gameplay/GameController.h"
#include "gameplay/TrackController.h"

using Engine::BoxCollider;
using Engine::Vector3;

namespace {

// The ray starts 5 above the spawn point and runs 10 down, so it finds a floor from 5 above the
// point to 5 below it.
constexpr float SPAWN_RAY_HEIGHT = 5;
constexpr float SPAWN_RAY_REACH = 10;
constexpr float SPAWN_HEIGHT_ABOVE_FLOOR = 0.1f;

}  // namespace

void TrackSection::Awake() {
  OldCore::UIEvents::ItemEquipped.Add(this, &TrackSection::OnItemEquipChanged);
  OldCore::UIEvents::ItemUnEquipped.Add(this, &TrackSection::OnItemEquipChanged);
}

void TrackSection::OnDestroy() {
  OldCore::UIEvents::ItemEquipped.Remove(this, &TrackSection::OnItemEquipChanged);
  OldCore::UIEvents::ItemUnEquipped.Remove(this, &TrackSection::OnItemEquipChanged);
}

void TrackSection::Start() {
  EnableParticleEffects(false);
  const GameController* game = GameController::m_instance.Get();
  const TrackController* track = TrackController::m_instance.Get();
  // The tutorial takes its theme from the track controller, other play the game's current surface.
  // Without a game controller the renderers keep the material their template gave them.
  if (game && game->IsFTUE()) {
    SetSurfaceMaterial(track ? track->GetFTUEThemeMaterial() : nullptr);
  } else if (game) {
    SetSurfaceMaterial(game->SurfaceMaterial());
  }
  if (m_type == TrackType::START) {
    if (Engine::GameObject* floor = m_debugFloor.Get()) Object::Destroy(floor);
  }
}

void TrackSection::OnItemEquipChanged(InventoryItemAccessor* /*item*/) {
  if (const GameController* game = GameController::m_instance.Get()) SetSurfaceMaterial(game->SurfaceMaterial());
}

// Each level scales the point first and then adds that level's position. With x = 5, a parent of
// scale 2 at x = 1 and a root of scale 3, x goes 10, 11, 33.
Vector3 TrackSection::TopLevelPoint(const BoxCollider* volume, Vector3 local) const {
  const Engine::Transform* root = transform();
  Vector3 point = local;
  for (const Engine::Transform* at = volume->transform(); at; at = at->parent()) {
    point = Vector3::Scale(point, at->localScale());
    // Stopping before the root's position is added keeps the result the same wherever the section
    // has been placed.
    if (at == root) break;
    point += at->localPosition();
  }
  return point;
}

// The factors run from -1 to 1 across the box. An exit centred at (0, 0, 20) with size (10, 0.2,
// 0.5) and factors (1, 1, 0) gives (5, 0.1, 20). A missing volume gives the origin.
Vector3 TrackSection::VolumePoint(const Engine::Ref<BoxCollider>& volume, float dx, float dy, float dz) const {
  const BoxCollider* box = volume.Get();
  if (!box) return {};
  const Vector3 c = box->center();
  const Vector3 s = box->size();
  return TopLevelPoint(box, {c.x + dx * s.x / 2, c.y + dy * s.y / 2, c.z + dz * s.z / 2});
}

float TrackSection::TrackWidth() const {
  const BoxCollider* exit = m_exit.Get();
  return exit ? exit->transform()->lossyScale().x * exit->size().x : 0;
}

// The size comes from the right entrance but the scale from the exit, so both volumes must have
// the same scale.
float TrackSection::TrackLength() const {
  const BoxCollider* exit = m_exit.Get();
  const BoxCollider* entrance = m_rightEntrance.Get();
  return exit && entrance ? exit->transform()->lossyScale().z * entrance->size().z : 0;
}

Vector3 TrackSection::RightExit() const { return VolumePoint(m_exit, 1, 1, 0); }
Vector3 TrackSection::LeftExit() const { return VolumePoint(m_exit, -1, 1, 0); }
Vector3 TrackSection::RightStraightEntrance() const { return VolumePoint(m_straightEntrance, 1, 1, 0); }
Vector3 TrackSection::LeftStraightEntrance() const { return VolumePoint(m_straightEntrance, -1, 1, 0); }
// The near end of a side volume: a left entrance centred at (-5, 0, 10) and 20 long gives (-5,
// 0.1, 0).
Vector3 TrackSection::BottomLeftEntrance() const { return VolumePoint(m_leftEntrance, 0, 1, -1); }
Vector3 TrackSection::BottomRightEntrance() const { return VolumePoint(m_rightEntrance, 0, 1, -1); }
float TrackSection::ExitDrop() const { return VolumePoint(m_exit, 0, 0, 0).y; }

// The measured points do not turn with the section, because TopLevelPoint ignores rotation;
// whoever joins sections must allow for the orientation.
void TrackSection::SetIsHorizontal(bool isHorizontal) {
  m_isHorizontal = isHorizontal;
  const Vector3 angles = transform()->localRotation().eulerAngles();
  transform()->SetLocalRotation(Engine::Quaternion::Euler(angles.x, isHorizontal ? 90.0f : 0.0f, angles.z));
}

BoxCollider* TrackSection::StraightEntrance() const { return m_straightEntrance.Get(); }

Vector3 TrackSection::SteerPos() const {
  const Engine::Transform* point = m_endSectionSteerPoint.Get();
  return point ? point->position() : transform()->position();
}

// Unlike the measured points this one is in world space, so the section's rotation counts. With
// the entrance top at 0.1 and the floor at 0, the ray starts at 5.1, hits at 0 and the answer is
// 0.1 high. Without a hit the point stays on the entrance's top face.
Vector3 TrackSection::CarSpawnPoint() const {
  const BoxCollider* entrance = m_straightEntrance.Get();
  if (!entrance) return transform()->position();
  const Vector3 c = entrance->center();
  const Vector3 s = entrance->size();
  const Vector3 point = entrance->transform()->TransformPoint(
      {c.x + m_respawnPointXOffset, c.y + s.y / 2, c.z + CAR_SPAWN_POINT_OFFSET_FROM_END_OF_SECTION});
  const Vector3 from = point + Vector3::up() * SPAWN_RAY_HEIGHT;
  const std::optional<Engine::RaycastHit> hit = Engine::Physics::Raycast(from, -Vector3::up(), SPAWN_RAY_REACH);
  return hit ? hit->point + Vector3::up() * SPAWN_HEIGHT_ABOVE_FLOOR : point;
}

void TrackSection::EnableParticleEffects(bool enable) {
  for (const Engine::Ref<Engine::GameObject>& ref : m_particleEffects) {
    Engine::GameObject* effect = ref.Get();
    if (!effect) continue;
    effect->SetActive(enable);
    if (auto* particles = effect->GetComponent<Engine::ParticleSystem>()) particles->Play(true);
  }
}

void TrackSection::SetSurfaceMaterial(const std::shared_ptr<Engine::Material>& material) {
  for (const Engine::Ref<Engine::MeshRenderer>& ref : m_surfaceRenderers) {
    if (Engine::MeshRenderer* renderer = ref.Get()) renderer->SetSharedMaterial(material);
  }
}

void TrackSection::SpawnCoins() {
  if (CoinSpawnerGroup* group = gameObject()->GetComponentInChildren<CoinSpawnerGroup>(true)) group->SpawnCoins();
}
