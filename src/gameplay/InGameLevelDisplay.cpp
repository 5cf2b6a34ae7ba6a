/*
 * Turns the car's straight-line distance from the first track section into the fill and marker of
 * a progress bar, and sets the two level numbers and the coin widget. The end positions are stored
 * at Start and again at each RaceStarted; Update then measures the car against them every frame.
 * The same share, as a whole percent, goes to LevelManager when the player falls off.
 */
#include "gameplay/InGameLevelDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Animation.h"
#include "engine/Graphic.h"
#include "engine/Transform.h"
#include "gameplay/Car.h"
#include "gameplay/GameController.h"
#include "gameplay/GameEvents.h"
#include "gameplay/LevelManager.h"
#include "gameplay/TrackController.h"
#include "gameplay/TrackSection.h"

namespace {

const Car* CurrentCar() {
  const GameController* game = GameController::m_instance.Get();
  return game ? game->GetCar() : nullptr;
}

// A start-to-end distance of 0 (a one-section track) gives 0, never NaN.
float Share(Engine::Vector3 start, Engine::Vector3 end, Engine::Vector3 car) {
  // Both distances are straight lines, not lengths along the road, so on a bending track the share
  // can stall or shrink while the car drives on. With a length of 200 and the car 50 from the
  // start the result is 0.25; past 200 it stays at 1.
  const float length = (end - start).magnitude();
  if (!(length > 0)) return 0;
  return std::min((car - start).magnitude() / length, 1.0f);
}

}  // namespace

// Reads the section positions anew on each call, unlike GetPercentageAlong, which uses the stored
// ones, so it needs no earlier Start or RaceStarted.
float InGameLevelDisplay::GetPlayerPercentageAlongTrack() {
  const Car* car = CurrentCar();
  const TrackController* track = TrackController::m_instance.Get();
  const TrackSection* first = track ? track->GetFirstTrackSection() : nullptr;
  const TrackSection* last = track ? track->GetLastTrackSection() : nullptr;
  if (!car || !first || !last) return 0;
  return Share(first->transform()->position(), last->transform()->position(), car->transform()->position());
}

int InGameLevelDisplay::FellOffPercent(float share) {
  // The default rounding mode rounds halves to the even neighbour.
  return static_cast<int>(std::nearbyint(share * 100.0f));
}

float InGameLevelDisplay::GetPercentageAlong() const {
  const Car* car = CurrentCar();
  return car ? Share(m_startPos, m_endPos, car->transform()->position()) : 0;
}

void InGameLevelDisplay::Awake() {
  GameEvents::PlayerFellOff.Add(this, &InGameLevelDisplay::PlayerFellOff);
  GameEvents::RaceStarted.Add(this, &InGameLevelDisplay::RaceStarted);
  GameEvents::TutorialStarted.Add(this, &InGameLevelDisplay::TutorialStarted);
  GameEvents::Play321.Add(this, &InGameLevelDisplay::LevelStarted);
}

// Mirrors Awake one for one: a handler added there needs its Remove here, with the same event and
// method.
void InGameLevelDisplay::OnDestroy() {
  GameEvents::PlayerFellOff.Remove(this, &InGameLevelDisplay::PlayerFellOff);
  GameEvents::RaceStarted.Remove(this, &InGameLevelDisplay::RaceStarted);
  GameEvents::TutorialStarted.Remove(this, &InGameLevelDisplay::TutorialStarted);
  GameEvents::Play321.Remove(this, &InGameLevelDisplay::LevelStarted);
  BaseBehaviour::OnDestroy();
}

void InGameLevelDisplay::Start() {
  SetLevelText();
  SetStartAndEndTrackPos();
}

void InGameLevelDisplay::Update() { SetBarVisual(); }

void InGameLevelDisplay::PlayerFellOff() {
  if (LevelManager* levels = LevelManager::Instance()) levels->SetFellOffPercent(GetFellOffPercent());
}

void InGameLevelDisplay::RaceStarted() { SetStartAndEndTrackPos(); }

void InGameLevelDisplay::TutorialStarted() {
  if (Engine::GameObject* coins = m_coinWidget.Get()) coins->SetActive(false);
}

void InGameLevelDisplay::LevelStarted() {
  if (Engine::GameObject* coins = m_coinWidget.Get()) coins->SetActive(true);
}

void InGameLevelDisplay::SetLevelText() {
  const LevelManager* levels = LevelManager::Instance();
  // The counter starts at 0 and the player counts from 1, so a counter of 6 shows 7 and 8. Without
  // a LevelManager the texts show 1 and 2.
  const int current = (levels ? levels->GetCurrentLevel() : 0) + 1;
  if (Engine::Text* text = m_currentLevel.Get()) text->SetText(std::to_string(current));
  if (Engine::Text* text = m_nextLevel.Get()) text->SetText(std::to_string(current + 1));
}

void InGameLevelDisplay::SetStartAndEndTrackPos() {
  const TrackController* track = TrackController::m_instance.Get();
  if (!track) return;
  // Each end is overwritten only if its section exists; otherwise the earlier position stays in
  // use.
  if (const TrackSection* first = track->GetFirstTrackSection()) m_startPos = first->transform()->position();
  if (const TrackSection* last = track->GetLastTrackSection()) m_endPos = last->transform()->position();
}

void InGameLevelDisplay::SetBarVisual() {
  Engine::GameObject* visuals = m_visuals.Get();
  if (!visuals) return;
  const GameController* game = GameController::m_instance.Get();
  // During the FTUE the visuals are left as they are, not hidden; outside it they are switched on
  // again every frame.
  if (!(game && game->IsFTUE())) visuals->SetActive(true);
  const float p = GetPercentageAlong();
  if (Engine::Image* bar = m_barVisual.Get()) bar->SetFillAmount(p);
  const Engine::Transform* start = m_barStartPos.Get();
  const Engine::Transform* end = m_barEndPos.Get();
  if (Engine::Transform* marker = m_barVisuals.Get(); marker && start && end) {
    const float t = std::clamp(p, 0.0f, 1.0f);
    const Engine::Vector3 a = start->localPosition();
    const Engine::Vector3 b = end->localPosition();
    // Linear blend between the bar's ends: from x -200 to 200, a share of 0.25 puts the marker at
    // -100. Positions are local, so the marker and both ends need to share one parent space.
    marker->SetLocalPosition({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0});
  }
  // Only from another state: playing it again each frame would hold it at its start.
  Engine::Animator* anim = m_anim.Get();
  if (anim && p >= m_percentToPlayDefaultAnim && !anim->GetCurrentAnimatorStateInfo(0).IsName(DEFAULT_BAR_ANIM)) {
    anim->Play(DEFAULT_BAR_ANIM, -1, 0);
  }
}
