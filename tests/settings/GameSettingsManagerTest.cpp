// The settings manager: its refresh timeline over a recording back-end client, and adoption, the
// cache write, the update event and the analytics event over the real queue and the scripted HTTP
// client.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "analytics/GameSettingsReceivedSchema.h"
#include "core/loading/ZQLoadGameSettings.h"
#include "core/services/IUseStatsManager.h"
#include "core/umbrella/Umbrella.h"
#include "server/EndpointRecorder.h"
#include "server/QueueFixture.h"
#include "server/ResponseObjectHandler.h"
#include "server/ServerCache.h"
#include "server/ServerEvents.h"
#include "server/ServerObjectFactory.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"
#include "settings/GameSettingsManager.h"

namespace {

using ZQAnalytics::Analytics::GameSettingsReceivedSchema;
using ZQCore::Umbrella;
using ZQGameCore::LoadGame::ZQLoadGameSettings;
using ZQGameSettings::GameSettings::GameSettings;
using ZQGameSettings::GameSettings::GameSettingsEvents;
using ZQGameSettings::GameSettings::GameSettingsManager;
using ZQServer::Events::ServerEvents;
using ZQServer::Server::ResponseObjectHandler;
using ZQServer::Server::ServerCache;
using ServerTest::Data;

constexpr int64_t kStart = 1709294400000;  // the test world's device time

class BootCount : public ZQCore::Services::IUseStatsManager {
 public:
  void Initialise(ZQCore::SaveData::SaveDataManager*) override {}
  void DoOnApplicationPause(bool) override {}
  void DoOnApplicationPauseCompleted(bool) override {}
  void RecordANewPlay() override {}
  // Any fixed number will do, as long as it matches the game_boot_count the received events are
  // checked for.
  int GetNumberOfBoots() const override { return 7; }
};

class RecordingAnalytics : public ZQAnalytics::Analytics::AnalyticsManager {
 public:
  // The journal notes every event whatever its schema, while the received list keeps just the
  // settings event. An unexpected event of another kind would therefore still show up as an extra
  // journal entry. The local variable hides the member of the same name, hence this->.
  void AddInstantEvent(Closed schema) override {
    if (journal) journal->push_back("analytics");
    if (auto received = std::dynamic_pointer_cast<GameSettingsReceivedSchema>(schema)) this->received.push_back(received);
  }
  // Not owned. It stays null in the timeline tests, which look at the received list, and points at
  // the fixture's journal in the queue tests.
  std::vector<std::string>* journal = nullptr;
  std::vector<std::shared_ptr<GameSettingsReceivedSchema>> received;
};

// The services are positional: the third core argument is the use statistics, and the others stay
// null because these tests do without them. Passing null for useStats is a case of its own, in
// which no received event is sent. The analytics object is handed over by address, so it has to
// live as long as events may be sent.
void InstallAnalytics(ZQCore::Services::IUseStatsManager* useStats, RecordingAnalytics& analytics) {
  Umbrella::InitialiseCoreUmbrella(nullptr, nullptr, useStats, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr);
  Umbrella::InitialiseAnalyticsUmbrella(&analytics);
}

// ---- the timeline, over a back-end client that only records

class SettingsTimeline : public ServerTest::RecorderFixture {
 protected:
  void SetUp() override {
    RecorderFixture::SetUp();
    // The shared types must be registered before the first reply is decoded, or its settings
    // helper would not become a GameSettings.
    ZQServer::Server::RegisterSharedServerObjects();
    manager.Initialise(nullptr);
  }

  void At(int64_t deviceTime) { world.SetDeviceTime(deviceTime); }
  // The cache time-out of each request the reads queued, in order; clears them.
  std::vector<int64_t> Asked() {
    std::vector<int64_t> asked;
    for (const auto& queued : recorder.queued) asked.push_back(queued.cacheTimeout);
    // The copy is taken before the clear because it carries the callbacks a test calls later. When
    // nothing was queued, last becomes empty, so a call that returns no entries also drops the
    // previous request.
    last = recorder.queued.empty() ? std::nullopt : std::optional(recorder.queued.back());
    recorder.queued.clear();
    return asked;
  }
  // All replies of one test share the fixture's cache, so a second document with the same
  // updated_on is refused there and the reply gives the copy already held.
  std::shared_ptr<ResponseObjectHandler> Reply(const char* resources) {
    return std::make_shared<ResponseObjectHandler>(Data(resources), cache);
  }

  std::shared_ptr<ServerCache> cache = std::make_shared<ServerCache>(nullptr);
  GameSettingsManager manager;
  std::optional<ServerTest::RecordingServer::Queued> last;
};

using Asks = std::vector<int64_t>;

TEST_F(SettingsTimeline, ReadsRefreshTenMinutesAfterTheLastSuccess) {
  At(kStart);
  const auto first = manager.GetGameSettings();
  ASSERT_NE(first, nullptr);
  // With nothing fetched yet, the read answers with the constructor's document and queues a
  // request on the side.
  EXPECT_EQ(first->abGroup, "default");
  EXPECT_EQ(Asked(), Asks{0});
  ASSERT_TRUE(last);
  EXPECT_EQ(last->request.endpoint, "games-settings");
  // A copy is needed, since the next Asked() finds an empty queue and resets last, and the
  // callback is still to be called after that.
  const auto inFlight = *last;
  EXPECT_EQ(manager.GetGameSettings(), first);
  EXPECT_EQ(Asked(), Asks{}) << "a read while the request is in flight";

  const int64_t t = kStart + 1000;
  At(t);
  // The ten minutes count from this success at t, one second after the request was made.
  inFlight.finished(Reply(R"({"settings": {"gameID": "swervix", "updated_on": 5, "abGroup": "fetched"}})"));
  EXPECT_TRUE(manager.HasSettings());
  EXPECT_EQ(manager.GetGameSettings()->abGroup, "fetched");
  // The limit itself is still fresh: at an age of exactly 600000 ms nothing is asked, and one
  // millisecond later a read refreshes.
  At(t + 600000);
  manager.GetGameSettings();
  EXPECT_EQ(Asked(), Asks{});
  At(t + 600001);
  manager.GetGameSettings();
  // The refresh accepts a cached reply younger than 540000 ms, which is nine minutes. A reply
  // stored at the last success is 600001 ms old by now, so it cannot satisfy the refresh.
  EXPECT_EQ(Asked(), Asks{540000});

  // A new player starts over at once with cache time 0, also while that request is in flight.
  ServerEvents::SendNewPlayerEvent(nullptr);
  // No read comes between the event and this check, so the manager queued the request from the
  // event itself.
  EXPECT_EQ(Asked(), Asks{0});
  // HasSettings turns false although a document is still served: it tells whether the settings are
  // current for this player, not whether there is a document.
  EXPECT_FALSE(manager.HasSettings());
  EXPECT_EQ(manager.GetGameSettings()->abGroup, "fetched") << "the document stays until the next one";
}

TEST_F(SettingsTimeline, AFailureBeforeAnySuccessLetsTheNextReadAskAgain) {
  manager.GetGameSettings();
  ASSERT_EQ(Asked(), Asks{0});
  // The error ends the in-flight state. Since there has been no success, no ten-minute wait
  // applies and the next read asks again, still with cache time 0.
  last->error(ZQCore::Json::Table());
  manager.GetGameSettings();
  EXPECT_EQ(Asked(), Asks{0});
  EXPECT_FALSE(manager.HasSettings());
}

TEST_F(SettingsTimeline, InvalidatingSendsNothingAndTheNextReadAsksWithCacheTimeZero) {
  manager.GetGameSettings();
  // Called for its side effects: it stores the request in last and empties the queue, so the later
  // checks see new requests alone.
  Asked();
  last->finished(Reply(R"({"settings": {"gameID": "swervix", "updated_on": 5}})"));
  manager.InvalidateSettings();
  EXPECT_EQ(Asked(), Asks{});
  EXPECT_FALSE(manager.HasSettings());
  manager.GetGameSettings();
  // The success was just now, so without the invalidation this read would have asked nothing.
  EXPECT_EQ(Asked(), Asks{0});
}

TEST_F(SettingsTimeline, WithoutAPlayerIdEveryReadAsksAgain) {
  // With a player id the second and third read would wait for the first request. Without one the
  // manager does not treat a request as in flight, so three unanswered reads queue three requests.
  recorder.auth.authPlayerId.clear();
  for (int read = 0; read < 3; ++read) manager.GetGameSettings();
  EXPECT_EQ(Asked(), (Asks{0, 0, 0}));
}

// The reported duration: from the load start to the arrival, paused time left out.
TEST_F(SettingsTimeline, TheReceivedEventCountsFromTheLoadStartWithoutPausedTime) {
  BootCount boots;
  RecordingAnalytics analytics;
  InstallAnalytics(&boots, analytics);
  // Checked before the loop, because the start time is static and the first case overwrites it.
  EXPECT_EQ(ZQLoadGameSettings::LoadingStartTime(), -1) << "until the load gate sets it";
  struct Case {
    const char* name;
    int64_t loadStart;
    std::optional<int64_t> pausedAt;
    std::optional<int64_t> resumedAt;
    float duration;
  };
  // Each reply arrives at kStart + 20000. The pause from 1000 to 6000 takes out 5000, leaving
  // 15000. A resume with no pause before it takes out nothing, and a negative start reports 0
  // instead of a huge difference to the epoch.
  const Case cases[] = {
      {"no pause", kStart, {}, {}, 20000},
      {"paused 5000", kStart, kStart + 1000, kStart + 6000, 15000},
      {"a resume without a pause", kStart, {}, kStart + 6000, 20000},
      {"a load start not set", -1, {}, {}, 0},
      {"a negative load start", -5, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    analytics.received.clear();
    // A manager for each case, so paused time from one case cannot reach the next.
    GameSettingsManager timed;
    timed.Initialise(nullptr);
    ZQLoadGameSettings::SetLoadingStartTime(c.loadStart);
    if (c.pausedAt) {
      // The clock moves before the call, because the moment of a pause or resume is the device
      // time at which the manager hears of it.
      At(*c.pausedAt);
      timed.DoOnApplicationPause(true);
    }
    if (c.resumedAt) {
      At(*c.resumedAt);
      timed.DoOnApplicationPause(false);
    }
    At(kStart + 20000);
    // The success handler is called directly, with no request queued. From the second case on, the
    // shared cache already holds a copy dated 5 and refuses the new one, yet the event is still
    // sent.
    timed.GetGameSettingsSuccess(Reply(R"({"settings": {"gameID": "swervix", "updated_on": 5}})"));
    ASSERT_EQ(analytics.received.size(), 1u);
    EXPECT_STREQ(analytics.received[0]->GetEventName(), "game_settings_received");
    EXPECT_EQ(analytics.received[0]->GetGameSettingsDuration(), c.duration);
    EXPECT_EQ(analytics.received[0]->GetGameBootCount(), 7);
    const ZQCore::Json::Table parameters = analytics.received[0]->GetParameters();
    EXPECT_EQ(*parameters.Find("game_settings_duration"), ZQCore::Json::Value(c.duration));
    EXPECT_EQ(*parameters.Find("game_boot_count"), ZQCore::Json::Value(7));
  }
}

TEST_F(SettingsTimeline, WithoutUseStatisticsNoReceivedEventIsSent) {
  RecordingAnalytics analytics;
  InstallAnalytics(nullptr, analytics);
  // A valid start time is set, so the missing use statistics are the one thing that can hold the
  // event back.
  ZQLoadGameSettings::SetLoadingStartTime(kStart);
  int updates = 0;
  GameSettingsEvents::GameSettingsUpdated.Add(&updates, [&updates] { ++updates; });
  manager.GetGameSettingsSuccess(Reply(R"({"settings": {"gameID": "swervix", "updated_on": 5}})"));
  // The update event does not depend on the statistics and is still raised once.
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(analytics.received.empty());
}

// ---- over the real queue and the scripted HTTP client

// The facade keeps its first registration: this stands in the facade for whichever back-end client
// the test started last, so a restart can start a new one.
class CurrentServer : public ZQCore::Services::IServer {
 public:
  void Initialise(IDelegate* del) override { target->Initialise(del); }
  std::string QueueRequest(ZQServer::Server::Request request, std::string groupId,
                           ZQServer::Server::ErrorCallback errorCallback,
                           ZQServer::Server::ResponseCallback finishedCallback,
                           ZQServer::Server::ResponseCallback cacheCallback, int64_t cacheTimeout,
                           float responseTimeout) override {
    return target->QueueRequest(std::move(request), std::move(groupId), std::move(errorCallback),
                                std::move(finishedCallback), std::move(cacheCallback), cacheTimeout, responseTimeout);
  }
  void WriteOutCache(bool threaded) override { target->WriteOutCache(threaded); }
  const ZQServer::Server::AuthDetails& GetAuthDetails() const override { return target->GetAuthDetails(); }
  bool IsCurrentEnvironmentLive() const override { return target->IsCurrentEnvironmentLive(); }
  int64_t GetServerAdjustedEpochTimeMills() const override { return target->GetServerAdjustedEpochTimeMills(); }
  void DoOnApplicationPause(bool pause) override { target->DoOnApplicationPause(pause); }
  void DoOnApplicationQuit() override { target->DoOnApplicationQuit(); }

  // Not owned, and it must point at a live client before any call is forwarded. Boot sets it
  // before it creates the manager, and Restart clears it after the manager is gone.
  ZQCore::Services::IServer* target = nullptr;
};

class SettingsOnQueue : public ServerTest::QueueFixture {
 protected:
  void SetUp() override {
    QueueFixture::SetUp();
    analytics.journal = &journal;
    InstallAnalytics(&boots, analytics);
    // The line is composed while the event is being raised, so it records what a listener would
    // see at that moment: the adopted group and whether the cache file is already written.
    GameSettingsEvents::GameSettingsUpdated.Add(&journal, [this] {
      journal.push_back("updated " + manager->GetGameSettings()->abGroup + (CacheOnDisk() ? " on disk" : " not on disk"));
    });
  }
  void TearDown() override {
    // The manager goes before the base class takes down the client it works with.
    manager.reset();
    QueueFixture::TearDown();
  }

  // The client and the manager, started as at a boot, the client registered with the facade once.
  void Boot(bool withPlayer = true) {
    // The player is stored before the client starts, so that the client finds the id at its start.
    if (withPlayer) StorePlayer();
    manager.reset();
    Start();
    current.target = server.get();
    Umbrella::InitialiseServerUmbrella(&current, nullptr, nullptr);
    manager = std::make_unique<GameSettingsManager>();
    manager->Initialise(nullptr);
  }
  void Restart() {
    server->DoOnApplicationPause(true);
    // Torn down from the user to the used: first the manager, then the pointer, then the client.
    // InitialiseServerUmbrella is not called again, because the facade still holds current and a
    // new target is enough.
    manager.reset();
    current.target = nullptr;
    server.reset();
    Start();
    current.target = server.get();
    manager = std::make_unique<GameSettingsManager>();
    manager->Initialise(nullptr);
  }
  bool CacheOnDisk() const {
    for (const auto& entry : std::filesystem::directory_iterator(world.dataPath())) {
      // A match at position 0 means the name starts with this text, so files with a further suffix
      // count too.
      if (entry.path().filename().string().rfind("nimba_cache.dat.gz", 0) == 0) return true;
    }
    return false;
  }
  // Takes bare fields without their braces: "gameID": "other" becomes {"settings": {"gameID":
  // "other"}}.
  static std::string Settings(const std::string& fields) { return R"({"settings": {)" + fields + "}}"; }
  void ScriptSettings(const std::string& resources) {
    // Each call scripts a single answer, so a test scripts again before every fetch it expects.
    // The status appears twice, once for HTTP and once inside the envelope.
    http->ScriptOnce("*games-settings*", Engine::Http::FakeReply::Status(200, Envelope(200, resources)));
  }
  size_t SettingsSent() const { return Sent("*games-settings*"); }
  // Frames until every request sent so far is answered and handled.
  void Settle() { RunFor(1.5); }

  BootCount boots;
  RecordingAnalytics analytics;
  CurrentServer current;
  std::vector<std::string> journal;
  std::unique_ptr<GameSettingsManager> manager;
};

TEST_F(SettingsOnQueue, AFetchedDocumentIsAdoptedWrittenOutAnnouncedAndReported) {
  Boot();
  ScriptSettings(Settings(R"("gameID": "swervix", "updated_on": 5, "abGroup": "fetched")"));
  EXPECT_EQ(manager->GetGameSettings()->abGroup, "default");
  ASSERT_TRUE(RunUntil([&] { return !journal.empty(); }));
  // Waiting for the first entry is not enough for an exact comparison; the extra frames let the
  // analytics entry and any duplicate arrive.
  Settle();
  // The order is the point: the cache is written before the update is announced, and analytics
  // comes last.
  EXPECT_EQ(journal, (std::vector<std::string>{"updated fetched on disk", "analytics"}));
  EXPECT_EQ(SettingsSent(), 1u);
  EXPECT_TRUE(manager->HasSettings());
}

TEST_F(SettingsOnQueue, AReplyWithoutADocumentChangesAndRaisesNothingButCountsAsASuccess) {
  Boot();
  ScriptSettings(NoteResources());
  const auto before = manager->GetGameSettings();
  Settle();
  ASSERT_EQ(SettingsSent(), 1u);
  // Compares pointers, so even an equal but newly made document would fail.
  EXPECT_EQ(manager->GetGameSettings(), before);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(SettingsSent(), 1u) << "no refresh within ten minutes of a success";
}

// The object cache keeps its copy against a document with the same updated_on or another game's:
// that copy is adopted and still announced.
TEST_F(SettingsOnQueue, ADocumentTheCacheRefusesGivesTheCachedCopy) {
  // The first is from the right game but not later than the cached 5. The second is later, at 9,
  // so its game id alone is what refuses it.
  const std::string refused[] = {
      Settings(R"("gameID": "swervix", "updated_on": 5, "abGroup": "same date")"),
      Settings(R"("gameID": "other", "updated_on": 9, "abGroup": "other game")"),
  };
  Boot();
  ScriptSettings(Settings(R"("gameID": "swervix", "updated_on": 5, "abGroup": "first")"));
  manager->GetGameSettings();
  // One adopted fetch makes two entries, the update and the analytics event.
  ASSERT_TRUE(RunUntil([&] { return journal.size() == 2; }));
  for (const std::string& resources : refused) {
    SCOPED_TRACE(resources);
    journal.clear();
    ScriptSettings(resources);
    // Without this the read below would fall within ten minutes of the last success and send
    // nothing.
    manager->InvalidateSettings();
    manager->GetGameSettings();
    ASSERT_TRUE(RunUntil([&] { return journal.size() == 2; }));
    EXPECT_EQ(journal[0], "updated first on disk");
  }
  // One accepted fetch and two refused ones: the repeated announcements came from real replies.
  EXPECT_EQ(SettingsSent(), 3u);
}

TEST_F(SettingsOnQueue, ARestartAdoptsTheCachedCopyAtTheFirstReadBeforeTheFreshReplyIsAnnounced) {
  Boot();
  ScriptSettings(Settings(R"("gameID": "swervix", "updated_on": 5, "abGroup": "first run")"));
  manager->GetGameSettings();
  ASSERT_TRUE(RunUntil([&] { return journal.size() == 2; }));
  Restart();
  // Cleared after the restart, so whatever follows belongs to the new manager.
  journal.clear();

  // Dated 6 against the cached 5, so the cache lets it replace the first run's copy.
  ScriptSettings(Settings(R"("gameID": "swervix", "updated_on": 6, "abGroup": "second run")"));
  EXPECT_EQ(manager->GetGameSettings()->abGroup, "first run");
  EXPECT_TRUE(manager->HasSettings());
  EXPECT_TRUE(journal.empty()) << "a cached copy is not announced";
  manager->GetGameSettings();
  ASSERT_TRUE(RunUntil([&] { return journal.size() == 2; }));
  EXPECT_EQ(journal[0], "updated second run on disk");
  EXPECT_EQ(SettingsSent(), 2u) << "the request stayed in flight after the cached copy";
}

TEST_F(SettingsOnQueue, ANewPlayerWhileARequestIsInFlightJoinsItAndHearsTwice) {
  Boot();
  ScriptSettings(Settings(R"("gameID": "swervix", "updated_on": 5, "abGroup": "fetched")"));
  manager->GetGameSettings();
  ServerEvents::SendNewPlayerEvent(nullptr);
  Settle();
  // The event queues a second request, which the queue joins to the one already on its way. One
  // HTTP call then answers both sets of callbacks, and each adopts and announces the document.
  EXPECT_EQ(SettingsSent(), 1u);
  EXPECT_EQ(journal, (std::vector<std::string>{"updated fetched on disk", "analytics", "updated fetched on disk",
                                               "analytics"}));
}

// The queue drops an unforced request without a callback while requests are frozen and nothing is
// cached, or while there is no player id: the next read must still ask.
TEST_F(SettingsOnQueue, ARequestDroppedWhileFrozenDoesNotStopTheNextRead) {
  Boot();
  ServerTest::Heard frozen, thawed;
  http->ScriptOnce("*/freeze*", Engine::Http::FakeReply::Status(
                                    200, Envelope(200, R"({"hits": {}, "order": [], "extra_data": {"freeze_requests": true}})")));
  Request freeze = Get("freeze");
  freeze.ignoreFrozenRequestsFlag = true;  // else the freezing reply itself is held back
  Queue(freeze, frozen);
  ASSERT_TRUE(RunUntilHeard(frozen));
  ASSERT_TRUE(server->GetRequestsFrozen());

  manager->GetGameSettings();
  Settle();
  EXPECT_EQ(SettingsSent(), 0u);

  http->ScriptOnce("*/thaw*", Ok());
  Request thaw = Get("thaw");
  // Requests are still frozen when this one is queued, so it needs the same exemption or the
  // freeze could not be ended.
  thaw.ignoreFrozenRequestsFlag = true;
  Queue(thaw, thawed);
  ASSERT_TRUE(RunUntilHeard(thawed));
  ASSERT_FALSE(server->GetRequestsFrozen());

  ScriptSettings(Settings(R"("gameID": "swervix", "updated_on": 5, "abGroup": "fetched")"));
  // If the manager still counted the dropped request as in flight, this read would send nothing
  // and the wait below would run out.
  manager->GetGameSettings();
  ASSERT_TRUE(RunUntil([&] { return !journal.empty(); }));
  EXPECT_EQ(SettingsSent(), 1u);
}

TEST_F(SettingsOnQueue, WithoutAPlayerIdReadsSendNothing) {
  Boot(false);
  for (int read = 0; read < 3; ++read) {
    manager->GetGameSettings();
    Settle();
  }
  // Sent without a pattern counts requests to every endpoint, so nothing at all went out.
  EXPECT_EQ(Sent(), 0u);
  EXPECT_FALSE(manager->HasSettings());
}

}  // namespace
