// The quest model (advancing, persistence, groups, conditions, triggers, typed searches), the quest
// engine (lists, queued events, completion triggers, starts) and the back-end quest loader. The game
// keeps the quest buckets out of its save data; these tests append them through their own hook.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsFixture.h"
#include "common/ScriptedRandom.h"
#include "core/SaveDataFixture.h"
#include "core/events/QuestEvents.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/Umbrella.h"
#include "frontend/QuestSystem.h"
#include "frontend/QuestSystemNimba.h"
#include "frontend/Quests.h"
#include "server/EndpointRecorder.h"
#include "server/QueueFixture.h"
#include "server/TestRecords.h"
#include "server/ResponseObjectHandler.h"
#include "server/ServerCache.h"
#include "server/ServerObjectFactory.h"
#include "settings/GameSettings.h"
#include "settings/LevelDocuments.h"
#include "settings/SwervixSettingsRecords.h"

namespace {

using namespace Quests;
using ZQCore::SaveData::BucketQuests;

// Start passes this hook to get the quest buckets, or null to get the save data as the game has
// it.
class QuestBuckets : public ZQCore::SaveData::SaveDataManager::IDelegate {
 public:
  void CreateProjectBuckets(std::vector<std::shared_ptr<ZQCore::SaveData::BucketBase>>& buckets) override {
    buckets.push_back(std::make_shared<ZQCore::SaveData::BucketQuests>());
    buckets.push_back(std::make_shared<ZQCore::SaveData::BucketMission>());
  }
};

// Counts the actions run and, when asked, sends an event back into its own sub-quest.
class CountingAction : public QuestAction {
 public:
  using QuestAction::QuestAction;
  // The count goes up before the echo is sent, so an entry from within would show as a second run.
  void Execute() override {
    ++runs;
    if (echo) ParentSubquest().CheckEvent("Echo", {});
  }
  int runs = 0;
  bool echo = false;
};

// Holds a pointer to the test's flag rather than its value, so a test can change the answer after
// building the quest. The flag must outlive the condition.
class FlagCondition : public QuestCondition {
 public:
  FlagCondition(SubQuest& parent, std::string id, const bool* flag) : QuestCondition(parent, std::move(id)), m_flag(flag) {}
  bool Condition() override { return *m_flag; }
  const bool* m_flag;
};

Metadata Value(int value) { return TargetValueMetadata{value}; }

class QuestTest : public SwervixTest::SaveDataTest {
 protected:
  void SetUp() override {
    SaveDataTest::SetUp();
    Start();
  }

  // A new process on the same data, with or without the quest buckets.
  void Start(bool withBuckets = true) {
    // Each start builds fresh settings with quests enabled, so a change a test makes to them
    // doesn't survive Restart.
    ZQCore::SaveData::SaveDataManager& data = Initialise(withBuckets ? &hook : nullptr);
    ZQCore::Umbrella::InitialiseCoreUmbrella(&data, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr);
    settings.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    settings.document->questSettings->enabled = true;
    ZQCore::Umbrella::InitialiseGameSettingsUmbrella(&settings);
  }
  // Saves through the old manager before it is replaced; flags and sums not written by then would
  // be lost to the new process.
  void Restart(bool withBuckets = true) {
    manager().Save();
    SaveDataTest::Restart(withBuckets ? &hook : nullptr);
    Start(withBuckets);
  }

  // One quest of one sub-quest "s" of accumulating coins ">=" 100.
  static std::shared_ptr<Quest> CoinQuest(const std::string& id = "q") {
    // The same ids are used on each call, so a quest built again after a restart finds what its
    // predecessor stored. The last argument makes the objective add its values up instead of
    // judging each one alone.
    auto quest = std::make_shared<Quest>(id, "Collect coins");
    quest->AddSubQuest("s", "coins").Add<ObjectiveTargetValue>("o", ObjectiveEvents::CollectCoins, ">=", 100, true);
    return quest;
  }

  // A member rather than a local, because the save data manager is given its address again on each
  // restart.
  QuestBuckets hook;
  AnalyticsTest::Settings settings;
};

// ---- the model

TEST_F(QuestTest, EachObjectiveTakesItsOwnEventAndAnActionAdvancesWithTheSameOne) {
  Quest quest("q", "Three");
  SubQuest& sub = quest.AddSubQuest("s", "");
  sub.Add<ObjectiveWaitEvent>("a", "Combo");
  sub.Add<ObjectiveWaitEvent>("b", "Combo");
  auto& action = sub.Add<CountingAction>("act");
  sub.Add<ObjectiveWaitEvent>("c", "Combo");

  // An event that the current element doesn't wait for leaves the step where it was. After that
  // each Combo serves one waiting objective: the first moves the step to 1. The second finishes
  // "b" and runs the action, so the step goes to 3. The third finishes "c" and the sub-quest, and
  // only then does CheckEvent return true.
  EXPECT_FALSE(sub.CheckEvent("SurviveTime", {}));
  EXPECT_EQ(sub.Step(), 0);
  EXPECT_FALSE(sub.CheckEvent("Combo", {}));
  EXPECT_EQ(sub.Step(), 1);
  EXPECT_FALSE(sub.CheckEvent("Combo", {})) << "the action runs with the second event, the third waits";
  EXPECT_EQ(sub.Step(), 3);
  EXPECT_EQ(action.runs, 1);
  EXPECT_TRUE(sub.CheckEvent("Combo", {}));
  EXPECT_TRUE(sub.IsCompleted());
  EXPECT_EQ(action.runs, 1);
}

TEST_F(QuestTest, AnAccumulatingObjectiveCompletesAtItsTargetAndKeepsItsSumAcrossARestart) {
  {
    auto quest = CoinQuest();
    // 60 and 30 make 90, short of 100. The next two calls must add nothing, so 90 is the sum to be
    // found after the restart. The block ends first, so the old quest is gone before its
    // replacement is built.
    EXPECT_FALSE(quest->CheckEvent(ObjectiveEvents::CollectCoins, Value(60)));
    EXPECT_FALSE(quest->CheckEvent(ObjectiveEvents::CollectCoins, Value(30)));
    EXPECT_FALSE(quest->CheckEvent(ObjectiveEvents::TotalCoins, Value(500))) << "another event counts nothing";
    EXPECT_FALSE(quest->CheckEvent(ObjectiveEvents::CollectCoins, {})) << "a replayed event has no value";
  }
  Restart();
  {
    auto quest = CoinQuest();
    auto* objective = quest->GetSubQuest(0)->GetFirstObjectiveOfType<ObjectiveTargetValue>();
    ASSERT_NE(objective, nullptr);
    EXPECT_EQ(objective->m_accumulatedValue, 90);
    // The restored 90 plus 10 reaches 100 exactly, which ">=" accepts. Without the stored sum, 10
    // would fall far short.
    EXPECT_TRUE(quest->CheckEvent(ObjectiveEvents::CollectCoins, Value(10)));
  }
  Restart(false);
  EXPECT_EQ(CoinQuest()->GetSubQuest(0)->GetFirstObjectiveOfType<ObjectiveTargetValue>()->m_accumulatedValue, 0)
      << "without the quest buckets nothing is kept, as in the game";
}

TEST_F(QuestTest, ComparatorsCompareTheValueWithTheTarget) {
  // Each row compares its value with a target of 5, and each comparator with a boundary is tried
  // on it: 5 passes ">=" and "<=" but fails ">" and "<".
  struct Case {
    const char* comparator;
    int value;
    bool expected;
  };
  const Case cases[] = {{">=", 5, true}, {">=", 4, false}, {"<=", 5, true}, {"<=", 6, false}, {">", 5, false},
                        {">", 6, true},  {"<", 4, true},   {"<", 5, false}, {"==", 5, true}, {"", 5, true},
                        {"?", 4, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(ObjectiveTargetValue::Compare(c.value, c.comparator, 5), c.expected)
        << c.value << " " << c.comparator << " 5";
  }
}

TEST_F(QuestTest, AndGroupsRememberEachYesAndOrGroupsTakeAnyOne) {
  Quest quest("q", "");
  SubQuest& sub = quest.AddSubQuest("s", "");
  auto& both = sub.Add<QuestAnd>("and");
  both.Add<ObjectiveWaitEvent>("a", "Combo");
  // This objective doesn't accumulate, so each value is judged alone against "> 10": 5 fails and
  // 11 passes.
  both.Add<ObjectiveTargetValue>("b", "SurviveTime", ">", 10, false);
  auto& either = sub.Add<QuestOr>("or");
  either.Add<ObjectiveWaitEvent>("c", "Combo");
  either.Add<ObjectiveWaitEvent>("d", "TotalCoins");

  // Combo satisfies "a", and the group keeps that while it waits for "b"; Combo isn't sent again.
  // When 11 satisfies "b", the step moves to 1. The same event fits neither side of the or-group,
  // so the sub-quest stays open until TotalCoins satisfies "d" on its own.
  EXPECT_FALSE(sub.CheckEvent("Combo", {}));
  EXPECT_FALSE(sub.CheckEvent("SurviveTime", Value(5)));
  EXPECT_EQ(sub.Step(), 0);
  EXPECT_FALSE(sub.CheckEvent("SurviveTime", Value(11))) << "the and-group completes, the or-group waits";
  EXPECT_EQ(sub.Step(), 1);
  EXPECT_TRUE(sub.CheckEvent("TotalCoins", {}));
}

TEST_F(QuestTest, AConditionIsPassedOverUntilItHoldsThenWaitsForItsNestedSubQuest) {
  bool holds = false;
  Quest quest("q", "");
  SubQuest& sub = quest.AddSubQuest("s", "");
  auto& condition = sub.Add<FlagCondition>("cond", &holds);
  condition.NestedSubQuest().Add<ObjectiveWaitEvent>("n", "Combo");
  sub.Add<ObjectiveWaitEvent>("last", "TotalCoins");

  // No element waits for "Other", yet the step moves: the condition is asked, says no, and is left
  // behind with its nested sub-quest untouched.
  EXPECT_FALSE(sub.CheckEvent("Other", {}));
  EXPECT_EQ(sub.Step(), 1) << "not holding: passed over";
  Quest passed("p", "");
  SubQuest& passedSub = passed.AddSubQuest("s", "");
  passedSub.Add<FlagCondition>("cond", &holds);
  passedSub.Add<ObjectiveWaitEvent>("last", "TotalCoins");
  // One event does both things: it moves past the condition and then completes the objective
  // behind it, so no extra event is needed to leave a condition that doesn't hold.
  EXPECT_TRUE(passedSub.CheckEvent("TotalCoins", {})) << "passed over, it hands the event on";

  Quest held("h", "");
  SubQuest& heldSub = held.AddSubQuest("s", "");
  auto& heldCondition = heldSub.Add<FlagCondition>("cond", &holds);
  heldCondition.NestedSubQuest().Add<ObjectiveWaitEvent>("n", "Combo");
  // The flag is set before the first event, so this time the condition is accomplished. The step
  // stays at 0 because "Other" isn't what the nested sub-quest waits for.
  holds = true;
  EXPECT_FALSE(heldSub.CheckEvent("Other", {}));
  EXPECT_EQ(heldSub.Step(), 0);
  EXPECT_TRUE(heldCondition.ConditionAccomplished());
  // Turning the flag off again shows that the condition isn't asked a second time; otherwise the
  // Combo below would pass it over and this call would not show the nested objective at work.
  holds = false;
  EXPECT_TRUE(heldSub.CheckEvent("Combo", {})) << "once accomplished, its nested sub-quest decides";
}

TEST_F(QuestTest, AnElementSharingItsSubQuestsIdKeepsItsRunningMarkApart) {
  {
    Quest quest("q", "");
    SubQuest& sub = quest.AddSubQuest("x", "");
    auto& element = sub.Add<ObjectiveWaitEvent>("x", "Combo");
    // Guards the point of the test: unless both really share one save id, the checks below prove
    // nothing about them being kept apart.
    ASSERT_EQ(element.SaveId(), sub.SaveId());
    // The sub-quest is saved as completed first and the element's false mark is written after it.
    // If both went to the same entry, the completion would be lost at the restart.
    sub.m_isCompleted = true;
    sub.Save();
    element.SetRunning(false);
  }
  Restart();
  Quest quest("q", "");
  SubQuest& sub = quest.AddSubQuest("x", "");
  sub.Add<ObjectiveWaitEvent>("x", "Combo");
  EXPECT_TRUE(sub.IsCompleted());
  // The key suffix joins the quest id "q" and the element id "x". The default is true, so reading
  // false proves that the mark was stored and not merely absent.
  EXPECT_TRUE(manager().GetBool(BucketQuests::ELEMENT_IS_RUNNING, true, "qx") == false);
}

TEST_F(QuestTest, AnElementAtWorkIsNotEnteredAgainByTheEventsItSends) {
  Quest quest("q", "");
  SubQuest& sub = quest.AddSubQuest("s", "");
  auto& action = sub.Add<CountingAction>("act");
  // While handling "Go", the action sends "Echo" into its own sub-quest. The step is still 0 at
  // that moment, so the inner event reaches neither the running action nor the objective after it.
  // One run and a final step of 1 show both: "w" still waits for an Echo of its own.
  action.echo = true;
  sub.Add<ObjectiveWaitEvent>("w", "Echo");
  EXPECT_FALSE(sub.CheckEvent("Go", {}));
  EXPECT_EQ(action.runs, 1);
  EXPECT_EQ(sub.Step(), 1);
  EXPECT_FALSE(action.IsRunning());
}

TEST_F(QuestTest, ResetsAndSavedFlagsGoBackToTheStart) {
  auto quest = CoinQuest();
  quest->AddTrigger<TriggerQuestFinished>("first");
  quest->Start();
  // Sets the trigger and then overshoots the target with 150, so that the reset has an active
  // flag, a triggered flag, a completion and a sum to clear.
  quest->CheckTriggers(TriggerEvents::QuestComplete, QuestFinishedMetadata{"first"});
  quest->CheckEvent(ObjectiveEvents::CollectCoins, Value(150));
  ASSERT_TRUE(quest->GetSubQuest(0)->IsCompleted());
  quest->Reset();
  EXPECT_FALSE(quest->IsActive());
  EXPECT_FALSE(quest->Triggers()[0]->m_isTriggered);
  EXPECT_FALSE(quest->GetSubQuest(0)->IsCompleted());
  EXPECT_EQ(quest->GetSubQuest(0)->GetFirstObjectiveOfType<ObjectiveTargetValue>()->m_accumulatedValue, 0);
  // 99 is one short of the target, so it would complete at once if any of the earlier 150 were
  // left. One more then reaches 100, which also shows that the quest can be completed again.
  EXPECT_FALSE(quest->CheckEvent(ObjectiveEvents::CollectCoins, Value(99))) << "a negative step counts as 0";
  EXPECT_TRUE(quest->CheckEvent(ObjectiveEvents::CollectCoins, Value(1)));
  // The quest has one sub-quest, so index 1 is past the end and gives null.
  EXPECT_EQ(quest->GetSubQuest(1), nullptr);
  EXPECT_EQ(quest->SearchSubQuestByName("s"), quest->GetSubQuest(0));
}

TEST_F(QuestTest, TriggersNeedEveryOneAndAQuestWithoutTriggersIsNeverStarted) {
  Quest none("n", "");
  // With no triggers there is nothing left unmet, but the answer must still be false, or each such
  // quest would start at the first trigger event.
  EXPECT_FALSE(none.CheckTriggers(TriggerEvents::QuestComplete, QuestFinishedMetadata{"a"}));

  Quest two("t", "");
  two.AddTrigger<TriggerQuestFinished>("a");
  two.AddTrigger<TriggerQuestFinished>("b");
  // The first trigger is remembered from this call on. The next two leave the second unmet, one
  // for its event type and one for its missing metadata. The last call names "b" and completes the
  // pair without "a" being sent again.
  EXPECT_FALSE(two.CheckTriggers(TriggerEvents::QuestComplete, QuestFinishedMetadata{"a"}));
  EXPECT_FALSE(two.CheckTriggers("Other", QuestFinishedMetadata{"b"}));
  EXPECT_FALSE(two.CheckTriggers(TriggerEvents::QuestComplete, {}));
  EXPECT_TRUE(two.CheckTriggers(TriggerEvents::QuestComplete, QuestFinishedMetadata{"b"}));
}

TEST_F(QuestTest, TypedSearchesMatchTheExactTypeWalkingBackThroughConditions) {
  bool holds = true;
  Quest quest("q", "");
  SubQuest& sub = quest.AddSubQuest("s", "");
  auto& first = sub.Add<ObjectiveWaitEvent>("w1", "A");
  auto& condition = sub.Add<FlagCondition>("cond", &holds);
  auto& nested = condition.NestedSubQuest().Add<ObjectiveWaitEvent>("w2", "B");
  auto& value = sub.Add<ObjectiveTargetValue>("v", "C", ">=", 1, false);
  sub.Add<ObjectiveWaitEvent>("w3", "D");

  EXPECT_EQ(sub.GetFirstObjectiveOfType<ObjectiveTargetValue>(), &value);
  EXPECT_EQ(sub.GetFirstObjectiveOfType<QuestObjective>(), nullptr) << "exact type only";
  EXPECT_EQ(sub.GetPreviousElement<ObjectiveWaitEvent>(), nullptr) << "nothing before step 0";

  // A completes "w1". B finds the condition holding and completes its nested "w2". C with value 1
  // meets ">= 1". The step is then 3, on "w3", which is still waiting and so isn't counted as a
  // previous element.
  sub.CheckEvent("A", {});
  sub.CheckEvent("B", {});
  sub.CheckEvent("C", Value(1));
  ASSERT_EQ(sub.Step(), 3);
  EXPECT_EQ(sub.GetPreviousElement<ObjectiveTargetValue>(), &value);
  // The walk goes backwards from the current step, so the nested "w2" is met before "w1". The list
  // in the next check is in the same order, nearest first.
  EXPECT_EQ(sub.GetPreviousElement<ObjectiveWaitEvent>(), &nested);
  EXPECT_EQ(sub.GetPreviousElements<ObjectiveWaitEvent>(), (std::vector<ObjectiveWaitEvent*>{&nested, &first}));
}

// ---- the engine

class QuestSystemTest : public QuestTest {
 protected:
  static QuestSystem& quests() { return QuestSystem::Instance(); }
};

TEST_F(QuestSystemTest, QuestsAreFiledByTheirFlagsAndARestartedEngineFindsThemThere) {
  // Neither quest is added to an engine before the restart, so the lists checked below can come
  // only from the flags saved under each quest's id.
  auto done = CoinQuest("done");
  done->Complete();
  auto running = CoinQuest("running");
  running->Start();
  Restart();
  QuestSystem& restarted = QuestSystem::Instance();
  for (const char* id : {"done", "running", "new"}) restarted.AddQuest(CoinQuest(id));
  EXPECT_EQ(restarted.GetCompletedQuestCount(), 1);
  EXPECT_TRUE(restarted.IsQuestCompleted("done"));
  EXPECT_TRUE(restarted.IsQuestActive("running"));
  ASSERT_EQ(restarted.GetQueuedQuestListCount(), 1);
  EXPECT_EQ(restarted.GetQueuedQuest(0)->Id(), "new");
}

TEST_F(QuestSystemTest, EventsBeforeActivationArriveOnceInOrderWithoutValues) {
  int activations = 0;
  // The listener is registered under this test and removed at the end, because it refers to a
  // local counter that is gone once the test returns.
  OldCore::Events::QuestEvents::QuestSystemActivated.Add(this, [&] { ++activations; });
  auto quest = std::make_shared<Quest>("q", "");
  SubQuest& sub = quest->AddSubQuest("s", "");
  sub.Add<ObjectiveWaitEvent>("a", "Combo");
  sub.Add<ObjectiveWaitEvent>("b", "SurviveTime");
  // The target is 0, so the 5 sent below would complete this objective if its value were kept.
  // Stopping at step 2 shows that the value was dropped.
  auto& value = sub.Add<ObjectiveTargetValue>("c", "CollectCoins", ">=", 0, true);
  quest->Start();
  quests().AddQuest(quest);

  // Replayed in order, the first SurviveTime finds "a" waiting for Combo and is used up with no
  // effect. Combo then moves the step to 1 and the second SurviveTime to 2. Any other order would
  // end elsewhere or leave one of them unused.
  quests().SendQuestObjectiveEvent("SurviveTime");
  quests().SendQuestObjectiveEvent("Combo");
  quests().SendQuestObjectiveEvent("SurviveTime");
  quests().SendQuestObjectiveEvent("CollectCoins", Value(5));
  quests().SendQuestTriggerEvent("QuestComplete");
  EXPECT_EQ(sub.Step(), 0);
  quests().Initialize();
  EXPECT_TRUE(quests().Active());
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(sub.Step(), 2) << "in order: Combo then SurviveTime; the coins came without a value";
  EXPECT_EQ(value.m_accumulatedValue, 0);
  EXPECT_TRUE(quests().QueuedEvents().empty());
  // Activation empties the queue of objective events but leaves the queued trigger where it is.
  EXPECT_EQ(quests().QueuedTriggers(), (std::vector<std::string>{"QuestComplete"}));
  quests().Activate();
  EXPECT_EQ(sub.Step(), 2) << "delivered once";
  OldCore::Events::QuestEvents::QuestSystemActivated.Remove(this);
}

TEST_F(QuestSystemTest, WithQuestsDisabledAnEventAfterActivationIsDropped) {
  settings.document->questSettings->enabled = false;
  auto quest = CoinQuest();
  quest->Start();
  quests().AddQuest(quest);
  quests().Activate();
  // 500 would be more than enough to complete the quest, so finding it still active shows that the
  // event never reached it. It isn't kept for later either, as the empty queue shows.
  quests().SendQuestObjectiveEvent(ObjectiveEvents::CollectCoins, Value(500));
  EXPECT_TRUE(quests().QueuedEvents().empty());
  EXPECT_TRUE(quests().IsQuestActive("q"));
  // Missing quest settings, and then a missing document, both count as quests being disabled, so
  // the question can be asked before settings have arrived.
  settings.document->questSettings = nullptr;
  EXPECT_FALSE(QuestSystem::AreQuestsEnabled());
  settings.document = nullptr;
  EXPECT_FALSE(QuestSystem::AreQuestsEnabled());
}

TEST_F(QuestSystemTest, CompletingAQuestStartsTheQueuedQuestWaitingForIt) {
  std::vector<std::string> completed;
  OldCore::Events::QuestEvents::QuestCompleted.Add(this, [&](Quest* quest) { completed.push_back(quest->Id()); });
  auto first = CoinQuest("first");
  auto next = CoinQuest("next");
  next->AddTrigger<TriggerQuestFinished>("first");
  auto other = CoinQuest("other");
  other->AddTrigger<TriggerQuestFinished>("elsewhere");
  quests().AddQuest(first);
  quests().AddQuest(next);
  quests().AddQuest(other);
  quests().Activate();
  // Starting by id returns the same shared quest that was added; an unknown id gives null.
  ASSERT_EQ(quests().StartQuest("first"), first);
  EXPECT_EQ(quests().StartQuest("missing"), nullptr);

  // The 100 coins complete "first", and its completion meets the trigger of "next". The same event
  // must not go on to the quest it has just started: "next" also needs 100 and would be completed
  // too, but only "first" is reported.
  quests().SendQuestObjectiveEvent(ObjectiveEvents::CollectCoins, Value(100));
  EXPECT_TRUE(quests().IsQuestCompleted("first"));
  EXPECT_TRUE(first->IsCompleted());
  EXPECT_TRUE(quests().IsQuestActive("next"));
  EXPECT_FALSE(quests().IsQuestActive("other"));
  EXPECT_EQ(completed, (std::vector<std::string>{"first"}));
  OldCore::Events::QuestEvents::QuestCompleted.Remove(this);
}

TEST_F(QuestSystemTest, StartsByDrawAndIndexGiveNoneWithoutAQueuedQuest) {
  EXPECT_EQ(quests().StartRandomQuest(), nullptr);
  EXPECT_EQ(quests().StartQuestByIndex(0), nullptr);
  for (const char* id : {"a", "b", "c"}) quests().AddQuest(CoinQuest(id));
  // With three quests queued, 3 is the first index past the end; it and -1 start nothing, so all
  // three are still there for the draw.
  EXPECT_EQ(quests().StartQuestByIndex(3), nullptr);
  EXPECT_EQ(quests().StartQuestByIndex(-1), nullptr);
  {
    // The scripted draw returns 2, which picks the third quest, "c". The recorded bound of 3 shows
    // a single draw over the length of the queue.
    Engine::Testing::ScriptedRandom random({2});
    const auto drawn = quests().StartRandomQuest();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->Id(), "c");
    EXPECT_EQ(random.integerBounds(), (std::vector<int>{3}));
  }
  // The draw has taken "c" out, leaving "a" and "b", so index 1 is now "b". One quest stays queued
  // and two are active.
  EXPECT_EQ(quests().StartQuestByIndex(1)->Id(), "b");
  EXPECT_EQ(quests().GetQueuedQuestListCount(), 1);
  EXPECT_EQ(quests().GetActiveQuestCount(), 2);
}

TEST_F(QuestSystemTest, ResetsRequeueAndForcedCompletionsSendNothing) {
  int completions = 0;
  OldCore::Events::QuestEvents::QuestCompleted.Add(this, [&](Quest*) { ++completions; });
  auto a = CoinQuest("a");
  auto b = CoinQuest("b");
  a->AddReward(5, "coins", "currency");
  quests().AddQuest(a);
  quests().AddQuest(b);
  quests().StartQuest(a);
  // Starting "a" leaves only "b" queued, so index 10 is past the end and "a" lands behind it at
  // index 1.
  quests().ResetQuest(a, 10);
  ASSERT_EQ(quests().GetQueuedQuestListCount(), 2);
  EXPECT_EQ(quests().GetQueuedQuest(1), a) << "an index past the queue appends";
  // A quest that is already in the queue isn't added twice. After it is started again, the same
  // call puts it in front of "b".
  quests().ResetQuest(a, 0);
  EXPECT_EQ(quests().GetQueuedQuestListCount(), 2) << "already queued";
  quests().StartQuest(a);
  quests().ResetQuest(a, 0);
  EXPECT_EQ(quests().GetQueuedQuest(0), a);
  EXPECT_EQ(quests().GetActiveQuestCount(), 0);

  EXPECT_EQ(quests().GetQuestByRewardResourceCode("coins", false), a);
  // Completes the quest from the queue without starting it. The listener's count stays at 0, so no
  // completion event is sent.
  quests().ForceCompleteQuests({"a"});
  EXPECT_TRUE(quests().IsQuestCompleted("a"));
  EXPECT_EQ(completions, 0);
  // The flag decides whether completed quests are searched too: the reward of "a" was found
  // without it while the quest was queued, and now needs it.
  EXPECT_EQ(quests().GetQuestByRewardResourceCode("coins", false), nullptr);
  EXPECT_EQ(quests().GetQuestByRewardResourceCode("coins", true), a);
  quests().Clear();
  EXPECT_EQ(quests().GetCompletedQuestCount() + quests().GetQueuedQuestListCount(), 0);
  OldCore::Events::QuestEvents::QuestCompleted.Remove(this);
}

// ---- the back-end loader

class QuestLoaderTest : public QuestSystemTest {
 protected:
  // The recorder takes the place of the server and keeps each request with its callbacks, so a
  // test decides which of them to call and when.
  void SetUp() override {
    QuestTest::SetUp();
    recorder.auth.authPlayerId = "p1";
    ZQCore::Umbrella::InitialiseServerUmbrella(&recorder, nullptr, nullptr);
  }
  // The game's registration of the quest document, with the quest order when asked.
  static void Register(bool withOrder) {
    // Links an "object_type" in a reply to the record class built from it. Without the order type,
    // the helper object in the reply has no class to become.
    ZQServer::Server::ServerObjectFactory::RegisterType<SwervixServerObject::Quest>("quest");
    if (withOrder) ZQServer::Server::ServerObjectFactory::RegisterType<SwervixServerObject::QuestOrder>("quest_order");
  }
  // The reply is made to tell several things apart. The order of the hits differs from the quest
  // order, which also names a quest that isn't there. The third quest has an empty unique id, and
  // the object ids differ from the unique ids.
  std::shared_ptr<ZQServer::Server::ResponseObjectHandler> Reply() {
    return std::make_shared<ZQServer::Server::ResponseObjectHandler>(ServerTest::Data(R"({"hits": {
        "q1": {"object_type": "quest", "object_id": "q1", "unique_id": "u1", "description": "Collect",
          "sub_quests": [{"generated_id": "g1", "description": "step", "value_objectives": [
            {"generated_id": "o1", "objective": "CollectCoins", "comparator": ">=", "value": 30, "accumulates": true}]}],
          "rewards": [{"value": 50, "resource_code": "coins", "resource_object_type": "currency", "bonus": 9}]},
        "q2": {"object_type": "quest", "object_id": "q2", "unique_id": "u2", "description": "Second"},
        "q3": {"object_type": "quest", "object_id": "q3", "unique_id": "", "description": "No id"}},
        "order": ["q1", "q2", "q3"],
        "helper_objects": {"qo": {"object_type": "quest_order", "object_id": "qo",
          "ordered_quest_ids": ["q2", "q3", "missing", "q1"]}}})"),
                                                                   cache);
  }

  ServerTest::RecordingServer recorder;
  std::shared_ptr<ZQServer::Server::ServerCache> cache = std::make_shared<ZQServer::Server::ServerCache>(nullptr);
};

TEST_F(QuestLoaderTest, InitializeAsksForTheQuestsWithTheirOrder) {
  QuestSystemNimba::Initialize();
  ASSERT_EQ(recorder.queued.size(), 1u);
  const auto& queued = recorder.queued[0];
  EXPECT_EQ(queued.request.method, "GET");
  EXPECT_EQ(queued.request.endpoint, "quests");
  EXPECT_TRUE(queued.request.cacheToDisk);
  // Asserted before it is dereferenced on the next line, since the search is optional.
  ASSERT_TRUE(queued.request.hitCacheSearch);
  EXPECT_EQ(queued.request.hitCacheSearch->type, ZQServer::Server::RecordClass::Of<SwervixServerObject::Quest>());
  ASSERT_EQ(queued.request.helperCacheSearch.size(), 1u);
  EXPECT_EQ(queued.request.helperCacheSearch[0].type,
            ZQServer::Server::RecordClass::Of<SwervixServerObject::QuestOrder>());
  // Calls the error and the finished callback in turn; neither may activate the engine.
  queued.error(ZQCore::Json::Table());
  queued.finished(nullptr);
  EXPECT_FALSE(QuestSystem::Instance().Active()) << "only the cached answer activates";
}

TEST_F(QuestLoaderTest, TheCachedAnswerParsesTheQuestsInOrderAndActivates) {
  Register(true);
  QuestSystemNimba::Initialize();
  recorder.queued[0].cache(Reply());
  EXPECT_TRUE(quests().Active());
  ASSERT_EQ(quests().GetQueuedQuestListCount(), 2) << "missing and id-less quests are skipped";
  // The quest order is q2, q3, missing, q1. Dropping the two that can't be used leaves q2 and then
  // q1. The ids are "u2" and "u1", so they come from the unique id and not from the object id.
  EXPECT_EQ(quests().GetQueuedQuest(0)->Id(), "u2");
  const auto quest = quests().GetQueuedQuest(1);
  EXPECT_EQ(quest->Id(), "u1");
  EXPECT_EQ(quest->Name(), "Collect");
  ASSERT_EQ(quest->SubQuests().size(), 1u);
  const SubQuest& sub = *quest->SubQuests()[0];
  EXPECT_EQ(sub.Id(), "g1");
  EXPECT_EQ(sub.Description(), "step");
  // A value objective in the record becomes an ObjectiveTargetValue, with its event, comparator,
  // target and accumulation carried over one by one.
  const auto* objective = sub.GetFirstObjectiveOfType<ObjectiveTargetValue>();
  ASSERT_NE(objective, nullptr);
  EXPECT_EQ(objective->Id(), "o1");
  EXPECT_EQ(objective->m_eventType, "CollectCoins");
  EXPECT_EQ(objective->m_comparator, ">=");
  EXPECT_EQ(objective->m_targetValue, 30);
  EXPECT_TRUE(objective->m_accumulates);
  ASSERT_EQ(quest->Rewards().size(), 1u);
  EXPECT_EQ(quest->Rewards()[0].m_ammount, 50);
  EXPECT_EQ(quest->Rewards()[0].m_resourceCode, "coins");
  EXPECT_EQ(quest->Rewards()[0].m_resourceObjectType, "currency");
  EXPECT_EQ(QuestSystemNimba::ParseQuest(nullptr), nullptr);
}

TEST_F(QuestLoaderTest, WithTheGamesRegistrationsNothingParsesAndTheEngineStillActivates) {
  Register(false);
  QuestSystemNimba::Initialize();
  recorder.queued[0].cache(Reply());
  EXPECT_TRUE(QuestSystem::Instance().Active());
  // The hits still hold usable quests, but they are reached through the quest order. With no order
  // there are none to add, and activation must not depend on that.
  EXPECT_EQ(QuestSystem::Instance().GetQueuedQuestListCount(), 0);
}

// Over the real queue: the first start fetches and fills the cache, the next one parses it.
class QuestRecordsDelegate : public ServerTest::GameDelegate {
 public:
  // Registers both types, unlike the game's own registration tested above, so that the cached
  // reply can be parsed in full.
  void RegisterServerObjects() override {
    ZQServer::Server::ServerObjectFactory::RegisterType<SwervixServerObject::Quest>("quest");
    ZQServer::Server::ServerObjectFactory::RegisterType<SwervixServerObject::QuestOrder>("quest_order");
  }
};

class QuestsOnQueue : public ServerTest::QueueFixture {};

TEST_F(QuestsOnQueue, TheFirstFetchParsesNothingAndTheNextStartDoes) {
  QuestRecordsDelegate game;
  StorePlayer();
  server = std::make_unique<Server>();
  server->Initialise(&game);
  ZQCore::Umbrella::InitialiseServerUmbrella(server.get(), nullptr, nullptr);
  // The answer is scripted before the loader runs, so the request finds it waiting.
  http->Script("*quests*", Ok(R"({"hits": {"q1": {"object_type": "quest", "object_id": "q1", "unique_id": "u1",
      "description": "Collect"}}, "order": ["q1"], "helper_objects": {"qo": {"object_type": "quest_order",
      "object_id": "qo", "ordered_quest_ids": ["q1"]}}})"));

  QuestSystemNimba::Initialize();
  ASSERT_TRUE(RunUntil([&] { return Sent("*quests*") == 1; }));
  // Waits for the request to be sent, then for the queue to be idle, and then half a second more,
  // so that a late activation would still be caught by the checks below.
  ASSERT_TRUE(RunUntil([] { return !ZQCore::Umbrella::Server().HasRequestsInProgress(); }));
  RunFor(0.5);
  EXPECT_FALSE(QuestSystem::Instance().Active());
  EXPECT_EQ(QuestSystem::Instance().GetQueuedQuestListCount(), 0);

  // No frame runs between this call and the checks: the reply is already in the cache, and its
  // callback parses the quests and activates the engine before Initialize returns.
  QuestSystemNimba::Initialize();
  EXPECT_TRUE(QuestSystem::Instance().Active());
  ASSERT_EQ(QuestSystem::Instance().GetQueuedQuestListCount(), 1);
  EXPECT_EQ(QuestSystem::Instance().GetQueuedQuest(0)->Name(), "Collect");
}

}  // namespace
