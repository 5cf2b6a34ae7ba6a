/*
 * Compares trigger values with the interests of registered observers. FireTrigger stores the
 * latest value of a trigger and checks it against the present observers, while RegisterInterests
 * checks a new observer against the stored values, so the order of firing and registering does not
 * matter for the latest value. Both go through CheckTrigger, which notifies at once or queues the
 * data for another screen. SetCurrentScreen then delivers what was queued for the screen it is
 * given.
 */
#include "frontend/MenuObserver.h"

#include <utility>

#include "engine/PlayerPrefs.h"

namespace {

// GetTriggerFromString casts the position to Triggers, so each name must stand at its enum value.
constexpr std::array<std::string_view, 5> TRIGGER_NAMES{"NONE", "SESSIONS_SINCE_UPDATE", "TIMES_HIGHSCORE_BEATEN",
                                                        "SESSIONS_SINCE_RATING_NOT_NOW", "COMPLETED_CHALLENGE"};
// Positions are cast to UI::ScreenID, so the order here must follow that enum.
constexpr std::array<std::string_view, 12> SCREEN_NAMES{
    "NONE",          "START_SCREEN",     "GAMEPLAY_SCREEN", "SHOP_SCREEN",
    "CHALLENGES_SCREEN", "ENDLESS_CUP_SELECTION_SCREEN", "CHALLENGES_MAP_SCREEN", "XP_REWARD_SCREEN",
    "RESULT_SCREEN", "MULTIPLAYER_LOBBY", "MULTIPLAYER_GAMEPLAY_SCREEN", "MULTIPLAYER_GAMEOVER_SCREEN"};

bool Holds(const MenuObserver::Trigger& interest, const MenuObserver::Trigger& fired) {
  if (interest.trigger != fired.trigger) return false;
  // Tested before the operator, so -1 matches whatever the operation is. Otherwise the fired value
  // stands on the left: GREATER with 3 holds for a fired 4 but not for 3.
  if (interest.value == -1) return true;
  switch (interest.operation) {
    case MenuObserver::Operator::EQUAL:
      return fired.value == interest.value;
    case MenuObserver::Operator::GREATER:
      return fired.value > interest.value;
    case MenuObserver::Operator::LESSTHAN:
      return fired.value < interest.value;
  }
  return false;
}

}  // namespace

void MenuObserver::Init() {
  // With nothing stored the count starts at 0, so the first session fires 1.
  const int sessions = Engine::PlayerPrefs::GetInt(SESSIONS_SINCE_UPDATE_KEY, 0) + 1;
  FireTrigger(Triggers::SESSIONS_SINCE_UPDATE, static_cast<float>(sessions));
  Engine::PlayerPrefs::SetInt(SESSIONS_SINCE_UPDATE_KEY, sessions);
}

const std::optional<MenuObserver::Trigger>& MenuObserver::GetFiredTrigger(Triggers trigger) const {
  // Static, so the reference returned for an index out of range stays valid.
  static const std::optional<Trigger> none;
  const auto index = static_cast<size_t>(trigger);
  return index < m_firedTriggers.size() ? m_firedTriggers[index] : none;
}

void MenuObserver::FireTrigger(Triggers trigger, float value) {
  const auto index = static_cast<size_t>(trigger);
  // A negative enum value becomes a huge size_t and is refused here too.
  if (index >= m_firedTriggers.size()) return;
  std::optional<Trigger>& entry = m_firedTriggers[index];
  if (!entry) entry = Trigger{trigger, -1, Operator::EQUAL};
  entry->value = value;
  // A copy, since a notified observer may fire the same trigger again and overwrite the slot.
  const Trigger fired = *entry;
  // A copy: an observer may register or remove others while it is notified.
  const std::vector<Observer> observers = m_observers;
  for (const Observer& observer : observers) CheckTrigger(fired, observer);
}

void MenuObserver::CheckTrigger(const Trigger& fired, const Observer& observer) {
  for (const Interest& interest : observer.interests) {
    if (!Holds(interest.trigger, fired)) continue;
    if (interest.screen == UI::ScreenID::NONE || interest.screen == m_currentScreen) {
      if (observer.observerInterface) observer.observerInterface->Notify(interest.data);
    } else {
      // Each match adds its own entry, so a trigger that matches twice while another screen is
      // current is delivered twice later.
      m_waitingObservers.push_back({observer.name, observer.observerInterface, interest.data, interest.screen});
    }
  }
}

void MenuObserver::RegisterInterests(Observer observer) {
  for (Observer& registered : m_observers) {
    if (registered.observerInterface == observer.observerInterface) {
      registered.interests = std::move(observer.interests);
      return;
    }
  }
  // Copied, not moved: the loop below still reads observer, and this local one stays intact if a
  // notification changes m_observers.
  m_observers.push_back(observer);
  for (const std::optional<Trigger>& fired : m_firedTriggers) {
    if (fired) CheckTrigger(*fired, observer);
  }
}

void MenuObserver::RemoveObserver(IDelegate* observerInterface) {
  for (auto it = m_observers.begin(); it != m_observers.end(); ++it) {
    if (it->observerInterface == observerInterface) {
      m_observers.erase(it);
      return;
    }
  }
}

void MenuObserver::SetCurrentScreen(UI::ScreenID screenID) {
  // Set before anyone is notified, so a trigger fired from within Notify is checked against the
  // new screen.
  m_currentScreen = screenID;
  std::vector<WaitingObserver> due;
  // Due entries leave the queue before delivery, because Notify may lead to new ones being added
  // to it.
  std::erase_if(m_waitingObservers, [&](const WaitingObserver& waiting) {
    if (waiting.screen != screenID) return false;
    due.push_back(waiting);
    return true;
  });
  for (const WaitingObserver& waiting : due) {
    if (waiting.observerInterface) waiting.observerInterface->Notify(waiting.data);
  }
}

MenuObserver::Interest MenuObserver::GenerateInterest(UI::ScreenID screen, Triggers trigger, Operator operation, int value,
                                                      std::any data) {
  return Interest{screen, Trigger{trigger, static_cast<float>(value), operation}, std::move(data)};
}

MenuObserver::Triggers MenuObserver::GetTriggerFromString(std::string_view text) {
  for (size_t i = 0; i < TRIGGER_NAMES.size(); ++i) {
    if (TRIGGER_NAMES[i] == text) return static_cast<Triggers>(i);
  }
  return Triggers::NONE;
}

UI::ScreenID MenuObserver::GetScreenFromString(std::string_view text) {
  for (size_t i = 0; i < SCREEN_NAMES.size(); ++i) {
    if (SCREEN_NAMES[i] == text) return static_cast<UI::ScreenID>(i);
  }
  return UI::ScreenID::NONE;
}

// Text other than "<" and ">" reads as EQUAL.
MenuObserver::Operator MenuObserver::GetOperatorFromString(std::string_view text) {
  if (text == "<") return Operator::LESSTHAN;
  if (text == ">") return Operator::GREATER;
  return Operator::EQUAL;
}
