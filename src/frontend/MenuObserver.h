#pragma once
// A small rule engine for the menus: observers register interest in a trigger reaching a value,
// optionally only while a given screen is current; whoever owns a trigger fires it with its current
// value. Matching interests are notified at once or queued until their screen becomes current.
// Main thread.
#include <any>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/MonoSingleton.h"
#include "frontend/Screen.h"

class MenuObserver : public ZQCore::Utils::MonoSingleton<MenuObserver> {
 public:
  static constexpr const char* SESSIONS_SINCE_UPDATE_KEY = "sessions_since_update";

  enum class Triggers : int32_t {
    NONE = 0,
    SESSIONS_SINCE_UPDATE = 1,
    TIMES_HIGHSCORE_BEATEN = 2,
    SESSIONS_SINCE_RATING_NOT_NOW = 3,
    COMPLETED_CHALLENGE = 4,
    NUM_TRIGGERS = 5,
  };
  enum class Operator : int32_t { EQUAL = 0, GREATER = 1, LESSTHAN = 2 };

  struct Trigger {
    Triggers trigger = Triggers::NONE;
    float value = -1;  // an interest's threshold; -1 matches any value
    Operator operation = Operator::EQUAL;
  };
  struct Interest {
    UI::ScreenID screen = UI::ScreenID::NONE;  // NONE: any screen
    Trigger trigger;
    std::any data;  // handed back on notification
  };
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual void Notify(const std::any& data) = 0;
  };
  struct Observer {
    std::string name;
    IDelegate* observerInterface = nullptr;
    std::vector<Interest> interests;
  };
  struct WaitingObserver {
    std::string name;
    IDelegate* observerInterface = nullptr;
    std::any data;
    UI::ScreenID screen = UI::ScreenID::NONE;
  };

  void FireTrigger(Triggers trigger, float value);
  // An observer whose interface is registered already has its interests replaced, and nothing is
  // compared; a new one is compared with every trigger fired so far.
  void RegisterInterests(Observer observer);
  void RemoveObserver(IDelegate* observerInterface);
  void SetCurrentScreen(UI::ScreenID screenID);

  static Interest GenerateInterest(UI::ScreenID screen, Triggers trigger, Operator operation, int value, std::any data);
  static Triggers GetTriggerFromString(std::string_view text);
  static UI::ScreenID GetScreenFromString(std::string_view text);
  static Operator GetOperatorFromString(std::string_view text);

  UI::ScreenID GetCurrentScreen() const { return m_currentScreen; }
  const std::optional<Trigger>& GetFiredTrigger(Triggers trigger) const;
  const std::vector<WaitingObserver>& GetWaitingObservers() const { return m_waitingObservers; }

 protected:
  void Init() override;

 private:
  void CheckTrigger(const Trigger& fired, const Observer& observer);

  UI::ScreenID m_currentScreen = UI::ScreenID::NONE;
  std::array<std::optional<Trigger>, static_cast<size_t>(Triggers::NUM_TRIGGERS)> m_firedTriggers{};
  std::vector<WaitingObserver> m_waitingObservers;
  std::vector<Observer> m_observers;
};
