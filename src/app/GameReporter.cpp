// Prints what a player would see happen in the race, one line each: the screen on top, the car on
// the start line (and its top speed when slowed down), the level banner and the countdown's numbers,
// the start button, the car driving and steering, the finish, the fall, the result, the slow-down
// offer taken, the start screen and its cars, the remove-ads button, a mission card, the settings
// popup's sound switch and the ambient cross-promotion's ad (popups themselves have their own lines).
// Lines about states are printed at the end of the frame that changed them; the others when their
// event happens.
#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/GamePlayers.h"
#include "core/events/CoreEvents.h"
#include "core/events/OldUIEvents.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/NamedOperations.h"
#include "engine/Time.h"
#include "engine/VideoPlayer.h"
#include "frontend/CarSelectCell.h"
#include "frontend/CarSelectWidget.h"
#include "frontend/InventoryItemThemeManager.h"
#include "frontend/PopUpSettings.h"
#include "frontend/RemoveAdsButton.h"
#include "frontend/ScreenManager.h"
#include "frontend/StartScreen.h"
#include "frontend/SwervixThemeUtils.h"
#include "gameplay/Car.h"
#include "gameplay/GameController.h"
#include "gameplay/GameEvents.h"
#include "gameplay/GameOverStats.h"
#include "gameplay/GameOverUI.h"
#include "gameplay/GameScreen.h"
#include "gameplay/LevelManager.h"
#include "gameplay/TrackController.h"
#include "server/EconomyRecords.h"
#include "xpromo/CrossPromotionLocation.h"
#include "xpromo/CrossPromotionWidgets.h"

namespace Swervix::App {
namespace {

// A null stream silences the line. std::endl flushes after each one, so a process reading the
// output sees a line as soon as it happens.
void Print(std::ostream* out, const std::string& line) {
  if (out) *out << "swervix: " << line << std::endl;
}

// Rides on the countdown object and hears its animation's events as the countdown's own handler
// does: the banner with the first number, then "3", "2", "1" and "go".
class CountdownLines final : public Engine::Component {
 public:
  // Both fields are filled in by ReportTopScreen after the component is added; while m_screen is
  // empty the banner text is simply blank.
  std::ostream* m_out = nullptr;
  Engine::Ref<GameScreen> m_screen;

  // Called by name from the countdown animation, once per number. The count rises before printing,
  // so the calls give 4-1=3, 4-2=2 and 4-3=1; the min keeps a further call at 1 instead of
  // reaching 0.
  void CountDown() {
    if (m_count == 0) Print(m_out, "banner: " + Banner());
    ++m_count;
    Print(m_out, std::to_string(4 - std::min(m_count, 3)));
  }
  // The reset makes the next countdown on this same object begin with its banner again.
  void StartCarDriving() {
    Print(m_out, "go");
    m_count = 0;
  }

 protected:
  // A countdown cut off starts over.
  void OnDisable() override { m_count = 0; }

 private:
  // An active special-level text wins over the level number, since both labels stand at the same
  // place on the screen. Missing labels give an empty banner, never a crash.
  std::string Banner() const {
    const GameScreen* screen = m_screen.Get();
    if (!screen) return "";
    const Engine::GameObject* special = screen->m_specialLevelText.Get();
    if (special && special->activeSelf()) {
      const auto* text = special->GetComponent<Engine::Text>();
      return text ? text->text() : "";
    }
    const Engine::Text* level = screen->m_levelNumberIntroSequenceText.Get();
    return level ? level->text() : "";
  }

  // Numbers printed since the last "go" or disable; 0 means the banner is still due.
  int m_count = 0;
};

// Handlers print at once, while the Report methods poll each frame and compare with the value kept
// from the last frame, so a state that stays the same prints nothing. A new state line needs such
// a remembered field, or it would print every frame.
class GameReporter final : public Engine::Component {
 public:
  // Assigned only after AddComponent has returned, so Awake must not count on it; Say copes with
  // null.
  std::ostream* m_out = nullptr;

 protected:
  // Each Add here needs its matching Remove in OnDestroy, because the events do not belong to this
  // component and would otherwise keep calling it after it is gone.
  void Awake() override {
    GameEvents::TutorialStarted.Add(this, &GameReporter::OnTutorialStarted);
    GameEvents::RaceStarted.Add(this, &GameReporter::OnRaceStarted);
    GameEvents::RaceFinished.Add(this, &GameReporter::OnRaceFinished);
    GameEvents::PlayerFellOff.Add(this, &GameReporter::OnPlayerFellOff);
    GameEvents::SlowDownActive.Add(this, &GameReporter::OnSlowDownActive);
    TrackController::TrackGenerated.Add(this, &GameReporter::OnTrackGenerated);
    ZQCore::Events::CoreEvents::PopupShown.Add(this, &GameReporter::OnPopupShown);
    OldCore::UIEvents::MissionWidgetCreated.Add(this, &GameReporter::OnMissionCard);
  }
  void OnDestroy() override {
    GameEvents::TutorialStarted.Remove(this, &GameReporter::OnTutorialStarted);
    GameEvents::RaceStarted.Remove(this, &GameReporter::OnRaceStarted);
    GameEvents::RaceFinished.Remove(this, &GameReporter::OnRaceFinished);
    GameEvents::PlayerFellOff.Remove(this, &GameReporter::OnPlayerFellOff);
    GameEvents::SlowDownActive.Remove(this, &GameReporter::OnSlowDownActive);
    TrackController::TrackGenerated.Remove(this, &GameReporter::OnTrackGenerated);
    ZQCore::Events::CoreEvents::PopupShown.Remove(this, &GameReporter::OnPopupShown);
    OldCore::UIEvents::MissionWidgetCreated.Remove(this, &GameReporter::OnMissionCard);
  }
  // ReportTopScreen has to run before the reports that read m_topScreen and the flags it resets;
  // in that order a screen that is new on top can already be described in the same frame.
  // ReportOwnership does not depend on the screen, so its place is free.
  void LateUpdate() override {
    ReportOwnership();
    ReportTopScreen();
    ReportStartScreen();
    ReportRemoveAds();
    ReportAmbient();
    ReportStartButton();
    ReportCar();
    ReportGameOver();
  }

 private:
  void Say(const std::string& line) {
    if (m_out) *m_out << "swervix: " << line << std::endl;
  }

  void OnTutorialStarted() { Say("tutorial: car on the start line"); }
  void OnRaceStarted() {
    const int frame = Engine::Time::frameCount();
    // The event may come more than once in a frame; only the first prints, and the slowed-car line
    // that follows it is held back with it.
    if (frame == m_raceStartedFrame) return;
    m_raceStartedFrame = frame;
    const LevelManager* levels = LevelManager::Exist() ? LevelManager::Instance() : nullptr;
    // The level index counts from 0 and players count from 1, so index 0 prints "level 1". Without
    // a level manager it falls back to "level 1" as well.
    Say("level " + std::to_string((levels ? levels->GetCurrentLevel() : 0) + 1) + ": car on the start line");
    ReportSlowedCar();
  }
  // A car held below the level's speed: the slow-down bought with a video.
  void ReportSlowedCar() {
    const GameController* game = GameController::m_instance.Get();
    const TrackController* track = TrackController::m_instance.Get();
    const Car* car = game ? game->GetCar() : nullptr;
    const float speed = track ? track->GetCarSpeed() : 0;
    // Written as !(speed > 0) so that zero, which would divide by zero below, and NaN both leave
    // here. A car at or above the track's speed prints nothing.
    if (!car || !(speed > 0) || car->m_topSpeed >= speed) return;
    // A top speed of 12 on a track of speed 16 gives 0.75 and prints "75 %".
    Say("slowed down: top speed " + std::to_string(std::lround(car->m_topSpeed / speed * 100)) + " %");
  }
  void OnTrackGenerated() {
    const TrackController* track = TrackController::m_instance.Get();
    const GameController* game = GameController::m_instance.Get();
    if (!track) return;
    const int sections = track->GetTrackSectionCount();
    const std::string count = std::to_string(sections) + (sections == 1 ? " section" : " sections");
    // The tutorial has no level number, so it prints only its section count.
    if (game && game->IsFTUE()) {
      Say("track: tutorial, " + count);
      return;
    }
    const LevelManager* levels = LevelManager::Exist() ? LevelManager::Instance() : nullptr;
    Say("track: level " + std::to_string((levels ? levels->GetCurrentLevel() : 0) + 1) + ", " + count + ", " +
        std::to_string(track->GetSectionsWithCoins()) + " with coins");
  }
  void OnRaceFinished() { Say("finished"); }
  void OnPlayerFellOff() { Say("fell off"); }
  void OnSlowDownActive() { Say("slow-down active"); }
  void OnPlayPressed() { Say("play pressed"); }
  void OnStartPressed() { Say("start pressed"); }
  // The event is raised for other popups too; the cast gives null for those, and for a null popup,
  // and they are ignored.
  void OnPopupShown(ZQCore::PopUpBase* popup) {
    auto* settings = dynamic_cast<PopUpSettings*>(popup);
    if (!settings) return;
    // Heard after the popup's own handler, so the switch has already changed.
    ZQCore::UIAnimator* sound = settings->m_soundToggle.Get();
    if (auto* toggle = sound ? sound->GetComponent<Engine::Button>() : nullptr) {
      toggle->onClick.AddListener({this, &GameReporter::OnSoundSwitched});
    }
  }
  void OnMissionCard() { Say("mission card shown"); }
  void OnSoundSwitched() {
    Say(std::string("settings: sound effects ") + (ZQCore::Umbrella::Audio().SFXEnabled() ? "on" : "off"));
  }

  void ReportTopScreen() {
    UI::ScreenManager* manager = UI::ScreenManager::Exist() ? UI::ScreenManager::Instance() : nullptr;
    UI::Screen* top = manager ? manager->GetCurrentScreen() : nullptr;
    // Everything below runs once per change of the top screen, including a change to no screen at
    // all. Without this return the button listeners would be added again every frame and one press
    // would print many lines.
    if (Engine::Ref<UI::Screen>(top).id() == m_topScreen.id()) return;
    // A decline leaves in the frame it is pressed, before this screen could see its answer.
    if (m_offerShown && m_outcome == GameOverUI::OfferOutcome::None) Say("one last chance declined");
    // Cleared only after the check above has used it; left set, the next change of screen could
    // print the decline a second time.
    m_offerShown = false;
    m_topScreen = top;
    if (auto* start = dynamic_cast<StartScreen*>(top)) {
      Say("screen: start");
      // The screen's texts and carousel may not be filled yet, so the description is left to
      // ReportStartScreen, which tries each frame until they are.
      m_startScreenPending = true;
      if (Engine::Button* play = start->m_playButton.Get()) play->onClick.AddListener({this, &GameReporter::OnPlayPressed});
    } else if (auto* race = dynamic_cast<GameScreen*>(top)) {
      Say("screen: race");
      Engine::GameObject* countdown = race->m_321GoSequence.Get();
      // The race screen can come back on top with the same countdown object. A second
      // CountdownLines on it would print every number twice.
      if (countdown && !countdown->GetComponent<CountdownLines>()) {
        auto* lines = countdown->AddComponent<CountdownLines>();
        lines->m_out = m_out;
        lines->m_screen = race;
      }
      if (Engine::Button* button = race->m_videoTutorialButton.Get()) {
        button->onClick.AddListener({this, &GameReporter::OnStartPressed});
      }
    } else if (auto* gameOver = dynamic_cast<GameOverUI*>(top)) {
      // Fresh flags for each visit, so that the offer, its outcome and the car notice of this
      // result are printed even if an earlier result already printed its own.
      m_offerReported = false;
      m_noticeReported = false;
      m_outcome = GameOverUI::OfferOutcome::None;
      Say("screen: game over");
      // The value is already in percent, so it is only rounded: 41.6 prints "lost at 42 %".
      Say(gameOver->m_gameWon ? std::string("game over: won")
                              : "game over: lost at " + std::to_string(std::lround(gameOver->m_percentComplete)) + " %");
    }
  }

  // Once the screen and its carousel have started: the level text, the balance and the cars in order.
  void ReportStartScreen() {
    auto* start = dynamic_cast<StartScreen*>(m_topScreen.Get());
    if (!m_startScreenPending || !start) return;
    const Engine::Text* level = start->m_startScreenLevelNumber.Get();
    // An empty text means the screen has not filled its label yet, so the flag stays set and the
    // next frame tries again. A screen with no label at all is not waited for.
    if (level && level->text().empty()) return;
    m_startScreenPending = false;
    std::string line = "start screen: " + (level ? level->text() : std::string("no level text"));
    // The balance is asked for only when the market service is registered; otherwise the line says
    // "none" instead of a number.
    const bool market = ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Market);
    line += ", coins: " + (market ? std::to_string(ZQCore::Umbrella::Market().GetBalanceForCurrency("coin")) : "none");
    Say(line);
    const CarSelectWidget* carousel = start->m_carSelectWidget.Get();
    if (!carousel) return;
    std::string cars = "cars:";
    // Cells are listed in carousel order, so the line might read "cars: 09_Muscle_Red (equipped)
    // [selected] 03_Compact_Yellow (locked)". A cell without item data stands for the car still to
    // come and prints as "next-car".
    for (const CarSelectCell* cell : carousel->cells()) {
      const auto& data = cell->GetData();
      cars += " " + (data ? data->itemAccessor->clientID : std::string("next-car"));
      switch (cell->GetCellState()) {
        case CarSelectCell::CellState::LOCKED: cars += " (locked)"; break;
        case CarSelectCell::CellState::UNLOCKED: cars += " (owned)"; break;
        case CarSelectCell::CellState::EQUIPPED: cars += " (equipped)"; break;
      }
      if (cell == carousel->selectedCell()) cars += " [selected]";
    }
    Say(cars);
  }

  // Shown or hidden on the start screen, printed when it first shows and at every change.
  void ReportRemoveAds() {
    auto* start = dynamic_cast<StartScreen*>(m_topScreen.Get());
    // The argument asks for inactive objects too. Otherwise a hidden button would look like a
    // missing one and "hidden" could never be printed.
    const RemoveAdsButton* button = start ? start->gameObject()->GetComponentInChildren<RemoveAdsButton>(true) : nullptr;
    if (!button) {
      m_removeAdsShown.reset();
      return;
    }
    const bool shown = button->gameObject()->activeSelf();
    // An empty optional differs from both true and false, so the first sighting prints whichever
    // state it is in. Leaving the start screen empties it, and the next visit prints again.
    if (m_removeAdsShown != shown) Say(shown ? "remove-ads button: shown" : "remove-ads button: hidden");
    m_removeAdsShown = shown;
  }

  // The ad the top screen's ambient widget shows: once per widget and ad, so an ad looping in place
  // prints once, while the next ad of the rotation or the next visit of the screen prints again.
  void ReportAmbient() {
    // Only the first widget that really shows something is reported; the return after it leaves
    // later ones unmentioned. A widget without a location, hidden, or with neither a playing video
    // nor a texture is passed over.
    UI::Screen* top = m_topScreen.Get();
    if (!top) return;
    using ZQCrossPromotion::CrossPromotion;
    for (CrossPromotion* player : top->gameObject()->GetComponentsInChildren<CrossPromotion>()) {
      const Engine::GameObject* visual = player->m_visualContainer.Get();
      if (!player->location() || !visual || !visual->activeInHierarchy()) continue;
      const Engine::VideoPlayer* video = player->videoPlayer();
      const bool playing = video && video->isPlaying();
      if (!playing && !player->texture()) continue;
      const std::string shown =
          player->location()->Name() + " " + player->GetCurrentAdAnalyticName() + (playing ? " (video)" : " (image)");
      // Both the widget and the text must match to stay quiet: the same ad in a new widget, or a
      // new ad in the same widget, prints.
      if (Engine::Ref<CrossPromotion>(player).id() == m_ambientPlayer.id() && shown == m_ambientShown) return;
      m_ambientPlayer = player;
      m_ambientShown = shown;
      Say("cross-promotion: " + shown);
      return;
    }
  }

  void ReportStartButton() {
    auto* race = dynamic_cast<GameScreen*>(m_topScreen.Get());
    const Engine::Button* button = race ? race->m_videoTutorialButton.Get() : nullptr;
    // Leaving the race screen makes this false, so the button is announced anew the next time it
    // can be pressed.
    const bool ready = button && button->IsInteractable();
    if (ready && !m_startReady) Say("start button ready");
    m_startReady = ready;
  }

  void ReportCar() {
    const GameController* game = GameController::m_instance.Get();
    const Car* car = game ? game->GetCar() : nullptr;
    const bool driving = car && car->GetCarState() == Car::CarState::DRIVING;
    if (driving && !m_driving) Say("car driving");
    m_driving = driving;
    // Without a game there is no direction to read, and the last one is kept for comparison.
    if (!game) return;
    const Direction direction = game->GetCurrentDirection();
    if (direction != m_direction) Say(direction == Direction::RIGHT ? "steer right" : "steer left");
    m_direction = direction;
  }

  // Once both a car and a theme are equipped: which, and whether this run granted them.
  void ReportOwnership() {
    // Tries every frame until both managers and both categories exist, then prints once in this
    // component's lifetime.
    if (m_ownershipReported || !SwervixThemeUtils::Exist() || !InventoryItemThemeManager::Exist()) return;
    const InventoryItemThemeManager* manager = InventoryItemThemeManager::Instance();
    if (!manager->DoesCatagoryExist(SwervixThemeUtils::CAR_CATEGORY_ID) ||
        !manager->DoesCatagoryExist(SwervixThemeUtils::THEME_CATEGORY_ID)) {
      return;
    }
    m_ownershipReported = true;
    const SwervixThemeUtils* themes = SwervixThemeUtils::Instance();
    const auto car = themes->GetCurrentlyEquippedCar();
    const auto theme = themes->GetCurrentlyEquippedTheme();
    const std::string equipped = "car " + (car ? car->clientID : std::string("none")) + " and theme " +
                                 (theme ? theme->clientID : std::string("none"));
    const std::vector<std::string>& granted = themes->GetGrantedDefaults();
    // An empty list means both items were already owned, two entries mean both were granted in
    // this run, and a single entry names the one that was.
    if (granted.empty()) {
      Say(equipped + " equipped");
    } else if (granted.size() == 2) {
      Say(equipped + " granted and equipped");
    } else {
      Say(equipped + " equipped, " + granted.front() + " granted");
    }
  }

  // What the game-over screen offers and how it ends, and the won level's car notice.
  void ReportGameOver() {
    auto* screen = dynamic_cast<GameOverUI*>(m_topScreen.Get());
    if (!screen || !screen->shown()) return;
    if (!m_offerReported) {
      m_offerReported = true;
      if (!screen->m_gameWon) {
        if (!screen->offerMade()) {
          Say("no last chance");
        } else if (screen->m_oneLastChanceCoinIcon && screen->m_oneLastChanceCoinIcon->activeSelf()) {
          Say("one last chance: " + std::to_string(GameOverUI::OneLastChanceCost()) + " coins");
          m_offerShown = true;
        } else {
          Say("one last chance: video");
          m_offerShown = true;
        }
      }
    }
    // Prints only on a change of outcome; a return to None is remembered but has no line.
    if (screen->offerOutcome() != m_outcome) {
      m_outcome = screen->offerOutcome();
      if (m_outcome == GameOverUI::OfferOutcome::Taken) Say("one last chance taken");
      if (m_outcome == GameOverUI::OfferOutcome::Declined) Say("one last chance declined");
      if (m_outcome == GameOverUI::OfferOutcome::Expired) Say("one last chance expired");
    }
    const GameOverStats* stats = screen->m_gameOverStats.Get();
    const CarUnlockInXLevels* notice = stats ? stats->m_carUnlockAfterX.Get() : nullptr;
    // The number of levels is optional and may arrive some frames after the screen, so this keeps
    // looking until it is there. It is dereferenced only behind this test.
    if (!m_noticeReported && notice && notice->LevelsToNextCar()) {
      m_noticeReported = true;
      const auto& car = notice->GetProductToAutoScrollTo();
      const int levels = *notice->LevelsToNextCar();
      // A car given here was just unlocked and takes priority over the distance to the next one.
      // With no car and 0 levels left nothing prints, yet the notice counts as reported.
      if (car) {
        Say("car unlocked: " + car->clientID);
      } else if (levels > 0) {
        Say("next car in " + std::to_string(levels) + (levels == 1 ? " level" : " levels"));
      }
    }
  }

  bool m_offerReported = false;
  bool m_offerShown = false;  // on the game-over screen now on top
  bool m_noticeReported = false;
  GameOverUI::OfferOutcome m_outcome = GameOverUI::OfferOutcome::None;
  bool m_ownershipReported = false;
  Engine::Ref<UI::Screen> m_topScreen;
  int m_raceStartedFrame = -1;
  bool m_startReady = false;
  bool m_startScreenPending = false;
  // Empty while no button is known, otherwise the state last printed.
  std::optional<bool> m_removeAdsShown;
  Engine::Ref<ZQCrossPromotion::CrossPromotion> m_ambientPlayer;
  std::string m_ambientShown;
  bool m_driving = false;
  // Starts at LEFT, so a game that begins facing left prints no steering line until the first turn
  // to the right.
  Direction m_direction = Direction::LEFT;
};

}  // namespace

// The two names are those of the animation events that BuildCountdown places on its clip; a rename
// on one side alone would silence the countdown lines.
void AddGameReporter(Engine::GameObject* object, std::ostream* out) {
  Engine::NamedOperations::Register<CountdownLines>("CountDown", &CountdownLines::CountDown);
  Engine::NamedOperations::Register<CountdownLines>("StartCarDriving", &CountdownLines::StartCarDriving);
  object->AddComponent<GameReporter>()->m_out = out;
}

}  // namespace Swervix::App
