// One section: its measurements through scaled parents, the four joins, the respawn point dropped
// onto the floor, the coin spawner, and the section's life in the level loop (surface materials,
// particles, the start piece's debug floor).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/events/OldUIEvents.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics.h"
#include "engine/PlayerPrefs.h"
#include "engine/Rendering.h"
#include "gameplay/CoinSpawnerGroup.h"
#include "gameplay/GameController.h"
#include "gameplay/GameManager.h"
#include "gameplay/TrackFixture.h"

namespace {

using Engine::Vector3;

// Compares each axis on its own within 1e-4, because the expected values are worked out by hand
// and the float products of nested scales may miss them by a rounding step.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class TrackSectionTest : public GameTest::TrackFixture {
 protected:
  // Builds a section under the track root by hand, without a join, so a test can choose where it
  // lies. The template must carry a TrackSection on its root object, since the pointer is used at
  // once. The position is local to the track root, not to the world.
  TrackSection* Place(TrackController* track, const std::string& path, Vector3 at, bool horizontal) {
    Engine::GameObject* object = Engine::Templates::Instantiate(path, track->TrackRoot());
    auto* section = object->GetComponent<TrackSection>();
    section->SetIsHorizontal(horizontal);
    section->transform()->SetLocalPosition(at);
    return section;
  }
};

// Every expected point is relative to the section: the root's 100 on x appears in none of them,
// while its scale does. The left exit, for example, goes from -2.5 x 2 + 1 = -4 to -4 x 1.5 = -6.
TEST_F(TrackSectionTest, PointsWalkScalesAndPositionsUpToTheSectionRootIgnoringRotations) {
  GameTest::Piece piece;
  piece.width = 5;
  piece.length = 8;
  piece.exitZ = 10;
  GameTest::RegisterPiece("Test/Piece", piece);
  TrackController* track = MakeTrack();
  TrackSection* section = Place(track, "Test/Piece", {100, 0, 0}, false);
  Engine::Transform* volumes = section->transform()->Find("Volumes");
  volumes->SetLocalScale({2, 1, 3});
  volumes->SetLocalPosition({1, 0, 4});
  // This turn must leave no trace in the results. If the walk applied it, x and z would mix and
  // the exits could not keep the same z of 34.
  volumes->SetLocalRotation(Engine::Quaternion::Euler(0, 45, 0));
  section->transform()->SetLocalScale({1.5f, 1, 1});

  // The exit's right end (2.5, 0, 10) x (2, 1, 3) + (1, 0, 4), then x the root's (1.5, 1, 1).
  ExpectNear(section->RightExit(), {9, 0, 34}, "right exit");
  ExpectNear(section->LeftExit(), {-6, 0, 34}, "left exit");
  ExpectNear(section->RightStraightEntrance(), {9, 0, 4}, "right straight entrance");
  ExpectNear(section->LeftStraightEntrance(), {-6, 0, 4}, "left straight entrance");
  // Both bottom ends share one point. Its z comes from -4, half the length of 8 behind the origin:
  // -4 x 3 + 4 = -8. Its x is only the volumes' offset, 1 x 1.5.
  ExpectNear(section->BottomRightEntrance(), {1.5f, 0, -8}, "bottom-right entrance");
  ExpectNear(section->BottomLeftEntrance(), {1.5f, 0, -8}, "bottom-left entrance");
  EXPECT_FLOAT_EQ(section->TrackWidth(), 15);   // lossy x 3 x size 5
  EXPECT_FLOAT_EQ(section->TrackLength(), 24);  // lossy z 3 x the right entrance's 8
}

// The vertical distance is the previous exit's height less 0.03. The ramp lies at 2 and its exit 1
// lower, so the joined piece lands at 2 - 1 - 0.03 = 0.97.
TEST_F(TrackSectionTest, EachOfTheFourJoinsMeetsThePreviousExitSlightlyLower) {
  GameTest::RegisterPiece("Test/Piece", {});
  GameTest::Piece ramp;
  ramp.exitDrop = -1;
  GameTest::RegisterPiece("Test/Ramp", ramp);
  TrackController* track = MakeTrack();
  // Piece: right exit (5, 0, 40), left exit (-5, 0, 40), straight entrance ends (+-5, 0, 0), bottom
  // entrances (0, 0, -25).
  const struct {
    const char* what;
    const char* previous;
    Vector3 at;
    bool previousHorizontal, horizontal;
    // A piece going the same way has its straight entrance on the exit, so its origin moves by the
    // exit's 40. A turn uses the bottom entrance, 25 behind the origin: after a vertical piece it
    // meets the left exit, -5 + 25 = 20 on x. After the horizontal ramp the right exit lies at z
    // 50 - 5 = 45, and 45 + 25 gives 70.
    Vector3 expected;
  } rows[] = {
      {"vertical after vertical", "Test/Piece", {0, 0, 0}, false, false, {0, -0.03f, 40}},
      {"horizontal after vertical", "Test/Piece", {0, 0, 0}, false, true, {20, -0.03f, 40}},
      {"vertical after horizontal", "Test/Ramp", {100, 2, 50}, true, false, {140, 0.97f, 70}},
      {"horizontal after horizontal", "Test/Ramp", {100, 2, 50}, true, true, {140, 0.97f, 50}},
  };
  for (const auto& row : rows) {
    TrackSection* previous = Place(track, row.previous, row.at, row.previousHorizontal);
    // The join works from the section passed in, so rows do not depend on each other although the
    // pieces of earlier rows stay under the same root.
    TrackSection* joined = track->JoinTrackSection(previous, "Test/Piece", row.horizontal);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->transform()->parent(), track->TrackRoot()) << row.what;
    ExpectNear(joined->transform()->localPosition(), row.expected, row.what);
    EXPECT_EQ(joined->IsHorizontal(), row.horizontal) << row.what;
    EXPECT_NEAR(joined->transform()->localRotation().eulerAngles().y, row.horizontal ? 90 : 0, 1e-3f) << row.what;
  }
}

// Direction is held in the yaw alone. Setting it writes 90 or 0 outright, and a section tilted by
// 10 and 5 must keep that tilt both ways.
TEST_F(TrackSectionTest, TurningASectionKeepsItsOtherTwoAngles) {
  GameTest::RegisterPiece("Test/Piece", {});
  TrackController* track = MakeTrack();
  TrackSection* section = Place(track, "Test/Piece", {}, false);
  section->transform()->SetLocalRotation(Engine::Quaternion::Euler(10, 0, 5));
  section->SetIsHorizontal(true);
  ExpectNear(section->transform()->localRotation().eulerAngles(), {10, 90, 5}, "horizontal");
  section->SetIsHorizontal(false);
  ExpectNear(section->transform()->localRotation().eulerAngles(), {10, 0, 5}, "vertical again");
}

TEST_F(TrackSectionTest, DownRaysMeetTheFloorNeverAMeasurementVolumeAndTheSpawnPointStandsOnIt) {
  TrackController* track = MakeTrack();
  TrackSection* section = Place(track, "Track/Normal_20x40", {0, 2, 0}, false);
  const auto hit = Engine::Physics::Raycast({3, 10, 20}, {0, -1, 0});
  ASSERT_TRUE(hit);
  // rfind with start 0 is a prefix test, so a floor object with a suffix after "Floor" also
  // passes.
  EXPECT_EQ(hit->gameObject->name().rfind("Floor", 0), 0u) << hit->gameObject->name();
  EXPECT_FLOAT_EQ(hit->point.y, 2);
  // Just past the floor's end only the exit volume lies below.
  EXPECT_FALSE(Engine::Physics::Raycast({0, 10, 40.2f}, {0, -1, 0}));

  // The entrance raised a unit: its top at 3.1, the floor below it at 2.
  section->StraightEntrance()->SetCenter({0, 1, 0});
  // The height is the floor's 2 plus 0.1, not the entrance's top at 3.1: raising the entrance
  // moves the start of the drop, not where it ends.
  ExpectNear(section->CarSpawnPoint(), {0, 2.1f, 0.2f}, "on the floor");
  for (Engine::BoxCollider* box : section->gameObject()->GetComponentsInChildren<Engine::BoxCollider>()) {
    // Switching off the objects whose box is enabled leaves nothing for the downward ray to hit,
    // which forces the fallback checked next.
    if (box->enabled()) box->gameObject()->SetActive(false);
  }
  ExpectNear(section->CarSpawnPoint(), {0, 3.1f, 0.2f}, "no floor: the entrance's top itself");
  section->m_respawnPointXOffset = -3;
  EXPECT_FLOAT_EQ(section->CarSpawnPoint().x, -3);
}

// Child 0 of each position is the marker, already hidden before any coin exists. The coin comes in
// as child 1, so the order of children matters to the checks below.
TEST_F(TrackSectionTest, TheSpawnerHidesItsMarkersAndCentresOneTriggerCoinOnEachPosition) {
  TrackController* track = MakeTrack();
  TrackSection* section = Place(track, "Track/Normal_20x40", {}, false);
  auto* group = section->gameObject()->GetComponentInChildren<CoinSpawnerGroup>();
  ASSERT_NE(group, nullptr);
  Engine::Transform* positions = group->m_spawnPositionsParent.Get();
  // Without this floor on the count, an empty parent would let both loops pass without checking
  // anything.
  ASSERT_GE(positions->childCount(), 2);
  for (int i = 0; i < positions->childCount(); ++i) {
    EXPECT_FALSE(positions->GetChild(i)->GetChild(0)->gameObject()->activeSelf()) << "marker " << i;
  }
  section->SpawnCoins();
  for (int i = 0; i < positions->childCount(); ++i) {
    Engine::Transform* spawn = positions->GetChild(i);
    // Exactly two children means the marker stayed and one coin was added, neither none nor a
    // duplicate.
    ASSERT_EQ(spawn->childCount(), 2) << i;
    Engine::GameObject* coin = spawn->GetChild(1)->gameObject();
    EXPECT_TRUE(coin->CompareTag("CoinPickup"));
    EXPECT_EQ(coin->transform()->localPosition(), Vector3::zero());
    ASSERT_NE(coin->GetComponent<Engine::BoxCollider>(), nullptr);
    EXPECT_TRUE(coin->GetComponent<Engine::BoxCollider>()->isTrigger());
    EXPECT_NE(coin->GetComponentInChildren<Engine::MeshRenderer>(), nullptr);
  }
  // Coins are triggers: the spawn point still drops onto the floor.
  EXPECT_NEAR(section->CarSpawnPoint().y, 0.1f, 1e-5f);
}

// Runs against the built main scene instead of hand-placed sections, so the materials and
// particles come from the game's own start-up.
class TrackSectionLifeTest : public GameTest::TrackFixture {
 protected:
  // The main scene's start-up, then the level loop's first frame (it generates the track) and the
  // sections' first frame.
  TrackController* LoadMainScene() {
    Swervix::App::BuildMainScene();
    world().Frames(3);
    return TrackController::m_instance.Get();
  }
  // Compares material pointers, so a renderer holding an equal copy of the material fails:
  // sections must share the one instance.
  static void ExpectSurfaces(const TrackController& track, const Engine::Material* material, const char* what) {
    for (int i = 0; i < track.GetTrackSectionCount(); ++i) {
      for (const auto& renderer : track.GetTrackSection(i)->m_surfaceRenderers) {
        EXPECT_EQ(renderer->sharedMaterial().get(), material) << what << ", section " << i;
      }
    }
  }
};

TEST_F(TrackSectionLifeTest, TutorialSectionsTakeTheTutorialMaterialAndAnEquipChangeTheTheme) {
  TrackController* track = LoadMainScene();
  ASSERT_NE(track, nullptr);
  ASSERT_TRUE(GameController::m_instance->IsFTUE());
  ASSERT_EQ(track->GetTrackSectionCount(), 5);
  ExpectSurfaces(*track, track->GetFTUEThemeMaterial().get(), "tutorial");
  EXPECT_FALSE(track->GetFirstTrackSection()->m_debugFloor.alive());

  // Read while the tutorial material is still on the track, so the equip event has a real change
  // to make.
  const auto themed = GameController::m_instance->SurfaceMaterial();
  ASSERT_NE(themed, nullptr);
  // The event carries no item. The sections must take the material from the current theme and not
  // from the argument.
  OldCore::UIEvents::SendItemEquipped(nullptr);
  ExpectSurfaces(*track, themed.get(), "after an equip");
  // After the equip every section already shows the theme, so an unequip that did nothing would
  // pass. Clearing one section first makes the event do visible work.
  track->GetLastTrackSection()->SetSurfaceMaterial(nullptr);
  OldCore::UIEvents::SendItemUnEquipped(nullptr);
  ExpectSurfaces(*track, themed.get(), "after an unequip");
}

TEST_F(TrackSectionLifeTest, ALevelTrackTakesTheThemeAndTheEndPieceParticlesWaitForTheFinish) {
  // The count has to be stored before the scene loads, because the choice between tutorial and
  // level is made during start-up.
  Engine::PlayerPrefs::SetInt(GameManager::FTUE_REPEAT_COUNT, 1);
  TrackController* track = LoadMainScene();
  ASSERT_NE(track, nullptr);
  world().ExpectLog(Engine::Log::Level::Warning, "no level record");
  ASSERT_FALSE(GameController::m_instance->IsFTUE());
  ExpectSurfaces(*track, GameController::m_instance->SurfaceMaterial().get(), "level");
  TrackSection* end = track->GetLastTrackSection();
  ASSERT_EQ(end->GetTrackType(), TrackType::END);
  // The loops over the effects would pass on an empty list, so the end piece must be shown to have
  // some.
  ASSERT_FALSE(end->m_particleEffects.empty());
  for (const auto& effect : end->m_particleEffects) EXPECT_FALSE(effect->activeSelf());
  end->EnableParticleEffects(true);
  for (const auto& effect : end->m_particleEffects) {
    EXPECT_TRUE(effect->activeSelf());
    // Active is not enough: enabling must also leave each particle system playing, with no further
    // frame run.
    EXPECT_TRUE(effect->GetComponent<Engine::ParticleSystem>()->isPlaying());
  }
  // The end piece gives a steering target of its own, distinct from the section's origin.
  EXPECT_NE(end->SteerPos(), end->transform()->position());
}

}  // namespace
