// The menu observer: interests matched on firing, at registration and when their screen becomes
// current; the session counter of its creation; the three parsers.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "frontend/MenuObserver.h"

namespace {

using Observer = MenuObserver;
using Triggers = MenuObserver::Triggers;
using Operator = MenuObserver::Operator;
using UI::ScreenID;

// Keeps the payloads in order of arrival. A payload that is present must hold a std::string,
// otherwise any_cast throws; an empty one is noted as "?". The callback runs after the note is
// stored, so it may change registrations.
class Notes : public MenuObserver::IDelegate {
 public:
  void Notify(const std::any& data) override {
    notes.push_back(data.has_value() ? std::any_cast<std::string>(data) : "?");
    if (onNotify) onNotify();
  }
  std::vector<std::string> notes;
  std::function<void()> onNotify;
};

class MenuObserverTest : public testing::Test {
 protected:
  // Created on first use and not in a SetUp, because creation already counts a session. A test can
  // therefore write PlayerPrefs first and see them taken into account.
  MenuObserver& observer() {
    if (!MenuObserver::Exist()) Engine::GameObject::Create("MenuObserver")->AddComponent<MenuObserver>();
    return *MenuObserver::Instance();
  }
  // The registration carries a plain pointer to the notes, so they must outlive it or be removed
  // with RemoveObserver.
  static MenuObserver::Observer Of(Notes& notes, std::vector<MenuObserver::Interest> interests) {
    return {"notes", &notes, std::move(interests)};
  }
  static MenuObserver::Interest Interest(ScreenID screen, Triggers trigger, Operator op, int value, const char* data) {
    // The conversion matters: a const char* stored as the payload would make the any_cast in
    // Notify throw.
    return MenuObserver::GenerateInterest(screen, trigger, op, value, std::string(data));
  }

  Engine::Testing::World world;
};

TEST_F(MenuObserverTest, CreationCountsTheSessionOnAnEmptyStore) {
  EXPECT_EQ(observer().GetFiredTrigger(Triggers::SESSIONS_SINCE_UPDATE)->value, 1);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt(MenuObserver::SESSIONS_SINCE_UPDATE_KEY, 0), 1);
}

TEST_F(MenuObserverTest, CreationCountsOnFromTheStoredSessions) {
  // Must come before the first observer() call, which reads the stored 6 and writes back 7.
  Engine::PlayerPrefs::SetInt(MenuObserver::SESSIONS_SINCE_UPDATE_KEY, 6);
  EXPECT_EQ(observer().GetFiredTrigger(Triggers::SESSIONS_SINCE_UPDATE)->value, 7);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt(MenuObserver::SESSIONS_SINCE_UPDATE_KEY, 0), 7);
}

TEST_F(MenuObserverTest, InterestsMatchByOperatorThresholdAndAnyValue) {
  struct Case {
    Operator op;
    int threshold;
    float fired;
    bool notified;
  };
  const Case cases[] = {
      {Operator::EQUAL, 3, 3, true},   {Operator::EQUAL, 3, 4, false},   {Operator::GREATER, 3, 4, true},
      {Operator::GREATER, 3, 3, false}, {Operator::LESSTHAN, 3, 2, true}, {Operator::LESSTHAN, 3, 3, false},
      {Operator::GREATER, -1, -100, true},  // -1 matches every value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.op)) + " " + std::to_string(c.threshold) + " " + std::to_string(c.fired));
    Notes notes;
    // The second interest matches every value but listens to another trigger. If firing ignored
    // the trigger, "other" would turn up beside "x".
    observer().RegisterInterests(Of(notes, {Interest(ScreenID::NONE, Triggers::COMPLETED_CHALLENGE, c.op, c.threshold, "x"),
                                            Interest(ScreenID::NONE, Triggers::TIMES_HIGHSCORE_BEATEN, c.op, -1, "other")}));
    // In the second case, for example, the 3 fired by the first is still remembered, so "EQUAL 3"
    // is notified before 4 is fired.
    notes.notes.clear();  // what earlier cases fired is compared at registration
    observer().FireTrigger(Triggers::COMPLETED_CHALLENGE, c.fired);
    EXPECT_EQ(notes.notes, c.notified ? std::vector<std::string>{"x"} : std::vector<std::string>{});
    // One observer serves all cases while the notes end with each pass, so it must let go of their
    // address here.
    observer().RemoveObserver(&notes);
  }
}

TEST_F(MenuObserverTest, ALateInterestSeesEarlierValuesAndASecondRegistrationOnlyReplaces) {
  Notes notes;
  observer().FireTrigger(Triggers::SESSIONS_SINCE_UPDATE, 4);
  // The remembered 4 is greater than 3, so registration alone delivers "late".
  observer().RegisterInterests(Of(notes, {Interest(ScreenID::NONE, Triggers::SESSIONS_SINCE_UPDATE, Operator::GREATER, 3, "late")}));
  EXPECT_EQ(notes.notes, std::vector<std::string>{"late"});
  // The remembered 4 would match "greater than 0" too. That no note arrives shows that replacing
  // an existing observer's interests skips the comparison.
  observer().RegisterInterests(Of(notes, {Interest(ScreenID::NONE, Triggers::SESSIONS_SINCE_UPDATE, Operator::GREATER, 0, "new")}));
  EXPECT_EQ(notes.notes, std::vector<std::string>{"late"}) << "replaced, nothing compared";
  // A 5 satisfies both the old and the new threshold, so a single added "new" proves that the old
  // interest is gone.
  observer().FireTrigger(Triggers::SESSIONS_SINCE_UPDATE, 5);
  EXPECT_EQ(notes.notes, (std::vector<std::string>{"late", "new"}));
}

TEST_F(MenuObserverTest, AnInterestForAScreenWaitsUntilItIsCurrentThenIsNotifiedOnce) {
  Notes notes;
  // Threshold -1 accepts every value, which leaves the screen as the one condition holding the
  // notification back.
  observer().RegisterInterests(Of(notes, {Interest(ScreenID::START_SCREEN, Triggers::COMPLETED_CHALLENGE, Operator::EQUAL, -1, "start")}));
  observer().FireTrigger(Triggers::COMPLETED_CHALLENGE, 1);
  EXPECT_TRUE(notes.notes.empty());
  observer().SetCurrentScreen(ScreenID::RESULT_SCREEN);
  EXPECT_TRUE(notes.notes.empty());
  observer().SetCurrentScreen(ScreenID::START_SCREEN);
  EXPECT_EQ(notes.notes, std::vector<std::string>{"start"});
  // Setting the same screen again must not repeat the note, because the interest left the waiting
  // list when it was delivered.
  observer().SetCurrentScreen(ScreenID::START_SCREEN);
  EXPECT_EQ(notes.notes.size(), 1u);
  EXPECT_TRUE(observer().GetWaitingObservers().empty());
}

TEST_F(MenuObserverTest, AnObserverMayRegisterAnotherWhileNotified) {
  Notes first, second;
  // Adds one observer and removes the running one from inside FireTrigger, so the observer's list
  // changes while a notification is under way.
  first.onNotify = [&] {
    observer().RegisterInterests(Of(second, {Interest(ScreenID::NONE, Triggers::COMPLETED_CHALLENGE, Operator::EQUAL, -1, "second")}));
    observer().RemoveObserver(&first);
  };
  observer().RegisterInterests(Of(first, {Interest(ScreenID::NONE, Triggers::COMPLETED_CHALLENGE, Operator::EQUAL, -1, "first")}));
  // This trigger has no fired value yet, so even an interest that accepts every value stays quiet
  // at registration.
  EXPECT_TRUE(first.notes.empty());
  observer().FireTrigger(Triggers::COMPLETED_CHALLENGE, 2);
  EXPECT_EQ(first.notes, std::vector<std::string>{"first"});
  // Exactly one note: the second observer gets the value by registering and must not get it again
  // from the firing still in progress.
  EXPECT_EQ(second.notes, std::vector<std::string>{"second"}) << "registered late, it sees the value fired";
  observer().FireTrigger(Triggers::COMPLETED_CHALLENGE, 3);
  EXPECT_EQ(first.notes.size(), 1u);
  EXPECT_EQ(second.notes.size(), 2u);
}

TEST(MenuObserverParsers, NamesAndOperatorsFallBackToNoneAndEqual) {
  EXPECT_EQ(MenuObserver::GetTriggerFromString("COMPLETED_CHALLENGE"), Triggers::COMPLETED_CHALLENGE);
  // NUM_TRIGGERS is an enumerator but not accepted as a trigger name, and the lower-case spelling
  // below shows that names are matched with case.
  EXPECT_EQ(MenuObserver::GetTriggerFromString("NUM_TRIGGERS"), Triggers::NONE);
  EXPECT_EQ(MenuObserver::GetTriggerFromString("completed_challenge"), Triggers::NONE);
  EXPECT_EQ(MenuObserver::GetScreenFromString("MULTIPLAYER_GAMEOVER_SCREEN"), ScreenID::MULTIPLAYER_GAMEOVER_SCREEN);
  EXPECT_EQ(MenuObserver::GetScreenFromString("START_SCREEN"), ScreenID::START_SCREEN);
  for (const char* none : {"", "NUM", "Start"}) EXPECT_EQ(MenuObserver::GetScreenFromString(none), ScreenID::NONE) << none;
  EXPECT_EQ(MenuObserver::GetOperatorFromString("=="), Operator::EQUAL);
  EXPECT_EQ(MenuObserver::GetOperatorFromString("<"), Operator::LESSTHAN);
  EXPECT_EQ(MenuObserver::GetOperatorFromString(">"), Operator::GREATER);
  // An operator of two characters is not read by its first one: ">=" falls back to EQUAL instead
  // of becoming GREATER.
  EXPECT_EQ(MenuObserver::GetOperatorFromString(">="), Operator::EQUAL);
}

}  // namespace
