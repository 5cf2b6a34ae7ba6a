/*
 * Builds a track as a chain of sections under one root, then uses the same list in play to switch
 * sections on and off and to find respawn points. A level or simple tutorial clears the old chain,
 * adds a start piece, appends sections and closes with an end piece; new pieces are positioned
 * from the last entry of the list, so the order of these calls matters. Sections come either from
 * a list of ids or from a choice by difficulty, which measures inactive copies of the templates
 * before it places the winner.
 */
#include "gameplay/TrackController.h"

#include <algorithm>
#include <cmath>

#include "core/utils/ListExtensions.h"
#include "engine/Collision.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "gameplay/GameController.h"
#include "gameplay/LevelManager.h"
#include "gameplay/StaticInstance.h"
#include "gameplay/TrackSection.h"
#include "settings/LevelDocuments.h"

using Engine::Vector3;

namespace {

constexpr float LARGEST_FLOAT = std::numeric_limits<float>::max();
constexpr uint32_t SEED_STEP_PER_LEVEL = 12345;
constexpr float MIN_STRAIGHT_WIDTH_RATIO = 0.9f;
constexpr float MIN_DIFFICULTY_FACTOR = 0.99f;
constexpr float MAX_DIFFICULTY_FACTOR = 1.01f;
constexpr int SECTIONS_KEPT_BEHIND = 2;
constexpr int SECTIONS_KEPT_BEHIND_IN_TUTORIAL = 4;
constexpr int SECTIONS_KEPT_AHEAD = 10;

}  // namespace

void TrackController::Awake() { SetStaticInstance(m_instance, this); }

// Shifts the record's seed by a fixed step per level, so a record used for several levels gives
// them different seeds: seed 7 with counter 2 gives 7 + 24690 = 24697.
int32_t TrackController::LevelSeed(int32_t recordSeed, int32_t counter) {
  // Unsigned, so the wrap is defined; the conversion back is modular.
  return static_cast<int32_t>(static_cast<uint32_t>(recordSeed) + static_cast<uint32_t>(counter) * SEED_STEP_PER_LEVEL);
}

Engine::Transform* TrackController::TrackRoot() const {
  Engine::Transform* root = m_trackRoot.Get();
  return root ? root : transform();
}

bool TrackController::InTutorial() const {
  // Having no game controller counts as not being in the tutorial.
  const GameController* game = GameController::m_instance.Get();
  return game && game->IsFTUE();
}

// ---- generation ----

void TrackController::DeleteTrack() {
  for (const Engine::Ref<TrackSection>& ref : m_chosenTrackSections) {
    TrackSection* section = ref.Get();
    if (!section) continue;
    // Detached first, so the root stops holding the old section whenever the destruction itself
    // takes effect.
    section->transform()->SetParent(nullptr, false);
    Object::Destroy(section->gameObject());
  }
  m_chosenTrackSections.clear();
  m_sectionsWithCoins = 0;
}

void TrackController::GenerateSKU1Track() {
  DeleteTrack();
  const LevelManager* levels = LevelManager::Instance();
  const int counter = levels ? levels->GetCurrentLevel() : 0;
  const std::shared_ptr<SwervixServerObject::Level> level = levels ? levels->GetLevelDataFromIndex(counter) : nullptr;
  // Cleared before the record is checked, so the fallback track takes no coin flags, difficulties
  // or ids from the level before. Segment limits and car speed are not reset there.
  m_canSectionSpawnCoins.clear();
  m_trackDifficulties.clear();
  m_overrideClientIDs.reset();
  if (!level) {
    Engine::Log::Warning("TrackController: no level record for level " + std::to_string(counter + 1) +
                         "; the track is the start and end pieces");
    if (AddStartSection(0)) AddEndSection();
    TrackGenerated.Send();
    return;
  }

  // The obstacle draws and the score jitter below take from this generator, so adding, removing or
  // reordering a draw changes the track that a given seed yields.
  Engine::Random::InitState(LevelSeed(level->seed, counter));
  m_overrideClientIDs = level->overrideClientIDs;
  // An empty id list counts as no list and leads to the random sequence.
  const bool predefined = m_overrideClientIDs && !m_overrideClientIDs->empty();
  SetSegmentLimits(level->segmentObstacleProbability, level->minSegmentLength, level->maxSegmentLength,
                   static_cast<float>(level->maxTrackLength));
  m_carSpeed = level->carSpeed;
  const int count = std::clamp(level->segmentMaxCount, 0, MAX_SEGMENT_COUNT);
  m_straightCounter = 0;

  // The event is sent on this exit too, so listeners must cope with an empty chain.
  if (!AddStartSection(0)) {
    TrackGenerated.Send();
    return;
  }
  if (predefined) {
    SetUpSectionSpawnCoinsList(level->coinCount, static_cast<int>(m_overrideClientIDs->size()));
    AddPredefinedLevel(*m_overrideClientIDs);
  } else {
    // Sized by the section count, not by the sections finally placed; if the length limit ends the
    // sequence early, the remaining flags go unused.
    SetUpSectionSpawnCoinsList(level->coinCount, count);
    AddRandomisedSequence(level->averageDifficulty, level->segmentMinDifficulty, level->segmentMaxDifficulty, count);
  }
  AddEndSection();
  TrackGenerated.Send();
}

void TrackController::GenerateSimpleTutorialTrack() {
  DeleteTrack();
  // No coins on the tutorial: flags left from an earlier level would otherwise apply.
  m_canSectionSpawnCoins.clear();
  if (AddStartSection(1)) {
    AddPredefinedLevel(SIMPLE_TUTORIAL_SECTIONS);
    AddEndSection();
  }
  m_carSpeed = SIMPLE_TUTORIAL_CAR_SPEED;
  TrackGenerated.Send();
}

void TrackController::GenerateTutorialTrack() {
  DeleteTrack();
  // The plane is the whole track here, without start or end pieces.
  if (TrackSection* plane = Instantiate(m_tutorialPrefab)) {
    plane->transform()->SetLocalPosition(Vector3::zero());
    plane->SetIsHorizontal(false);
    m_chosenTrackSections.push_back(plane);
  }
  m_carSpeed = SIMPLE_TUTORIAL_CAR_SPEED;
  TrackGenerated.Send();
}

void TrackController::SetSegmentLimits(float obstacleProbability, float minLength, float maxLength,
                                       float maxTrackLength) {
  m_segmentObstacleProbability = obstacleProbability;
  m_minSegmentLength = minLength;
  m_maxSegmentLength = maxLength;
  m_maxTrackLength = maxTrackLength;
}

TrackSection* TrackController::Instantiate(const std::string& path) {
  Engine::GameObject* object = Engine::Templates::Instantiate(path, TrackRoot());
  if (!object) return nullptr;
  auto* section = object->GetComponent<TrackSection>();
  if (!section) {
    Engine::Log::Error("TrackController: template '" + path + "' has no TrackSection");
    // The object is removed again and the null section is returned, so callers have one failure
    // value to check.
    object->transform()->SetParent(nullptr, false);
    Object::Destroy(object);
  }
  return section;
}

TrackSection* TrackController::AddStartSection(size_t index) {
  TrackSection* start = index < m_trackStartPrefabs.size() ? Instantiate(m_trackStartPrefabs[index]) : nullptr;
  if (!start) {
    Engine::Log::Error("TrackController: no start piece " + std::to_string(index) + "; no track");
    return nullptr;
  }
  start->transform()->SetLocalPosition(Vector3::zero());
  start->SetIsHorizontal(false);
  m_chosenTrackSections.push_back(start);
  return start;
}

// A flag index beyond the list means no coins, which is how a cleared list turns coins off for a
// whole track.
void TrackController::Append(TrackSection* section, size_t coinFlag) {
  m_chosenTrackSections.push_back(section);
  if (coinFlag < m_canSectionSpawnCoins.size() && m_canSectionSpawnCoins[coinFlag]) {
    section->SpawnCoins();
    ++m_sectionsWithCoins;
  }
}

// Marks the wanted number of flags and shuffles them, then clears the first so that the first
// section after the start has no coins. With 3 wanted out of 5, either 3 or 2 remain, depending on
// whether the shuffle put a set flag in front. The flags are appended, so callers clear the list
// beforehand.
void TrackController::SetUpSectionSpawnCoinsList(int sectionWith, int totalSections) {
  const int total = std::max(totalSections, 0);
  const int with = std::clamp(sectionWith, 0, total);
  const size_t first = m_canSectionSpawnCoins.size();
  for (int i = 0; i < total; ++i) m_canSectionSpawnCoins.push_back(i < with);
  ListExtensions::Shuffle(m_canSectionSpawnCoins);
  if (m_canSectionSpawnCoins.size() > first) m_canSectionSpawnCoins[0] = false;
}

std::vector<float> TrackController::GenerateDifficultyArray(float totalDifficulty, float minSpread, float maxSpread,
                                                            int numTrackSections, bool shuffle) {
  if (numTrackSections <= 0) return {};
  const int n = numTrackSections;
  std::vector<float> difficulties(static_cast<size_t>(n), totalDifficulty / static_cast<float>(n));
  const int half = n / 2;
  for (int j = 0; j < half; ++j) {
    const float t = std::clamp(static_cast<float>(j) / static_cast<float>(half), 0.0f, 1.0f);
    difficulties[static_cast<size_t>(j)] *= minSpread + (1 - minSpread) * t;
    difficulties[static_cast<size_t>(n - 1 - j)] *= maxSpread + (1 - maxSpread) * t;
  }
  if (shuffle) ListExtensions::Shuffle(difficulties);
  return difficulties;
}

// Places the section so that its entrance meets the exit of the previous one. Entrance and exit
// points are in the unturned frame of their section, and a horizontal section maps a point (x, z)
// to (z, -x), which explains the swapped axes and signs below. For two horizontal sections with
// exit (1, 5) and entrance (1, -5), x grows by 5 + 5 = 10 and z by 1 - 1 = 0.
void TrackController::JoinTrackSection(const TrackSection* previous, TrackSection* section, bool isHorizontal) {
  section->SetIsHorizontal(isHorizontal);
  const Vector3 p = previous->transform()->localPosition();
  // Height builds up along the chain, since each joint starts from the previous section's height.
  const float y = p.y + SLIGHT_DROP_BETWEEN_SECTIONS + previous->ExitDrop();
  float x = 0, z = 0;
  if (!previous->IsHorizontal()) {
    if (!isHorizontal) {
      const Vector3 e = previous->RightExit(), n = section->RightStraightEntrance();
      x = p.x + e.x - n.x;
      z = p.z + e.z - n.z;
    } else {
      const Vector3 e = previous->LeftExit(), n = section->BottomRightEntrance();
      x = p.x + e.x - n.z;
      z = p.z + e.z + n.x;
    }
  } else if (!isHorizontal) {
    const Vector3 e = previous->RightExit(), n = section->BottomLeftEntrance();
    x = p.x + e.z - n.x;
    z = p.z - e.x - n.z;
  } else {
    const Vector3 e = previous->LeftExit(), n = section->LeftStraightEntrance();
    x = p.x + e.z - n.z;
    z = p.z + n.x - e.x;
  }
  section->transform()->SetLocalPosition({x, y, z});
}

TrackSection* TrackController::JoinTrackSection(const TrackSection* previous, const std::string& path,
                                                bool isHorizontal) {
  TrackSection* section = Instantiate(path);
  if (section) JoinTrackSection(previous, section, isHorizontal);
  return section;
}

void TrackController::AddPredefinedLevel(const std::vector<std::string>& clientIDs) {
  const TrackSection* last = GetLastTrackSection();
  if (!last) return;
  bool horizontal = last->IsHorizontal();
  RefreshPrefabCopies();
  // The direction flips for a skipped id as well, and the coin flag follows the id's position. If
  // the second of three ids is unknown, the first and third get the same direction and are joined
  // straight.
  for (size_t k = 0; k < clientIDs.size(); ++k, horizontal = !horizontal) {
    const TrackSection* previous = GetLastTrackSection();
    size_t found = m_trackPrefabs.size();
    for (size_t i = 0; i < m_trackPrefabs.size(); ++i) {
      const TrackSection* candidate = PrefabSection(i);
      // The first template with the id wins. The length, obstacle and predefined-only filters of
      // the random choice do not apply here.
      if (candidate && candidate->m_trackSectionID == clientIDs[k]) {
        found = i;
        break;
      }
    }
    if (found == m_trackPrefabs.size()) {
      Engine::Log::Warning("TrackController: no section template with the id '" + clientIDs[k] + "'; skipped");
      continue;
    }
    if (TrackSection* section = JoinTrackSection(previous, m_trackPrefabs[found], horizontal)) Append(section, k);
  }
}

void TrackController::AddRandomisedSequence(float averageDifficulty, float minSpread, float maxSpread,
                                            int numTrackSections) {
  // The total is the count times the average, so the unscaled share of each section equals the
  // average.
  m_trackDifficulties = GenerateDifficultyArray(static_cast<float>(numTrackSections) * averageDifficulty, minSpread,
                                                maxSpread, numTrackSections);
  m_difficultyIndex = 0;
  RefreshPrefabCopies();
  float length = 0;
  // The length is tested before a section is added, so the last one may overrun the limit: with a
  // limit of 100 and sections of 40, three are placed, 120 in all.
  for (int i = 0; length < m_maxTrackLength && i < numTrackSections; ++i) {
    TrackSection* section = GetAppropriateTrackSection();
    if (!section) {
      Engine::Log::Warning("TrackController: no section template fits random section " + std::to_string(i + 1) +
                           "; the sequence ends there");
      return;
    }
    Append(section, static_cast<size_t>(i));
    length += section->TrackLength();
  }
}

TrackSection* TrackController::GetAppropriateTrackSection() {
  const TrackSection* previous = GetLastTrackSection();
  if (!previous || m_difficultyIndex < 0 || static_cast<size_t>(m_difficultyIndex) >= m_trackDifficulties.size()) {
    return nullptr;
  }
  const float target = m_trackDifficulties[static_cast<size_t>(m_difficultyIndex)];
  // A straight joint sets the counter to the limit and a corner takes one off. With a limit of 3,
  // three corners must follow a straight before the next; a counter of 0 at the start lets the
  // first section continue straight.
  const bool allowedStraights = m_straightCounter <= 0;
  const Choice choice = ChooseMostAppropriateTrackSection(previous, target, allowedStraights);
  if (choice.prefab < 0) return nullptr;
  TrackSection* section = JoinTrackSection(previous, m_trackPrefabs[static_cast<size_t>(choice.prefab)],
                                           choice.isHorizontal);
  if (!section) return nullptr;
  if (section->IsHorizontal() == previous->IsHorizontal()) {
    m_straightCounter = STRAIGHT_LIMITER;
  } else {
    --m_straightCounter;
  }
  // Moves on only once a section is placed, so a failed attempt uses up no difficulty.
  ++m_difficultyIndex;
  return section;
}

TrackController::Choice TrackController::ChooseMostAppropriateTrackSection(const TrackSection* previous,
                                                                           float targetDifficulty,
                                                                           bool allowedStraights) {
  m_bestMatchTrack = -1;
  m_bestMatchHorizontal = false;
  m_bestMatchDeltaDifficulty = LARGEST_FLOAT;
  RefreshPrefabCopies();
  // One draw serves all templates in this choice, so obstacles are admitted or excluded together:
  // at a probability of 0.3, a draw of 0.2 admits them and 0.5 does not.
  const float obstacleDraw = Engine::Random::value();
  for (size_t i = 0; i < m_trackPrefabs.size(); ++i) {
    const TrackSection* candidate = PrefabSection(i);
    if (!candidate) continue;
    const float length = candidate->TrackLength();
    if (length < m_minSegmentLength || length > m_maxSegmentLength || candidate->m_onlyInPredefinedTracks) continue;
    if (candidate->m_isAnObstacle && obstacleDraw >= m_segmentObstacleProbability) continue;
    // The direction is settled before scoring: if straights are allowed, only a straight joint is
    // tried, otherwise only a corner.
    const bool horizontal = allowedStraights ? previous->IsHorizontal() : !previous->IsHorizontal();
    const float distance = std::fabs(CornerDifficulty(previous, candidate, horizontal) - targetDifficulty);
    // Being strict, this keeps the earlier template on a tie.
    if (distance < m_bestMatchDeltaDifficulty) {
      m_bestMatchTrack = static_cast<int>(i);
      m_bestMatchHorizontal = horizontal;
      m_bestMatchDeltaDifficulty = distance;
    }
  }
  return {m_bestMatchTrack, m_bestMatchHorizontal};
}

// Scores a joint, higher meaning harder. A corner scores by how narrow the new section is, and is
// ruled unfit if that section is no longer than the existing one is wide. A straight scores the
// ratio of the widths, which must lie between 0.9 and 1: 9.5 into 10 gives 0.95, while 12 into 10
// gives 1.2 and is unfit. Unfit joints get the largest float, far from an ordinary target.
float TrackController::CornerDifficulty(const TrackSection* existingTrackSection, const TrackSection* newTrackSection,
                                        bool isHorizontal) {
  const float width = existingTrackSection->TrackWidth();
  float score = 0;
  if (isHorizontal != existingTrackSection->IsHorizontal()) {
    score = width >= newTrackSection->TrackLength() ? LARGEST_FLOAT
                                                    : AVERAGE_DIFFICULTY_TRACK_WIDTH / newTrackSection->TrackWidth();
  } else {
    const float ratio = width / newTrackSection->TrackWidth();
    score = ratio > 1 || ratio < MIN_STRAIGHT_WIDTH_RATIO ? LARGEST_FLOAT : ratio;
  }
  score *= newTrackSection->DifficultyAdjustment();
  // The jitter of up to one percent lets templates with nearly equal scores take turns. It draws
  // once per scored template, so the filters also affect the later random numbers.
  score *= Engine::Random::Range(MIN_DIFFICULTY_FACTOR, MAX_DIFFICULTY_FACTOR);
  return score;
}

void TrackController::AddEndSection() {
  const TrackSection* previous = GetLastTrackSection();
  if (!previous) return;
  const float width = previous->TrackWidth();
  const bool horizontal = previous->IsHorizontal();
  // Instantiated once and fitted before it is joined: the entrance spans the previous width once
  // the piece is scaled.
  TrackSection* end = Instantiate(m_trackEndVariableWidth);
  if (!end) {
    Engine::Log::Error("TrackController: no end piece");
    return;
  }
  const float scaled = std::max(width, MIN_END_SECTION_WIDTH);
  if (Engine::BoxCollider* entrance = end->StraightEntrance()) {
    Vector3 size = entrance->size();
    // Scaling the piece multiplies this back to the previous width. If the minimum were 10 and the
    // previous width 4, the size would be 0.4 and the scaled entrance 4.
    size.x = std::min(width / scaled, 1.0f);
    entrance->SetSize(size);
  }
  Vector3 scale = end->transform()->localScale();
  scale.x = scaled;
  end->transform()->SetLocalScale(scale);
  JoinTrackSection(previous, end, horizontal);
  // Added directly and not through Append, so the end piece gets no coins.
  m_chosenTrackSections.push_back(end);
}

// ---- the track in play ----

void TrackController::DisableOffScreenTrackSections(const TrackSection* currentTrackSection) {
  const int current = GetTrackSectionIndex(currentTrackSection);
  // A section outside the chain leaves the active states as they are.
  if (current < 0) return;
  const int behind = InTutorial() ? SECTIONS_KEPT_BEHIND_IN_TUTORIAL : SECTIONS_KEPT_BEHIND;
  for (int i = 0; i < GetTrackSectionCount(); ++i) {
    TrackSection* section = m_chosenTrackSections[static_cast<size_t>(i)].Get();
    // Also turns sections back on when they return to the window. Outside the tutorial, current
    // section 5 keeps 3 to 15 active; in the tutorial it keeps 1 to 15.
    if (section) section->gameObject()->SetActive(current - behind <= i && i <= current + SECTIONS_KEPT_AHEAD);
  }
}

void TrackController::EnableAllSegments() {
  for (const Engine::Ref<TrackSection>& ref : m_chosenTrackSections) {
    if (TrackSection* section = ref.Get()) section->gameObject()->SetActive(true);
  }
}

// Looks ahead for the nearest section that is long enough and not horizontal, then backward from
// the current one, which may itself be chosen. With nothing suitable, or a section not in the
// chain, the result is a default vector.
Vector3 TrackController::GetRespawnPoint(const TrackSection* currentTrackSection) {
  const int current = GetTrackSectionIndex(currentTrackSection);
  if (current < 0) return {};
  const int last = GetTrackSectionCount() - 1;
  auto suitable = [this](int index) {
    const TrackSection* section = GetTrackSection(index);
    return section && !section->IsHorizontal() && section->TrackLength() >= m_minRespawnSectionLength;
  };
  int chosen = -1;
  for (int i = current + 1; i <= last; ++i) {
    if (suitable(i)) {
      // The last piece is never taken from ahead; meeting it ends the forward search. With pieces
      // 0 to 9 and the car on 6, a first match at 8 is used, but one at 9 sends the search back
      // from 6.
      if (i < last) chosen = i;
      break;
    }
  }
  for (int i = current; chosen < 0 && i >= 0; --i) {
    if (suitable(i)) chosen = i;
  }
  if (chosen < 0) return {};
  TrackSection* section = GetTrackSection(chosen);
  // The window is moved to the chosen section, which may have been switched off behind the car.
  DisableOffScreenTrackSections(section);
  return section->CarSpawnPoint();
}

TrackSection* TrackController::GetTrackSection(int index) const {
  if (index < 0 || index >= GetTrackSectionCount()) return nullptr;
  return m_chosenTrackSections[static_cast<size_t>(index)].Get();
}

TrackSection* TrackController::GetFirstTrackSection() const {
  return m_chosenTrackSections.empty() ? nullptr : m_chosenTrackSections.front().Get();
}

TrackSection* TrackController::GetLastTrackSection() const {
  return m_chosenTrackSections.empty() ? nullptr : m_chosenTrackSections.back().Get();
}

// Returns -1 for null or for a section not in the chain, and callers test for a negative index.
int TrackController::GetTrackSectionIndex(const TrackSection* trackSection) const {
  if (!trackSection) return -1;
  const Engine::Ref<TrackSection> wanted(trackSection);
  for (size_t i = 0; i < m_chosenTrackSections.size(); ++i) {
    if (m_chosenTrackSections[i] == wanted) return static_cast<int>(i);
  }
  return -1;
}

// ---- template copies ----

void TrackController::RefreshPrefabCopies() {
  Engine::GameObject* holder = m_copiesHolder.Get();
  // Copies are rebuilt only when the list of paths has changed or the holder is gone, so calling
  // this before each choice is cheap.
  if (holder && m_copiedPrefabs == m_trackPrefabs) return;
  if (!holder) {
    holder = Engine::GameObject::Create("SectionTemplates");
    // Switched off before it receives the copies, which exist only to be measured.
    holder->SetActive(false);
    holder->transform()->SetParent(transform(), false);
    m_copiesHolder = holder;
  }
  for (const Engine::Ref<TrackSection>& copy : m_prefabCopies) {
    if (TrackSection* section = copy.Get()) Object::Destroy(section->gameObject());
  }
  m_prefabCopies.clear();
  for (const std::string& path : m_trackPrefabs) {
    Engine::GameObject* object = Engine::Templates::Instantiate(path, holder->transform());
    TrackSection* section = object ? object->GetComponent<TrackSection>() : nullptr;
    if (object && !section) Engine::Log::Error("TrackController: template '" + path + "' has no TrackSection");
    // A failed template still adds an empty entry, so that a copy and its path share one index;
    // callers skip the null it yields.
    m_prefabCopies.emplace_back(section);
  }
  m_copiedPrefabs = m_trackPrefabs;
}

const TrackSection* TrackController::PrefabSection(size_t index) {
  return index < m_prefabCopies.size() ? m_prefabCopies[index].Get() : nullptr;
}

// Reads the size from the local scale of the first child of a kept copy of the tutorial piece.
// Without a template or such a child the result is the largest float on each axis, so a bounds
// test against it does not limit anything.
Vector3 TrackController::TutorialSize() {
  constexpr Vector3 unbounded{LARGEST_FLOAT, LARGEST_FLOAT, LARGEST_FLOAT};
  if (m_tutorialPrefab.empty()) return unbounded;
  if (!m_tutorialCopy.alive() || m_copiedTutorial != m_tutorialPrefab) {
    // Called for the holder it guarantees, which the next instantiation uses as its parent.
    RefreshPrefabCopies();
    if (Engine::GameObject* old = m_tutorialCopy.Get()) Object::Destroy(old);
    m_tutorialCopy = Engine::Templates::Instantiate(m_tutorialPrefab, m_copiesHolder->transform());
    m_copiedTutorial = m_tutorialPrefab;
  }
  const Engine::GameObject* copy = m_tutorialCopy.Get();
  const Engine::Transform* first = copy ? copy->transform()->GetChild(0) : nullptr;
  return first ? first->localScale() : unbounded;
}
