/*
 * Turns the track asset into builders for game objects. Register decodes the JSON, reads each
 * section entry into a SectionSpec and registers a function that captures the spec and assembles
 * the piece from it. The coin path is read before the sections because each section's builder
 * captures it. The pieces start out with one shared surface material, which a TrackSection can
 * later swap through the renderers listed here. Configure hands the paths that Register returned
 * to the track controller, so it runs second.
 */
#include "gameplay/TrackTemplates.h"

#include <memory>
#include <optional>

#include "core/json/JsonCodec.h"
#include "engine/Collision.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "gameplay/CoinPickup.h"
#include "gameplay/CoinSpawnerGroup.h"
#include "gameplay/TrackController.h"
#include "gameplay/TrackSection.h"

namespace TrackTemplates {
namespace {

using Engine::BoxCollider;
using Engine::GameObject;
using Engine::Vector3;
using ZQCore::Json::Value;

// Put before section ids both at registration and in the returned paths, so the two match. The
// coin's path is used exactly as the asset gives it.
constexpr const char* TEMPLATE_FOLDER = "Track/";
constexpr float COIN_SPIN = 180;         // degrees per second
constexpr float COIN_SPIN_OFFSET = 15;   // degrees per unit of distance
// The volumes are centred at height 0, so the top points measured from them lie 0.1 above the
// floor on every piece alike.
constexpr float VOLUME_THICKNESS = 0.2f;
constexpr float ENTRANCE_DEPTH = 0.5f;
constexpr float FLOOR_DEPTH = 1;
constexpr float COIN_HEIGHT = 0.6f;

// Extents in the section's own frame. The asset lists the four numbers in this order, and
// ReadSection fills the fields by position.
struct Rect {
  float xMin, zMin, xMax, zMax;
};

struct SectionSpec {
  std::string id;
  TrackType type = TrackType::TRACK;
  float width = 10;
  float length = 20;
  std::optional<float> plane;  // the tutorial plane's size
  bool obstacle = false;
  bool predefinedOnly = false;
  float difficultyAdjustment = 1;
  float respawnXOffset = 0;
  bool debugFloor = false;
  std::optional<float> steerPoint;  // z of the end piece's steer point
  std::vector<std::string> particles;
  std::vector<Rect> floors;
  std::vector<std::pair<float, float>> coins;  // x, z
};

// Anything that is not a number, such as text, gives the fallback instead of an error.
float Number(const Value& value, float fallback) {
  const std::optional<double> number = value.AsNumber();
  return number ? static_cast<float>(*number) : fallback;
}

// Only the id is required. An entry with nothing else becomes an ordinary 10 by 20 piece with one
// floor and no coins.
std::optional<SectionSpec> ReadSection(const Value& entry) {
  SectionSpec spec;
  const std::string* id = entry["id"].AsText();
  if (!id || id->empty()) return std::nullopt;
  spec.id = *id;
  // The match is exact; any other text leaves the piece an ordinary TRACK.
  if (const std::string* type = entry["type"].AsText()) {
    if (*type == "START") spec.type = TrackType::START;
    if (*type == "END") spec.type = TrackType::END;
  }
  // Read before the width and length because it is their fallback: a plane of 500 makes the piece
  // 500 by 500 unless the entry states its own measures.
  if (entry["plane"].IsNumber()) spec.plane = Number(entry["plane"], 1000);
  spec.width = Number(entry["width"], spec.plane.value_or(spec.width));
  spec.length = Number(entry["length"], spec.plane.value_or(spec.length));
  spec.obstacle = entry["obstacle"].AsBool().value_or(false);
  spec.predefinedOnly = entry["predefinedOnly"].AsBool().value_or(false);
  spec.difficultyAdjustment = Number(entry["difficultyAdjustment"], 1);
  spec.respawnXOffset = Number(entry["respawnXOffset"], 0);
  spec.debugFloor = entry["debugFloor"].AsBool().value_or(false);
  if (entry["steerPoint"].IsNumber()) spec.steerPoint = Number(entry["steerPoint"], 0);
  if (const auto* particles = entry["particles"].AsList()) {
    for (const Value& name : *particles) {
      if (const std::string* text = name.AsText()) spec.particles.push_back(*text);
    }
  }
  if (const auto* floors = entry["floors"].AsList()) {
    for (const Value& floor : *floors) {
      spec.floors.push_back({Number(floor[0], 0), Number(floor[1], 0), Number(floor[2], 0), Number(floor[3], 0)});
    }
  }
  // Without listed floors one slab covers the whole piece: 10 by 20 gives x from -5 to 5 and z
  // from 0 to 20. Listed floors replace it entirely, so they may leave gaps. A plane already is a
  // surface and gets no slab.
  if (spec.floors.empty() && !spec.plane) spec.floors.push_back({-spec.width / 2, 0, spec.width / 2, spec.length});
  if (const auto* coins = entry["coins"].AsList()) {
    for (const Value& coin : *coins) spec.coins.emplace_back(Number(coin[0], 0), Number(coin[1], 0));
  }
  return spec;
}

// The position is set after the parenting, so it counts in the parent's frame.
GameObject* Child(GameObject* parent, const std::string& name, Vector3 localPosition = {}) {
  GameObject* child = GameObject::Create(name);
  child->transform()->SetParent(parent->transform(), false);
  child->transform()->SetLocalPosition(localPosition);
  return child;
}

// A measurement volume: read for its centre and size, never met by a ray or a contact.
BoxCollider* Volume(GameObject* volumes, Vector3 center, Vector3 size) {
  auto* box = volumes->AddComponent<BoxCollider>();
  box->SetCenter(center);
  box->SetSize(size);
  box->SetEnabled(false);
  return box;
}

// The object sits at the middle of the rectangle and its box hangs half a depth lower, which puts
// the driving surface at height 0. The rectangle (-5, 0, 5, 20) gives an object at (0, 0, 10) with
// a box 10 by 1 by 20, from -1 to 0 in height. The renderer is returned so that the section can
// list it for material changes.
Engine::MeshRenderer* Floor(GameObject* parent, const std::string& name, const Rect& rect,
                            const std::shared_ptr<Engine::Material>& material) {
  GameObject* floor = Child(parent, name, {(rect.xMin + rect.xMax) / 2, 0, (rect.zMin + rect.zMax) / 2});
  auto* box = floor->AddComponent<BoxCollider>();
  box->SetCenter({0, -FLOOR_DEPTH / 2, 0});
  box->SetSize({rect.xMax - rect.xMin, FLOOR_DEPTH, rect.zMax - rect.zMin});
  auto* renderer = floor->AddComponent<Engine::MeshRenderer>();
  renderer->SetSharedMaterial(material);
  return renderer;
}

// The section component can be added first because its Awake only subscribes to events; its Start
// is what reads the type, the effects and the renderers filled in below.
GameObject* BuildSection(const SectionSpec& spec, const std::string& coinTemplate,
                         const std::shared_ptr<Engine::Material>& surface) {
  GameObject* root = GameObject::Create(spec.id);
  auto* section = root->AddComponent<TrackSection>();
  if (spec.plane) {
    // The plane comes first: its scale is the tutorial area's size.
    GameObject* plane = Child(root, "Plane");
    plane->transform()->SetLocalScale({*spec.plane, 1, *spec.plane});
    auto* box = plane->AddComponent<BoxCollider>();
    // No size is set: the plane's scale stretches the default box in x and z.
    box->SetCenter({0, -FLOOR_DEPTH / 2, 0});
    auto* renderer = plane->AddComponent<Engine::MeshRenderer>();
    renderer->SetShape(Engine::PrimitiveShape::Quad);
    renderer->SetSharedMaterial(surface);
    section->m_surfaceRenderers.emplace_back(renderer);
  }
  for (size_t i = 0; i < spec.floors.size(); ++i) {
    section->m_surfaceRenderers.emplace_back(Floor(root, "Floor_" + std::to_string(i), spec.floors[i], surface));
  }
  const float w = spec.width, l = spec.length;
  // A plane is centred on the root, other pieces begin there: a plane piece 500 long runs from
  // -250 to 250, a normal one 20 long from 0 to 20.
  const float from = spec.plane ? -l / 2 : 0;
  // The four volumes share one object: fewer objects to build and free with every track.
  GameObject* volumes = Child(root, "Volumes");
  // For a 10 by 20 piece the straight entrance is centred at (0, 0, 0), the left at (-5, 0, 10),
  // the right at (5, 0, 10) and the exit at (0, 0, 20). The side volumes must span the full
  // length, since TrackLength reads the right one's z size, and TrackWidth reads the exit's x
  // size. Sitting on one object also gives them the common scale that TrackLength relies on.
  section->m_straightEntrance = Volume(volumes, {0, 0, from}, {w, VOLUME_THICKNESS, ENTRANCE_DEPTH});
  section->m_leftEntrance = Volume(volumes, {-w / 2, 0, from + l / 2}, {ENTRANCE_DEPTH, VOLUME_THICKNESS, l});
  section->m_rightEntrance = Volume(volumes, {w / 2, 0, from + l / 2}, {ENTRANCE_DEPTH, VOLUME_THICKNESS, l});
  section->m_exit = Volume(volumes, {0, 0, from + l}, {w, VOLUME_THICKNESS, ENTRANCE_DEPTH});
  section->m_type = spec.type;
  section->m_difficultyAdjustment = spec.difficultyAdjustment;
  section->m_isAnObstacle = spec.obstacle;
  section->m_onlyInPredefinedTracks = spec.predefinedOnly;
  section->m_trackSectionID = spec.id;
  section->m_respawnPointXOffset = spec.respawnXOffset;
  // The reference lets TrackSection::Start destroy this floor on a start piece. Its renderer is
  // left out of the surface list, so material changes pass it by.
  if (spec.debugFloor) {
    GameObject* debug = Child(root, "DebugFloor", {0, 0, l / 2});
    debug->AddComponent<Engine::MeshRenderer>()->SetShape(Engine::PrimitiveShape::Quad);
    section->m_debugFloor = debug;
  }
  // Without this point SteerPos answers the section's own position.
  if (spec.steerPoint) section->m_endSectionSteerPoint = Child(root, "SteerPoint", {0, 0, *spec.steerPoint})->transform();
  // The name only labels the object: the effects all sit at the same spot, 1 above the floor at
  // half the length, and run once for 2 seconds.
  for (const std::string& name : spec.particles) {
    GameObject* effect = Child(root, name, {0, 1, l / 2});
    auto* particles = effect->AddComponent<Engine::ParticleSystem>();
    particles->SetLoop(false);
    particles->SetDuration(2);
    section->m_particleEffects.emplace_back(effect);
  }
  // A piece without coin positions gets no spawner, and TrackSection::SpawnCoins then does nothing
  // on it.
  if (!spec.coins.empty()) {
    GameObject* group = Child(root, "CoinSpawner");
    GameObject* positions = Child(group, "SpawnPositions");
    for (size_t i = 0; i < spec.coins.size(); ++i) {
      GameObject* spawn = Child(positions, "Spawn_" + std::to_string(i), {spec.coins[i].first, COIN_HEIGHT, spec.coins[i].second});
      Child(spawn, "Marker")->AddComponent<Engine::MeshRenderer>()->SetShape(Engine::PrimitiveShape::Sphere);
    }
    auto* spawner = group->AddComponent<CoinSpawnerGroup>();
    spawner->m_prefabCoinPickup = coinTemplate;
    spawner->m_spawnPositionsParent = positions->transform();
  }
  return root;
}

// The trigger and tag are on the root and the visible shape on a child, so the shape's scale and
// tilt leave the trigger box unchanged.
GameObject* BuildCoin(const std::shared_ptr<Engine::Material>& gold) {
  GameObject* root = GameObject::Create("CoinPickup");
  root->SetTag(CoinPickup::TAG);
  auto* trigger = root->AddComponent<BoxCollider>();
  trigger->SetSize({1, 1, 0.3f});
  trigger->SetTrigger(true);
  GameObject* coin = Child(root, "Coin");
  // A thin disc, tipped 90 degrees about x so that it stands on its edge, facing along z where the
  // trigger is thinnest.
  coin->transform()->SetLocalScale({0.8f, 0.1f, 0.8f});
  coin->transform()->SetLocalRotation(Engine::Quaternion::Euler(90, 0, 0));
  auto* renderer = coin->AddComponent<Engine::MeshRenderer>();
  renderer->SetShape(Engine::PrimitiveShape::Cylinder);
  renderer->SetSharedMaterial(gold);
  GameObject* burst = Child(root, "CollectBurst");
  auto* particles = burst->AddComponent<Engine::ParticleSystem>();
  particles->SetLoop(false);
  particles->SetDuration(1);
  // Inactive from the start, so the burst stays hidden until something activates it through the
  // pickup's reference.
  burst->SetActive(false);
  auto* pickup = root->AddComponent<CoinPickup>();
  pickup->m_rotationSpeed = COIN_SPIN;
  pickup->m_rotationOffset = COIN_SPIN_OFFSET;
  pickup->m_coin = coin;
  pickup->m_collectParticleSystem = burst;
  return root;
}

// Keeps the asset's order, which matters because the start pieces are picked by index. An entry
// that is not text is dropped and moves the later ones up by one.
std::vector<std::string> Paths(const Value& ids) {
  std::vector<std::string> paths;
  if (const auto* list = ids.AsList()) {
    for (const Value& id : *list) {
      if (const std::string* text = id.AsText()) paths.push_back(TEMPLATE_FOLDER + *text);
    }
  }
  return paths;
}

}  // namespace

TemplatePaths Register() {
  const std::optional<std::string> text = Engine::Resources::LoadText(TRACK_SECTIONS_ASSET);
  // Stays false when there is no text to decode, so the single test below catches a missing asset
  // as well as a malformed one.
  bool parsed = false;
  const Value doc = text ? ZQCore::Json::Decode(*text, ZQCore::Json::kSerializerRules, parsed) : Value();
  if (!parsed || !doc.IsTable()) {
    Engine::Log::Error(std::string("Track templates: the asset '") + TRACK_SECTIONS_ASSET +
                       (text ? "' is not a JSON table" : "' is missing"));
    return {};
  }
  TemplatePaths paths;
  const auto surface = Engine::Material::Create("Surface_Default");
  const auto gold = Engine::Material::Create("Coin_Gold");
  gold->SetColor({1, 0.8f, 0.2f, 1});
  if (const std::string* coin = doc["coin"].AsText()) {
    paths.coin = *coin;
    // The builder holds its own share of the material, which therefore outlives this function.
    Engine::Templates::Register<CoinPickup>(paths.coin, [gold] { return BuildCoin(gold); });
  }
  if (const auto* sections = doc["sections"].AsList()) {
    for (const Value& entry : *sections) {
      std::optional<SectionSpec> spec = ReadSection(entry);
      // One bad entry costs only that section; the rest are still registered.
      if (!spec) {
        Engine::Log::Error("Track templates: a section without an id is skipped");
        continue;
      }
      // The builder keeps the spec alive after the loop, and copies of the builder share it
      // instead of duplicating its lists.
      auto shared = std::make_shared<const SectionSpec>(std::move(*spec));
      Engine::Templates::Register<TrackSection>(TEMPLATE_FOLDER + shared->id, [shared, coin = paths.coin, surface] {
        return BuildSection(*shared, coin, surface);
      });
    }
  }
  // These lists choose among the sections by id. The ids are not checked against the registered
  // ones, so they must be spelled the same.
  paths.sections = Paths(doc["random"]);
  paths.starts = Paths(doc["start"]);
  if (const std::string* end = doc["end"].AsText()) paths.end = TEMPLATE_FOLDER + *end;
  if (const std::string* tutorial = doc["tutorial"].AsText()) paths.tutorial = TEMPLATE_FOLDER + *tutorial;
  return paths;
}

// Replaces the controller's lists as a whole. The coin path is not passed on, because the section
// builders already carry it.
void Configure(TrackController& track, const TemplatePaths& paths) {
  track.m_trackPrefabs = paths.sections;
  track.m_trackStartPrefabs = paths.starts;
  track.m_trackEndVariableWidth = paths.end;
  track.m_tutorialPrefab = paths.tutorial;
}

}  // namespace TrackTemplates
