// The analytics manager: the install event, the session ids, the sinks and their failures, the open
// events by class and by key, pause, resume and quit; the reward-offer trigger and the debug sink.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "analytics/AdSchemas.h"
#include "analytics/AnalyticsFixture.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/DebugProvider.h"
#include "analytics/FirehoseProvider.h"
#include "analytics/GameLoadedSchema.h"
#include "analytics/GameSchemas.h"
#include "analytics/RewardAdOfferedTrigger.h"
#include "analytics/SessionSchemas.h"
#include "core/savedata/Buckets.h"
#include "engine/GameObject.h"
#include "engine/Identifiers.h"

namespace {

using namespace ZQAnalytics::Analytics;
using AnalyticsTest::RecordingProvider;
using ZQCore::Json::Value;
using ZQCore::SaveData::BucketAnalytics;

// Two open classes with keys of their own.
class PopupSchema : public OpenSchema {
 public:
  // The event name is what the sinks record, and the key below is what OpenSchema::JointKey looks
  // the join id up by. Both are "popup" here, so a test can use one word for either.
  PopupSchema() { m_eventName = "popup"; }
  std::optional<std::string> GetUniqueKeyForJoin() const override { return "popup"; }
};
// A second class, so that the tests can tell a lookup that matches the class from one that matches
// just the key.
class LevelSchema : public OpenSchema {
 public:
  LevelSchema() { m_eventName = "level"; }
  std::optional<std::string> GetUniqueKeyForJoin() const override { return "level"; }
};

// Makes a new object at each call. The tests compare pointers, so a result equal to an earlier
// event shows that the factory's product was not used.
AnalyticsManager::OpenFactory MakePopup() {
  return [] { return std::make_shared<PopupSchema>(); };
}

// Managers are locals of the test bodies, so they are gone before this fixture and its journal
// are. That order matters because the sinks they hold write into the journal through a pointer.
class AnalyticsManagerTest : public AnalyticsTest::Fixture {
 protected:
  // A manager with a recording sink in front, as the app's creator makes it, then initialised.
  std::shared_ptr<RecordingProvider> Start(AnalyticsManager& analytics) {
    // The sink has to be registered before Initialize, because the install event is logged inside
    // that call; a sink added afterwards would miss it.
    auto sink = std::make_shared<RecordingProvider>(&journal);
    analytics.RegisterProvider(sink);
    analytics.Initialize(std::nullopt, nullptr);
    return sink;
  }

  // Shared by the recording sinks of one test, which append "name:event" or "name:flush". One list
  // for several sinks shows the order between them, which separate lists could not.
  std::vector<std::string> journal;
};

TEST_F(AnalyticsManagerTest, TheInstallEventIsLoggedOnceAnInstallEvenWithoutSinks) {
  {
    // The inner scope ends the first manager before the process restart below, as a real exit
    // would.
    AnalyticsManager analytics;
    auto sink = Start(analytics);
    EXPECT_EQ(sink->Names(), std::vector<std::string>{"player_install"});
    // The flag is in the saved data, which is how the second run knows that the event has gone out
    // already.
    EXPECT_TRUE(saveData().GetBool(BucketAnalytics::SENT_PLAYER_INSTALL_EVENT, false));
  }
  // Drops what lives in memory but keeps the saved data. DeleteAll further down is what makes a
  // new install.
  RestartProcess();
  {
    AnalyticsManager analytics;
    EXPECT_EQ(Start(analytics)->Names(), std::vector<std::string>{}) << "the next run logs none";
  }

  // A new install whose settings keep the collector off: no sink is made, yet the flag is set.
  saveData().DeleteAll();
  // With the collector off, Initialize builds no sink of its own. The flag is set all the same, so
  // a sink that appears in a later run gets no install event.
  SettingsWithFirehose(false);
  AnalyticsManager analytics;
  analytics.Initialize(std::nullopt, nullptr);
  EXPECT_TRUE(analytics.Providers().empty());
  EXPECT_TRUE(saveData().GetBool(BucketAnalytics::SENT_PLAYER_INSTALL_EVENT, false));
}

TEST_F(AnalyticsManagerTest, TheSinksAreTheCollectorThenTheDebugSinkChosenOnceAtStart) {
  auto document = SettingsWithFirehose(true);
  AnalyticsManager analytics;
  analytics.Initialize(std::nullopt, nullptr);
  ASSERT_EQ(analytics.Providers().size(), 2u);
  // The cast gives null for another type, so the assertion after it checks the order of the two
  // sinks as well as guarding the dereferences below.
  auto firehose = std::dynamic_pointer_cast<FirehoseProvider>(analytics.Providers()[0]);
  auto debug = std::dynamic_pointer_cast<DebugProvider>(analytics.Providers()[1]);
  ASSERT_TRUE(firehose && debug);

  // Providers are picked from the settings during Initialize. Turning the collector off later
  // neither removes it nor stops events from reaching it.
  SettingsWithFirehose(false);  // a later settings document
  analytics.AddInstantEvent(std::make_shared<SurveyShowedSchema>());
  EXPECT_EQ(analytics.Providers().size(), 2u);
  EXPECT_EQ(firehose->LocalStorage().Count(), 2) << "the install event and this one, parked without network time";
  EXPECT_EQ(debug->EventList().size(), 2u);

  // The manager passes the suspend on to its sinks; the collector's own flag shows that it
  // arrived.
  analytics.AppSuspendHasBegun(true);
  EXPECT_TRUE(firehose->SuspendHasBegun());
}

TEST_F(AnalyticsManagerTest, EachSinkGetsEachEventInOrderWithItsOwnCopyAndAFailingOneIsSkipped) {
  // Marks the install event as sent, so that Initialize logs nothing and the journal holds just
  // the events of this test.
  saveData().SetBool(BucketAnalytics::SENT_PLAYER_INSTALL_EVENT, true);
  AnalyticsManager analytics;
  auto failing = std::make_shared<RecordingProvider>(&journal, "failing");
  auto first = std::make_shared<RecordingProvider>(&journal, "first");
  auto second = std::make_shared<RecordingProvider>(&journal, "second");
  // The throwing sink is registered first, ahead of the two good ones. If its exception ended the
  // loop over the sinks, neither of the others would record anything.
  failing->throwing = true;
  for (const auto& sink : {failing, first, second}) analytics.RegisterProvider(sink);
  analytics.Initialize(std::nullopt, nullptr);

  analytics.AddInstantEvent(std::make_shared<GameLoadedSchema>(1, true));
  world().AdvanceDeviceTime(1.0);
  analytics.AddInstantEvent(std::make_shared<SurveyShowedSchema>());
  // A null event is dropped before it reaches a sink: the journal has two lines for each of the
  // two real events and no more.
  analytics.AddInstantEvent(nullptr);
  EXPECT_EQ(journal, (std::vector<std::string>{"first:game_loaded", "second:game_loaded", "first:survey_shown",
                                               "second:survey_shown"}));
  // The exception ends as a warning that names the call and carries the exception's text, so the
  // caller of AddInstantEvent doesn't see it.
  world().ExpectLog(Engine::Log::Level::Warning, "failed in LogEvent: refused");

  // Writes into the table kept by one sink. Were the table shared, the change would show up in the
  // other sink too.
  first->tables[0].Set("app_action_value", Value(99));
  EXPECT_FALSE(second->tables[0].Contains("app_action_value")) << "own copies";
  // The stamp is device time in milliseconds. The second event was made after the 1 s advance, so
  // it reads 1709294401000, where 1709294400000 was the time before.
  EXPECT_EQ(AnalyticsTest::At(second->tables[1], "event_info_submitted"), Value(int64_t{1709294401000}));
}

TEST_F(AnalyticsManagerTest, GameSessionIdsComeFromTheVendorAndTheTimeAndLastTwoMinutesOfPause) {
  // The vendor id, the device time and the engine's session id are pinned before Initialize,
  // because the session id is made there. With fixed inputs it can be compared with a constant.
  saveData().SetString(ZQCore::SaveData::BucketDevice::VENDOR_ID, "abc");
  world().SetDeviceTime(1700000000000);
  Engine::AnalyticsSessionInfo::SetSessionId(1234567890123);
  AnalyticsManager analytics;
  analytics.Initialize(std::nullopt, nullptr);
  EXPECT_EQ(AnalyticsManager::GetGameSessionID(), "6782F66CFABF7DC4B0CB01AC07E4685D");
  EXPECT_EQ(AnalyticsManager::GetEngineSessionID(), "1234567890123");
  // The app_session_id column holds the engine's id as a string, not the game session id checked
  // two lines above.
  EXPECT_EQ(AnalyticsTest::At(SurveyShowedSchema().GetDataHastable(), "app_session_id"), Value("1234567890123"));

  const auto session = AnalyticsManager::GetGameSessionID();
  // Five seconds into the session. The gaps below are measured from a pause to the resume that
  // follows it, not from the start of the session.
  const int64_t t = 1700000000000 + 5000;
  world().SetDeviceTime(t);
  analytics.DoOnApplicationPause(true);
  world().SetDeviceTime(t + 120000);
  analytics.DoOnApplicationPause(false);
  EXPECT_EQ(AnalyticsManager::GetGameSessionID(), session) << "a gap of 120000 ms continues the session";

  // A second pause, 10 s after the resume. The gap of 120001 ms counts from here, one millisecond
  // past the longest gap that still continues a session.
  world().SetDeviceTime(t + 130000);
  analytics.DoOnApplicationPause(true);
  world().SetDeviceTime(t + 130000 + 120001);
  analytics.DoOnApplicationPause(false);
  const auto renewed = AnalyticsManager::GetGameSessionID();
  EXPECT_NE(renewed, session) << "120001 ms makes a new one";

  // The stamps live in memory: a new process a moment later starts a new session.
  RestartProcess();
  // Just one second after the last resume. Had the stamps been saved, this would be well inside
  // the two minutes and the id would stay.
  world().SetDeviceTime(t + 130000 + 120001 + 1000);
  AnalyticsManager again;
  again.Initialize(std::nullopt, nullptr);
  EXPECT_NE(AnalyticsManager::GetGameSessionID(), renewed);
  EXPECT_EQ(AnalyticsManager::PreviousSessionStartTime(), AnalyticsManager::PreviousSessionEndTime());
}

TEST_F(AnalyticsManagerTest, OpenEventsByClassKeepTheFirstAndRenewTheJoinId) {
  AnalyticsManager analytics;
  auto sink = Start(analytics);
  auto first = std::make_shared<PopupSchema>();
  analytics.AddOpenEvent(first);
  // The join id belongs to the key and not to the event object, so it is copied here before the
  // second add replaces it.
  const auto firstId = OpenSchema::JointKey("popup");
  analytics.AddOpenEvent(std::make_shared<PopupSchema>());
  // The second popup is discarded while one of its class is open, though adding it still renewed
  // the id for the key.
  EXPECT_EQ(analytics.GetOpenEvent<PopupSchema>(), first);
  EXPECT_NE(OpenSchema::JointKey("popup"), firstId) << "the join id is renewed";
  // With an event of the class open, the join returns that one and the factory's product isn't
  // used.
  EXPECT_EQ(analytics.GetOpenOrJoinEvent(typeid(PopupSchema), MakePopup()), first);

  // Read instead of assumed, since the join ids are reached through a static function and not
  // through this manager.
  const auto idBeforeJoin = OpenSchema::JointKey("level");
  auto joined = analytics.GetOpenOrJoinEvent(typeid(LevelSchema), [] { return std::make_shared<LevelSchema>(); });
  EXPECT_EQ(OpenSchema::JointKey("level"), idBeforeJoin) << "a join makes no join id";
  // The joined event stays open under its class, so the second call finds it and needs no factory.
  EXPECT_EQ(analytics.GetOpenOrJoinEvent(typeid(LevelSchema), nullptr), joined);

  analytics.CloseOpenEvent(typeid(PopupSchema));
  EXPECT_EQ(sink->Names().back(), "popup");
  // The logged table carries the id current for the key. That is the one renewed by the second
  // add, although the event being closed is the first one added.
  EXPECT_EQ(AnalyticsTest::At(sink->tables.back(), "event_join_id"), Value(*OpenSchema::JointKey("popup")));
  EXPECT_EQ(analytics.GetOpenEvent<PopupSchema>(), nullptr);
  analytics.CloseOpenEvent(typeid(PopupSchema));
  // The two tables are the install event from Start and the popup closed once.
  EXPECT_EQ(sink->tables.size(), 2u) << "closing what is not open logs nothing";
}

TEST_F(AnalyticsManagerTest, KeysCountUpAcrossFlushesAndCloseOnlyTheirOwnClass) {
  AnalyticsManager analytics;
  auto sink = Start(analytics);
  // One counter serves both classes: the popup takes 0, the level takes 1, and the null event
  // below takes none, which leaves 2 for the next add.
  EXPECT_EQ(analytics.AddOpenEventWithKey(std::make_shared<PopupSchema>()), 0);
  EXPECT_EQ(analytics.AddOpenEventWithKey(std::make_shared<LevelSchema>()), 1);
  EXPECT_EQ(analytics.AddOpenEventWithKey(nullptr), -1) << "a null event is ignored";
  analytics.FlushSession();
  EXPECT_EQ(analytics.AddOpenEventWithKey(std::make_shared<PopupSchema>()), 2) << "a flush does not restart keys";

  auto held = analytics.GetOpenOrJoinEventWithKey(typeid(PopupSchema), 2, MakePopup());
  // Closing needs class and key to match. Key 2 holds a popup, so asking for a level under it
  // leaves the popup open.
  analytics.CloseOpenEventWithKey(typeid(LevelSchema), 2);
  EXPECT_EQ(analytics.GetOpenEventWithKey<PopupSchema>(2), held) << "closing with another class does nothing";
  EXPECT_EQ(analytics.GetOpenEventWithKey<LevelSchema>(2), nullptr);
  analytics.CloseOpenEventWithKey(typeid(PopupSchema), 2);
  // The held pointer keeps the closed event alive, so the new one can't be given its address and
  // the comparison is sound.
  EXPECT_NE(analytics.GetOpenOrJoinEventWithKey(typeid(PopupSchema), 2, MakePopup()), held) << "closed: joined anew";

  // A join under the next key takes it.
  analytics.GetOpenOrJoinEventWithKey(typeid(PopupSchema), 3, MakePopup());
  // After keys 0, 1 and 2 the counter stands at 3, which the joined popup occupies. The add is
  // refused although the class differs, and since the counter stays at 3 the next add fails too.
  EXPECT_EQ(analytics.AddOpenEventWithKey(std::make_shared<LevelSchema>()), -1);
  EXPECT_EQ(analytics.AddOpenEventWithKey(std::make_shared<LevelSchema>()), -1) << "the index does not move";
}

TEST_F(AnalyticsManagerTest, DebugFormsActOnlyInTheSettingsDebugMode) {
  AnalyticsManager analytics;
  Start(analytics);
  // Outside debug mode the event is dropped, and the form with a key answers -1, as it does for an
  // event that could not be added.
  analytics.AddOpenDebugEvent(std::make_shared<PopupSchema>());
  EXPECT_EQ(analytics.AddOpenDebugEventWithKey(std::make_shared<PopupSchema>()), -1);
  EXPECT_EQ(analytics.GetOpenEvent<PopupSchema>(), nullptr);
  // The second argument turns debug mode on. It is read at each call, so the same manager obeys it
  // at once, unlike the choice of sinks made at Initialize.
  SettingsWithFirehose(false, true);
  analytics.AddOpenDebugEvent(std::make_shared<PopupSchema>());
  EXPECT_NE(analytics.GetOpenEvent<PopupSchema>(), nullptr);
  // The key is 0 because the attempt refused above did not use one up.
  EXPECT_EQ(analytics.AddOpenDebugEventWithKey(std::make_shared<PopupSchema>()), 0);
}

TEST_F(AnalyticsManagerTest, PauseResumeAndQuitLogAndFlushInOrder) {
  AnalyticsManager analytics;
  auto sink = Start(analytics);
  // Clears the install event's line from the journal. The sink's own tables keep that event, so
  // the session event logged next is at index 1.
  journal.clear();
  // Added in the reverse of the order expected at the flush, which shows that events held by class
  // go before those held by key, whatever came first.
  analytics.AddOpenEventWithKey(std::make_shared<LevelSchema>());
  analytics.AddOpenEvent(std::make_shared<PopupSchema>());
  analytics.DoOnApplicationPause(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"sink:app_session", "sink:popup", "sink:level", "sink:flush"}));
  EXPECT_EQ(AnalyticsTest::At(sink->tables[1], "app_action_context"), Value("ENDED"));

  journal.clear();
  // 200 s is longer than the 120 s a session survives, so this resume has to make a new id. The
  // STARTED event must already carry it, which means the renewal comes before the logging.
  world().AdvanceDeviceTime(200.0);
  const auto before = AnalyticsManager::GetGameSessionID();
  analytics.DoOnApplicationPause(false);
  EXPECT_EQ(journal, std::vector<std::string>{"sink:app_session"});
  EXPECT_EQ(AnalyticsTest::At(sink->tables.back(), "app_action_context"), Value("STARTED"));
  EXPECT_NE(AnalyticsTest::At(sink->tables.back(), "game_session_id"), Value(*before)) << "the id was checked first";

  journal.clear();
  // The classes are swapped compared with the pause above, so the order can't come from the class
  // itself. Quitting logs no app_session event, just the open events and the flush.
  analytics.AddOpenEventWithKey(std::make_shared<PopupSchema>());
  analytics.AddOpenEvent(std::make_shared<LevelSchema>());
  analytics.DoOnApplicationQuit();
  EXPECT_EQ(journal, (std::vector<std::string>{"sink:level", "sink:popup", "sink:flush"}))
      << "by class, then by key, then one flush";
}

TEST_F(AnalyticsManagerTest, TheTriggerCountsOffersInOneEventLoggedAtTheFlush) {
  AnalyticsManager analytics;
  auto sink = Start(analytics);
  // The trigger holds no pointer to a manager and reaches it through the umbrella, so this has to
  // be set before the screen becomes active.
  ZQCore::Umbrella::InitialiseAnalyticsUmbrella(&analytics);
  Engine::GameObject* screen = Engine::GameObject::Create("Screen");
  // Kept inactive while the component is added and its two flags are set. On an active object the
  // enable step would run before the flags are true, and the first offer would be missed.
  screen->SetActive(false);
  auto* trigger = screen->AddComponent<RewardAdOfferedTrigger>();
  trigger->m_triggerOnStart = true;
  trigger->m_triggerOnEnable = true;
  screen->SetActive(true);  // enabled: 1
  world().Step();           // started: 2
  screen->SetActive(false);
  screen->SetActive(true);  // enabled: 3
  analytics.FlushSession();
  ASSERT_EQ(sink->Names(), (std::vector<std::string>{"player_install", "ad_reward_offered"}));
  // Two enables and one start make 3 offers, gathered in one open event whose value is the count.
  // Nothing is logged until the flush closes it.
  EXPECT_EQ(AnalyticsTest::At(sink->tables[1], "app_ad_value"), Value(3));
  // The column is absent from the table, not present with a null.
  EXPECT_FALSE(sink->tables[1].Contains("event_join_id"));
}

TEST_F(AnalyticsManagerTest, TheDebugSinkKeepsTheLatestTablesAndTellsItsListeners) {
  DebugProvider debug;
  std::vector<int> heard;
  const int key = 0;
  // The event belongs to the class and not to this one sink, hence the key that identifies the
  // listener. A table without an integer value would be heard as -1.
  DebugProvider::DebugAnalyticSent.Add(&key, [&heard](const ZQCore::Json::Table& table) {
    heard.push_back(AnalyticsTest::At(table, "app_action_value").AsInt().value_or(-1));
  });
  // More events than the list can hold. Values 44 to 299 remain, which is 256 entries: the oldest
  // are dropped from the front.
  for (int i = 0; i < 300; ++i) {
    ProgressionSchema event("item");
    event.SetValue(i);
    debug.LogEvent(event);
  }
  ASSERT_EQ(debug.EventList().size(), DebugProvider::MAX_EVENTS);
  EXPECT_EQ(AnalyticsTest::At(debug.EventList().front(), "app_action_value"), Value(44));
  EXPECT_EQ(AnalyticsTest::At(debug.EventList().back(), "app_action_value"), Value(299));
  // Listeners hear an event when it is logged, so they also got the 44 that have since left the
  // list.
  EXPECT_EQ(heard.size(), 300u);
}

}  // namespace
