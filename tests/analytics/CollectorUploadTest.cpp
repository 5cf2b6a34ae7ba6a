// The collector upload over the back-end queue and the scripted HTTP client: batches by count and on
// the session's flush, suspension, the network-time stamp of parked events, the player id, failed
// uploads, the local storage (across restarts, without an address, full, and outside the live
// environment) and which address is used.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsFixture.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseManager.h"
#include "analytics/FirehoseProvider.h"
#include "analytics/SessionSchemas.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/CoreAccess.h"
#include "core/utils/JsonSerializer.h"
#include "core/utils/NTPServerTimeManager.h"
#include "core/utils/TimeUtils.h"
#include "core/utils/VendorID.h"
#include "engine/Application.h"
#include "engine/CrashReporter.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "server/AuthDetails.h"
#include "server/Server.h"

namespace {

using namespace ZQAnalytics::Analytics;
using AnalyticsTest::At;
using Engine::Http::FakeReply;
using Engine::Http::Method;
using ZQCore::Json::Table;
using ZQCore::Json::Value;
using ZQServer::Server::QueueStatus;
using ZQServer::Server::Server;
using Storage = ZQCore::SaveData::BucketAnalyticsProviderLocalStorage;

constexpr const char* kCollector = "https://collector.swervix.test/events";
constexpr const char* kPlayer = "player-7";

// Gives the server empty answers and registers no objects with it.
class NoRecords : public ZQCore::Services::IServer::IDelegate {
 public:
  bool OverwriteGameIdOnUpdate() override { return false; }
  void RegisterServerObjects() override {}
  std::string GetForceUpgradePopUp() override { return {}; }
  std::string GetForceABSystemTemplate() override { return {}; }
};

// The JSON objects of a body written back to back.
std::vector<Table> Objects(const std::string& body) {
  std::vector<Table> objects;
  size_t start = 0;
  while (start < body.size()) {
    // Cuts at the join "}{". In {"a":1}{"b":2} it is found at 6, so end is 7 and the second object
    // starts there. An event whose own text held "}{" would be cut in two, so test events must not
    // contain it.
    const size_t join = body.find("}{", start);
    const size_t end = join == std::string::npos ? body.size() : join + 1;
    bool success = false;
    Value value = ZQCore::Utils::JsonSerializer::JsonDecode(body.substr(start, end - start), success);
    // A piece that does not decode fails the test without stopping it and is left out of the
    // result, so a size check after it fails as well.
    EXPECT_TRUE(success && value.IsTable()) << body.substr(start, end - start);
    if (const Table* table = value.AsTable()) objects.push_back(*table);
    start = end;
  }
  return objects;
}

std::vector<std::string> Names(const std::vector<Table>& tables) {
  std::vector<std::string> names;
  for (const Table& table : tables) names.push_back(ZQCore::Json::TextOf(table.Find("event_info_type")));
  return names;
}

// Runs a real Server and one FirehoseProvider over the scripted HTTP client. Tests log events
// through the sink, then call Posts to drive the queue and read what reached the collector.
class CollectorTest : public AnalyticsTest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    StartCollector();
  }
  // A process with the live environment and a player.
  void StartServer() override {
    // Runs again after RestartCollector has dropped the server, so it has to work both for a new
    // install and over saved auth data.
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ZQServer::Server::AuthDetails auth;
    auth.LoadFromPlayerPreferences();
    // A restart finds the install id saved by the earlier run and keeps it. Only a process without
    // one makes a new install.
    if (auth.authInstallId.empty()) auth.NewInstall();
    // Saves the player id that the tests expect as game_player_id in the uploaded events.
    auth.SaveAuth(kPlayer, "creation-key");
    realServer = std::make_unique<Server>();
    realServer->Initialise(&records);
    // The facade gets a raw pointer, while realServer keeps ownership. Code that reaches the
    // server through the facade must not run after realServer is reset.
    ZQCore::Umbrella::InitialiseServerUmbrella(realServer.get(), &clientAB, &player);
  }
  // Sink and server are released while the base's world still stands. Left to the destructor, they
  // would go only after Fixture::TearDown.
  void TearDown() override {
    firehose.reset();
    realServer.reset();
    Fixture::TearDown();
  }

  // The collector address and a sink made now.
  void StartCollector(bool withAddress = true) {
    if (withAddress) {
      // A failed ASSERT leaves this helper, not the calling test, so the test would go on without
      // a new sink.
      ASSERT_TRUE(FirehoseProvider::SetCollectorAddress(kCollector));
    }
    // Scripted even when no address is set, so a post that should not happen is answered and shows
    // up in Posts. The trailing * also matches an address with something added to it.
    world().http().Script({Method::Post, std::string(kCollector) + "*"}, FakeReply::Status(200));
    // The batch size of 5 is a default: a settings document that is already there is kept as it
    // is.
    if (!settings.document) Collect(5);
    firehose = std::make_unique<FirehoseProvider>();
  }
  // Stands for the app being closed and started again. Sink and server end before the process
  // does, and events in the local storage carry over to the new sink.
  void RestartCollector(bool withAddress = true) {
    firehose.reset();
    realServer.reset();
    RestartProcess();
    StartCollector(withAddress);
  }

  // A number sets the batch size. Without one the whole firehose record is removed, but the
  // document stays, which is a different case from a count of 0.
  void Collect(std::optional<int> countToSend) {
    auto document = SettingsWithFirehose(true);
    if (countToSend) {
      document->firehoseSettings->countToSend = *countToSend;
    } else {
      document->firehoseSettings = nullptr;
    }
  }
  // Takes milliseconds since the epoch and ties them to the present device time. At device time
  // 61000, a value of 70000 puts the network 9000 ms ahead.
  static void KnowNetworkTime(int64_t mills) {
    ZQCore::Utils::NTPServerTimeManager::SetTime(ZQCore::Utils::TimeUtils::GetDateTimeFromEpochTime(mills));
  }
  void Log(int count = 1) {
    for (int i = 0; i < count; ++i) {
      SurveyShowedSchema event;
      firehose->LogEvent(event);
    }
  }
  // Queue passes until nothing is outstanding; the bodies posted to the collector so far.
  std::vector<std::string> Posts() {
    // A fixed 20 passes, with two frames after each so that a request can be answered before the
    // next pass. The queue itself is not asked whether it is empty, so raise the number for a test
    // that needs more.
    for (int i = 0; i < 20; ++i) {
      realServer->CheckQueue();
      world().Frames(2);
    }
    std::vector<std::string> bodies;
    // The list grows over one process, so a second call returns the earlier bodies too. Tests
    // therefore compare totals and read the newest body by index.
    for (const auto& sent : world().http().SentMatching({Method::Post, std::string(kCollector) + "*"})) {
      bodies.push_back(sent.request.body);
    }
    return bodies;
  }

  NoRecords records;
  std::unique_ptr<Server> realServer;
  std::unique_ptr<FirehoseProvider> firehose;
};

TEST_F(CollectorTest, AFullBatchIsOneUnsignedPostOfObjectsBackToBack) {
  // Without network time the events would go to the local storage instead of the cache, and the
  // batch would never fill.
  KnowNetworkTime(1709294400000);
  Log(4);
  EXPECT_EQ(firehose->EventCache().size(), 4u);
  EXPECT_TRUE(realServer->GetRequestQueue().empty());

  // The fifth event reaches the default batch size of 5, which empties the cache and queues one
  // request at once.
  Log();
  EXPECT_TRUE(firehose->EventCache().empty());
  ASSERT_EQ(realServer->GetRequestQueue().size(), 1u);
  const ZQServer::Server::QueueItem& item = *realServer->GetRequestQueue().begin()->second;
  EXPECT_EQ(item.request.method, "POST");
  EXPECT_EQ(item.request.urlOverride, kCollector);
  EXPECT_TRUE(item.request.retryRequestFromDisk && item.request.ignoreFrozenRequestsFlag &&
              item.request.saveRequestOnExit && item.request.forceDoRequest);
  EXPECT_EQ(item.cacheTimeout, 0);
  EXPECT_EQ(item.responseTimeout, -1);
  ASSERT_EQ(item.callbacks.size(), 1u);
  EXPECT_EQ(item.callbacks[0].group, "");
  // Copied before Posts runs the queue, because item refers into the queue and may not outlive its
  // request.
  const std::string body = item.request.requestData.argsString;

  const std::vector<std::string> posts = Posts();
  ASSERT_EQ(posts.size(), 1u);
  const auto sent = world().http().SentMatching({Method::Post, std::string(kCollector) + "*"});
  // The script pattern would also match a longer address, so this exact comparison is what catches
  // an added query.
  EXPECT_EQ(sent[0].request.url, kCollector) << "no identity or signature is added";
  EXPECT_EQ(posts[0].front(), '{');
  EXPECT_EQ(posts[0].back(), '}');
  const std::vector<Table> objects = Objects(posts[0]);
  ASSERT_EQ(objects.size(), 5u);
  for (const Table& object : objects) EXPECT_EQ(At(object, "game_player_id"), Value(kPlayer));
  EXPECT_EQ(posts[0], body);
}

TEST_F(CollectorTest, BatchSizesAndSuspension) {
  struct Case {
    std::optional<int> countToSend;  // none: no record
    int events;
    // Counts of 0 and no record both act like 1: two events make two posts. With a count of 3, two
    // events stay cached and nothing is posted, since no flush follows.
    size_t posts;
  } cases[] = {{1, 3, 3}, {0, 2, 2}, {std::nullopt, 2, 2}, {3, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.countToSend ? std::to_string(*c.countToSend) : "no record");
    RestartCollector();
    // Set after the sink was made, so the case also shows that the count is read when events
    // arrive and not when the sink is built.
    Collect(c.countToSend);
    KnowNetworkTime(1709294400000);
    for (int i = 0; i < c.events; ++i) {
      Log();
      world().Step();  // batches made in one millisecond would be one request
    }
    EXPECT_EQ(Posts().size(), c.posts);
  }

  // Suspended, nothing goes until the pause flush, which carries the session's end.
  RestartCollector();
  Collect(1);
  KnowNetworkTime(1709294400000);
  AnalyticsManager analytics;
  analytics.Initialize(std::nullopt, nullptr);
  // The manager makes its own sink, so the events below do not pass through the fixture's
  // firehose. The cast checks that its first provider is the collector's.
  auto sink = std::dynamic_pointer_cast<FirehoseProvider>(analytics.Providers().at(0));
  ASSERT_TRUE(sink);
  // Sends the install event before the suspension, so that the pause flush is posts[1] below.
  EXPECT_EQ(Posts().size(), 1u) << "the install event";
  analytics.AppSuspendHasBegun(true);
  // With a batch size of 1 this event would go at once; the suspension is what holds it back.
  analytics.AddInstantEvent(std::make_shared<SurveyShowedSchema>());
  EXPECT_EQ(Posts().size(), 1u);
  analytics.DoOnApplicationPause(true);
  const std::vector<std::string> posts = Posts();
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(Names(Objects(posts[1])), (std::vector<std::string>{"survey_shown", "app_session"}));
}

TEST_F(CollectorTest, ParkedEventsAreStampedWithNetworkTimeAndTheCurrentPlayerWhenSent) {
  // Stored entries as an earlier version left them: a player id empty or missing, and one unreadable.
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  core.SetString(Storage::ITEM_JSON, R"({"event_info_type": "old", "event_info_created": 500, "game_player_id": ""})", "0");
  core.SetString(Storage::ITEM_JSON, "{not json", "1");
  core.SetString(Storage::ITEM_JSON, R"({"event_info_type": "older", "event_info_created_ntp": 42})", "2");
  // The count includes the unreadable entry, so the next parked event takes index 3.
  core.SetInt(Storage::ITEM_COUNT, 3);
  // The sink from SetUp was made before these entries were written. A new one starts from the
  // stored count of 3.
  firehose = std::make_unique<FirehoseProvider>();

  world().SetDeviceTime(1000);
  Log();  // parked: no network time yet
  EXPECT_EQ(firehose->LocalStorage().Count(), 4);

  world().SetDeviceTime(61000);
  KnowNetworkTime(70000);
  // Lowered to 1 so that the next event fills a batch, and that batch takes the parked events
  // along.
  Collect(1);
  Log();
  const std::vector<std::string> posts = Posts();
  ASSERT_EQ(posts.size(), 1u);
  const std::vector<Table> objects = Objects(posts[0]);
  // The new event comes first, then the stored ones by index, with the unreadable entry 1 skipped.
  // The event parked in this test is therefore objects[3].
  ASSERT_EQ(Names(objects), (std::vector<std::string>{"survey_shown", "old", "older", "survey_shown"}));
  // Parked at device time 1000, which is 60000 ms before the present 61000, so its stamp is 70000
  // - 60000 = 10000.
  EXPECT_EQ(At(objects[3], "event_info_created_ntp").AsInteger(), 10000);
  // Created at 500 and so 60500 ms old, which gives 9500.
  EXPECT_EQ(At(objects[1], "event_info_created_ntp").AsInteger(), 70000 - 60500);
  EXPECT_EQ(At(objects[2], "event_info_created_ntp").AsInteger(), 42) << "a stamp it has is kept";
  // Covers the stored entries with an empty and with a missing id: both get the current player
  // when sent.
  for (const Table& object : objects) EXPECT_EQ(At(object, "game_player_id"), Value(kPlayer));

  EXPECT_EQ(core.GetInt(Storage::ITEM_COUNT, -1), 0);
  ZQCore::Utils::NTPServerTimeManager clock;
  // Clears the time that the static SetTime set, so the state is shared and any instance can reset
  // it.
  clock.Reset();  // network time unknown again
  // A batch of 5 keeps the next two events from going by count, leaving them to the flush.
  Collect(5);
  KnowNetworkTime(70000);
  Log();  // cached
  clock.Reset();
  Log();  // parked at index 0, over the old entry
  // Taking the stored events sets the count to 0 but leaves the old texts in place, so the count
  // alone decides which entries are valid.
  EXPECT_EQ(core.GetString(Storage::ITEM_JSON, "", "1"), "{not json");
  firehose->FlushSession();
  const std::vector<std::string> later = Posts();
  // The total includes the first upload; later[1] is the body of the flush, with the cached event
  // first and the parked one after it.
  ASSERT_EQ(later.size(), 2u);
  const std::vector<Table> second = Objects(later[1]);
  ASSERT_EQ(second.size(), 2u) << "the stale entries past the count are not read";
  // The key must be present with a null value, which is why Contains is checked as well.
  EXPECT_TRUE(At(second[1], "event_info_created_ntp").IsNull()) << "no network time at sending";
  EXPECT_TRUE(second[1].Contains("event_info_created_ntp"));
}

TEST_F(CollectorTest, AFailedUploadIsReportedOnceAndNotSentAgainByTheSink) {
  ZQCore::Firebase::FirebaseManager crashReporter;
  crashReporter.InitialiseCrashReporting("p1");  // as after a passing dependency check
  // Removes the 200 reply scripted by StartCollector, so that the upload gets the 500.
  world().http().ClearScripts();
  world().http().Script({Method::Post, std::string(kCollector) + "*"}, FakeReply::Status(500));
  KnowNetworkTime(1709294400000);
  Collect(1);
  Log();
  // Still one post after all the queue passes, so the failed request was not repeated.
  EXPECT_EQ(Posts().size(), 1u);
  world().ExpectLog(Engine::Log::Level::Error, "EventErrorCallback");
  const std::string vendor = ZQCore::Utils::VendorID::get();
  // Compares the whole list, so a second report of the same failure would fail here.
  EXPECT_EQ(Engine::CrashReporter::Lines(),
            std::vector<std::string>{"EventErrorCallback statusCode: 500, vendorID: " + vendor});
  EXPECT_EQ(Engine::CrashReporter::Exceptions(), std::vector<std::string>{"EventErrorCallback"});
  // The failed event returns neither to the cache nor to the local storage: it is gone after the
  // report.
  EXPECT_TRUE(firehose->EventCache().empty());
  EXPECT_EQ(firehose->LocalStorage().Count(), 0);

  // An error table without a status code is reported with -2.
  FirehoseProvider::EventErrorCallback(Table{});
  world().ExpectLog(Engine::Log::Level::Error, "EventErrorCallback");
  EXPECT_EQ(Engine::CrashReporter::Lines().back(), "EventErrorCallback statusCode: -2, vendorID: " + vendor);
}

TEST_F(CollectorTest, EventsParkedWithoutNetworkTimeOrAddressGoOutOnceInALaterRun) {
  Log(3);
  EXPECT_EQ(firehose->LocalStorage().Count(), 3) << "no network time: every event is parked";
  // Parked events travel with a batch of cached ones. With an empty cache the flush has nothing to
  // carry them and posts nothing.
  firehose->FlushSession();
  EXPECT_TRUE(Posts().empty());

  // A run without an address keeps its cached events too, and says so.
  RestartCollector(false);
  Collect(2);
  KnowNetworkTime(1709294400000);
  // Two events fill the batch, and since there is no address they join the 3 already stored,
  // making 5.
  Log(2);
  EXPECT_TRUE(Posts().empty());
  EXPECT_EQ(firehose->LocalStorage().Count(), 5);
  world().ExpectLog(Engine::Log::Level::Info, "analytics: 2 events kept locally (no collector address), 5 stored");
  // One event is below the batch size of 2, so it waits in the cache until the flush stores it as
  // the sixth.
  Log();
  firehose->FlushSession();
  EXPECT_EQ(firehose->LocalStorage().Count(), 6);

  // The first run that knows network time and has an address sends them all in its first batch.
  RestartCollector();
  // Has to come before Log, or the new event would be parked too and no batch would start.
  KnowNetworkTime(1709294400000);
  Collect(1);
  Log();
  const std::vector<std::string> posts = Posts();
  ASSERT_EQ(posts.size(), 1u);
  // One new event and the 6 stored ones.
  EXPECT_EQ(Objects(posts[0]).size(), 7u);
  EXPECT_EQ(ZQCore::Umbrella::Core().GetInt(Storage::ITEM_COUNT, -1), 0);
  // Another restart shows that the emptied count was saved and not just changed in memory.
  RestartCollector();
  EXPECT_EQ(firehose->LocalStorage().Count(), 0);
  EXPECT_TRUE(Posts().empty()) << "the batch that was sent is not sent again";
}

TEST_F(CollectorTest, TheStorageIsBoundedAndSaysHowManyEventsItRefused) {
  RestartCollector(false);
  // Five more than the storage takes, given that the flush below reports 5 refused.
  Log(1005);  // no network time: each is parked
  EXPECT_EQ(firehose->LocalStorage().Count(), AnalyticProviderLocalStorage::MAX_EVENTS);
  // Counts the lines because the first refusal must warn and the four after it must not; the flush
  // then reports the total.
  size_t warnings = 0;
  for (const auto& line : world().logLines()) {
    if (line.level == Engine::Log::Level::Warning && line.text.find("storage is full") != std::string::npos) {
      ++warnings;
    }
  }
  EXPECT_EQ(warnings, 1u) << "the first refusal says so at once";
  EXPECT_FALSE(world().HasLog(Engine::Log::Level::Warning, "refused since the last report"));
  firehose->FlushSession();
  world().ExpectLog(Engine::Log::Level::Warning, "analytics: 5 events refused since the last report");

  // Once a batch has taken them, the storage keeps events again.
  ASSERT_TRUE(FirehoseProvider::SetCollectorAddress(kCollector));
  KnowNetworkTime(1709294400000);
  Log();
  firehose->FlushSession();
  const std::vector<std::string> posts = Posts();
  ASSERT_EQ(posts.size(), 1u);
  // The event just logged and the 1000 stored ones, in a single request.
  EXPECT_EQ(Objects(posts[0]).size(), 1001u);
  ZQCore::Utils::NTPServerTimeManager clock;
  clock.Reset();
  // Parked again, which shows that the upload made room in the full storage.
  Log();
  EXPECT_EQ(firehose->LocalStorage().Count(), 1);
}

TEST_F(CollectorTest, OutsideTheLiveEnvironmentCachedEventsAreDroppedAndParkedOnesKept) {
  firehose.reset();
  realServer.reset();
  // Written before the restart, so that the server made by StartServer reads the environment from
  // it.
  Engine::PlayerPrefs::SetInt(Server::ENVIRONMENT_KEY, static_cast<int>(ZQServer::Server::ServerEnviromentID::UAT));
  RestartProcess();
  StartCollector();
  ASSERT_FALSE(realServer->IsCurrentEnvironmentLive());
  Log(2);  // parked
  // Splits the events: the two before it are parked, and the three after it are cached, below the
  // batch size of 5.
  KnowNetworkTime(1709294400000);
  Log(3);  // cached
  firehose->FlushSession();
  EXPECT_TRUE(Posts().empty());
  world().ExpectLog(Engine::Log::Level::Info, "analytics: 3 events dropped (not the live environment)");
  EXPECT_TRUE(firehose->EventCache().empty());
  // The flush drops the cached events only; the two parked ones wait for a later run.
  EXPECT_EQ(firehose->LocalStorage().Count(), 2);
}

TEST_F(CollectorTest, TheAddressIsTheSettingsOneOnlyWhenUsableAndNeverWithoutTheCollectorSetting) {
  struct Case {
    const char* apiEndPoint;
    bool collector;
    // A usable settings address wins over the collector's. Plain http is accepted for the loopback
    // address but not for example.com, where the collector's address is used instead.
    std::string expected;
  } cases[] = {{"", true, kCollector},
               {"https://live.collector.test/in", true, "https://live.collector.test/in"},
               {"http://127.0.0.1:9000/in", true, "http://127.0.0.1:9000/in"},
               {"http://example.com/", true, kCollector},
               {"https://live.collector.test/in", false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.apiEndPoint);
    ASSERT_TRUE(FirehoseProvider::SetCollectorAddress(c.collector ? kCollector : ""));
    // Changed under the same sink, so GetAPIEndPoint has to look the address up on each call.
    SettingsWithFirehose(true)->firehoseSettings->apiEndPoint = c.apiEndPoint;
    EXPECT_EQ(firehose->GetAPIEndPoint(), c.expected);
  }
  world().ExpectLog(Engine::Log::Level::Warning, "http://example.com/ is ignored");
  EXPECT_FALSE(FirehoseProvider::SetCollectorAddress("http://example.com/"));
  world().ExpectLog(Engine::Log::Level::Error, "the collector address is refused");
  EXPECT_EQ(FirehoseProvider::CollectorAddress(), "");

  // Without the setting nothing is sent, whatever the document names: the events stay on the machine.
  SettingsWithFirehose(true)->firehoseSettings->apiEndPoint = "https://live.collector.test/in";
  KnowNetworkTime(1709294400000);
  Log();
  // Answers any address, so that a post to the one named in the document would be recorded as
  // well.
  world().http().Script("*", FakeReply::Status(200));
  EXPECT_TRUE(Posts().empty());
  // Posts looks only at the collector's address, so the full list of sent requests is checked too.
  EXPECT_TRUE(world().http().sent().empty());
  // Network time is known, so the event was not parked when logged. It reached the storage because
  // its batch had no address to go to.
  EXPECT_EQ(firehose->LocalStorage().Count(), 1);
}

}  // namespace
