/*
 * Builds tracks for tests without the main scene. SetUp registers the shipped section templates on
 * the fresh world, MakeTrack makes a controller that uses them, and SetLevels hands the level
 * manager the records that the controller then generates from. RandomLevel and PredefinedLevel
 * make such records, and Ids and Orientations turn the finished track into plain lists for
 * comparison. RegisterPiece adds a template with exact measurements where the shipped ones don't
 * fit a test.
 */
#pragma once
// A track builder with the shipped section set on a test world with the game's save data, test
// pieces of exact measurements, and level records handed to the level manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Collision.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "gameplay/GameFixture.h"
#include "gameplay/LevelManager.h"
#include "gameplay/TrackController.h"
#include "gameplay/TrackSection.h"
#include "gameplay/TrackTemplates.h"
#include "settings/LevelDocuments.h"

namespace GameTest {

// A piece whose volumes all sit at the origin of a child "Volumes", flat in y: the straight
// entrance spans the width, the two side entrances the length, the exit the width at exitZ.
struct Piece {
  float width = 10;
  float length = 50;
  float exitZ = 40;
  // Goes unchanged into the y of the exit's centre, so a negative value puts the exit below the
  // entrance.
  float exitDrop = 0;
  bool obstacle = false;
  bool predefinedOnly = false;
  float adjustment = 1;
  // If empty, the object is called "Piece" but the section's own id stays empty.
  std::string id;
};

// The builder holds its own copy of the measurements, since it is run later, when the caller's
// piece may be gone.
inline void RegisterPiece(const std::string& path, Piece piece) {
  Engine::Templates::Register<TrackSection>(path, [piece] {
    Engine::GameObject* root = Engine::GameObject::Create(piece.id.empty() ? "Piece" : piece.id);
    auto* section = root->AddComponent<TrackSection>();
    Engine::GameObject* volumes = Engine::GameObject::Create("Volumes");
    volumes->transform()->SetParent(root->transform(), false);
    auto volume = [volumes](Engine::Vector3 center, Engine::Vector3 size) {
      auto* box = volumes->AddComponent<Engine::BoxCollider>();
      box->SetCenter(center);
      box->SetSize(size);
      // The boxes serve as measurements only. Switched off, they can't touch a car or each other,
      // although they overlap at the origin.
      box->SetEnabled(false);
      return box;
    };
    section->m_straightEntrance = volume({0, 0, 0}, {piece.width, 0, 1});
    section->m_leftEntrance = volume({0, 0, 0}, {1, 0, piece.length});
    section->m_rightEntrance = volume({0, 0, 0}, {1, 0, piece.length});
    section->m_exit = volume({0, piece.exitDrop, piece.exitZ}, {piece.width, 0, 1});
    section->m_isAnObstacle = piece.obstacle;
    section->m_onlyInPredefinedTracks = piece.predefinedOnly;
    section->m_difficultyAdjustment = piece.adjustment;
    section->m_trackSectionID = piece.id;
    return root;
  });
}

class TrackFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Has to follow the base set-up, because the templates belong to the running world. A test
    // that starts another world must register them again.
    m_paths = TrackTemplates::Register();
  }

  // Each call makes another controller with a root of its own. The root is set before Configure,
  // so the track is complete when it is returned.
  TrackController* MakeTrack() {
    Engine::GameObject* object = Engine::GameObject::Create("Track");
    auto* track = object->AddComponent<TrackController>();
    Engine::GameObject* root = Engine::GameObject::Create("TrackRoot");
    root->transform()->SetParent(object->transform(), false);
    track->m_trackRoot = root->transform();
    TrackTemplates::Configure(*track, m_paths);
    return track;
  }

  // Lengths from 15 to 60 and a track limit of 100000 leave only the section count to end the
  // track. Tests change single fields to bring another limit into play.
  static std::shared_ptr<SwervixServerObject::Level> RandomLevel(int count, int coins = 0) {
    auto level = std::make_shared<SwervixServerObject::Level>();
    level->seed = 7;
    level->segmentMaxCount = count;
    level->averageDifficulty = 1;
    level->segmentMinDifficulty = 0.8f;
    level->segmentMaxDifficulty = 1.2f;
    level->segmentObstacleProbability = 0.3f;
    level->minSegmentLength = 15;
    level->maxSegmentLength = 60;
    level->maxTrackLength = 100000;
    level->carSpeed = 12;
    level->coinCount = coins;
    return level;
  }

  static std::shared_ptr<SwervixServerObject::Level> PredefinedLevel(std::vector<std::string> ids, int coins = 0) {
    // A count of 0 asks for no random sections, so the listed ids alone make up the track.
    auto level = RandomLevel(0, coins);
    level->overrideClientIDs = std::move(ids);
    return level;
  }

  static void SetLevels(std::vector<std::shared_ptr<SwervixServerObject::Level>> levels) {
    LevelManager::Instance()->SetLevels(std::move(levels));
  }

  // The start and end pieces are included, so a level's own sections begin at index 1.
  static std::vector<std::string> Ids(const TrackController& track) {
    std::vector<std::string> ids;
    for (int i = 0; i < track.GetTrackSectionCount(); ++i) ids.push_back(track.GetTrackSection(i)->m_trackSectionID);
    return ids;
  }
  static std::vector<bool> Orientations(const TrackController& track) {
    std::vector<bool> horizontal;
    for (int i = 0; i < track.GetTrackSectionCount(); ++i) horizontal.push_back(track.GetTrackSection(i)->IsHorizontal());
    return horizontal;
  }

  TrackTemplates::TemplatePaths m_paths;
};

}  // namespace GameTest
