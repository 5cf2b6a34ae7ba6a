#pragma once
// The track builder: a start piece, then the level's predefined sections or a seeded random sequence
// that follows a difficulty profile, then an end piece fitted to the last section's width. Sections
// run "vertical" (+z, 0 degrees) or "horizontal" (+x, 90 degrees about the vertical axis); each new
// one's entrance meets the previous one's exit, slightly lower. It also decides which sections carry
// coins, keeps only the sections near the car active and answers where a car respawns.
//
// The candidates of the random choice are read from one copy of each template, built once under an
// inactive holder (the engine reads components of live trees only); it is built again when the
// template list changes.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/HubEvent.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class TrackSection;
namespace Engine {
class Material;
class Transform;
}  // namespace Engine

class TrackController : public Engine::Component {
 public:
  static constexpr float SLIGHT_DROP_BETWEEN_SECTIONS = -0.03f;
  static constexpr float AVERAGE_DIFFICULTY_TRACK_WIDTH = 10;
  static constexpr int STRAIGHT_LIMITER = 400;
  static constexpr float MIN_END_SECTION_WIDTH = 15;
  static constexpr float SIMPLE_TUTORIAL_CAR_SPEED = 10;
  // A level's section count is used within [0, this]: it sizes the profile and the coin flags.
  static constexpr int MAX_SEGMENT_COUNT = 10000;
  static inline const std::vector<std::string> SIMPLE_TUTORIAL_SECTIONS{"Normal_20x40", "Normal_15x50",
                                                                        "Normal_15x40"};

  static inline Engine::Ref<TrackController> m_instance;
  // Sent once each new track is complete.
  static inline constinit ZQCore::Events::HubEvent<> TrackGenerated;

  // Editor-set: the root every section is created under (this object's transform when unset), the
  // templates of the random choice in the order they are examined, the start pieces (0 starts a
  // level, 1 the simple tutorial track), the end piece, the tutorial plane and its material.
  Engine::Ref<Engine::Transform> m_trackRoot;
  std::vector<std::string> m_trackPrefabs;
  std::vector<std::string> m_trackStartPrefabs;
  std::string m_trackEndVariableWidth;
  std::string m_tutorialPrefab;
  float m_minRespawnSectionLength = 15;
  std::shared_ptr<Engine::Material> m_ftueTheme;

  // The three generations; each deletes the previous track first.
  void GenerateSKU1Track();
  void GenerateSimpleTutorialTrack();
  void GenerateTutorialTrack();

  // Only the sections from 2 (tutorial 4) behind this one to 10 ahead stay active; a section that is
  // not on the track changes nothing.
  void DisableOffScreenTrackSections(const TrackSection* currentTrackSection);
  void EnableAllSegments();
  // Where a car whose last section was this one respawns: (0, 0, 0) when there is nowhere.
  Engine::Vector3 GetRespawnPoint(const TrackSection* currentTrackSection);

  TrackSection* GetFirstTrackSection() const;
  TrackSection* GetLastTrackSection() const;
  int GetTrackSectionIndex(const TrackSection* trackSection) const;
  int GetTrackSectionCount() const { return static_cast<int>(m_chosenTrackSections.size()); }
  TrackSection* GetTrackSection(int index) const;
  // How many sections of the current track were given coins.
  int GetSectionsWithCoins() const { return m_sectionsWithCoins; }
  Engine::Transform* TrackRoot() const;
  float GetCarSpeed() const { return m_carSpeed; }
  const std::shared_ptr<Engine::Material>& GetFTUEThemeMaterial() const { return m_ftueTheme; }
  // The local scale of the tutorial plane template's first child; unbounded without one.
  Engine::Vector3 TutorialSize();

  const std::vector<bool>& CoinFlags() const { return m_canSectionSpawnCoins; }
  const std::vector<float>& TrackDifficulties() const { return m_trackDifficulties; }

  // The steps of a generation, in the order a level track runs them.
  void DeleteTrack();
  // Appends totalSections flags, the first sectionWith true, shuffles them and clears flag 0.
  void SetUpSectionSpawnCoinsList(int sectionWith, int totalSections);
  // numTrackSections targets ramping from minSpread x and maxSpread x the average toward it,
  // shuffled unless told otherwise.
  static std::vector<float> GenerateDifficultyArray(float totalDifficulty, float minSpread, float maxSpread,
                                                    int numTrackSections, bool shuffle = true);
  // A new section from the template under the track root, placed after the previous one.
  TrackSection* JoinTrackSection(const TrackSection* previous, const std::string& path, bool isHorizontal);
  // Places an instantiated section after the previous one (the four-row join).
  void JoinTrackSection(const TrackSection* previous, TrackSection* section, bool isHorizontal);
  void AddPredefinedLevel(const std::vector<std::string>& clientIDs);
  void AddRandomisedSequence(float averageDifficulty, float minSpread, float maxSpread, int numTrackSections);
  TrackSection* GetAppropriateTrackSection();
  struct Choice {
    int prefab = -1;  // index in m_trackPrefabs, -1 for none
    bool isHorizontal = false;
  };
  Choice ChooseMostAppropriateTrackSection(const TrackSection* previous, float targetDifficulty, bool allowedStraights);
  // The difficulty of joining the candidate after the existing section, with one factor draw.
  static float CornerDifficulty(const TrackSection* existingTrackSection, const TrackSection* newTrackSection,
                                bool isHorizontal);
  void AddEndSection();
  // The seed of a level track: the record's seed + counter x 12345, wrapping in 32 bits.
  static int32_t LevelSeed(int32_t recordSeed, int32_t counter);

  // The level parameters the random choice reads.
  void SetSegmentLimits(float obstacleProbability, float minLength, float maxLength, float maxTrackLength);

 protected:
  void Awake() override;

 private:
  TrackSection* AddStartSection(size_t index);
  TrackSection* Instantiate(const std::string& path);
  const TrackSection* PrefabSection(size_t index);
  void RefreshPrefabCopies();
  bool InTutorial() const;
  void Append(TrackSection* section, size_t coinFlag);

  std::vector<Engine::Ref<TrackSection>> m_chosenTrackSections;
  std::vector<float> m_trackDifficulties;
  int m_straightCounter = 0;
  int m_difficultyIndex = 0;
  std::optional<std::vector<std::string>> m_overrideClientIDs;
  std::vector<bool> m_canSectionSpawnCoins;
  int m_bestMatchTrack = -1;
  bool m_bestMatchHorizontal = false;
  float m_bestMatchDeltaDifficulty = std::numeric_limits<float>::max();
  float m_segmentObstacleProbability = 1;
  float m_minSegmentLength = 0;
  float m_maxSegmentLength = std::numeric_limits<float>::max();
  float m_maxTrackLength = std::numeric_limits<float>::max();
  float m_carSpeed = 1;
  int m_sectionsWithCoins = 0;

  // One inactive copy of each template, read by the random choice and for the tutorial size.
  Engine::Ref<Engine::GameObject> m_copiesHolder;
  std::vector<std::string> m_copiedPrefabs;
  std::vector<Engine::Ref<TrackSection>> m_prefabCopies;
  std::string m_copiedTutorial;
  Engine::Ref<Engine::GameObject> m_tutorialCopy;
};
