// The player handler over the back-end client and the scripted HTTP client: creation at the first
// start and fetch at the next, the advertising identifier and push token, segments, the creation
// error, and the player requests' own forms.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AdvertisingIDSchema.h"
#include "analytics/FirebaseManager.h"
#include "analytics/PlayerCreatedSchema.h"
#include "core/UmbrellaFakes.h"
#include "core/device/DeviceSettingsManager.h"
#include "core/savedata/SaveDataManager.h"
#include "core/umbrella/ServerAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/AppDelegateLoudspeaker.h"
#include "core/utils/Encryption.h"
#include "core/utils/VendorID.h"
#include "engine/AndroidBridge.h"
#include "engine/CrashReporter.h"
#include "engine/GameObject.h"
#include "engine/PlatformMessages.h"
#include "server/ClientABTestSystem.h"
#include "server/GDPRConsentRecord.h"
#include "server/Player.h"
#include "server/PlayerHandler.h"
#include "server/PlayersRequest.h"
#include "server/QueueFixture.h"
#include "server/ServerBucket.h"
#include "server/ServerEvents.h"
#include "settings/ServerInterface.h"

namespace {

using namespace ServerTest;
using ZQCore::Json::Table;
using ZQCore::Json::Value;
using ZQServer::Events::ServerEvents;
using ZQServer::Player::PlayerHandler;
using ZQServer::Requests::Player;
using ZQServer::Requests::PlayersRequest;
using ZQCore::Utils::DeviceSettingsManager;

// The test for the all-zero identifier expects the recorded event to carry kZeroHash when the
// device answers kZeroId.
constexpr const char* kZeroId = "00000000-0000-0000-0000-000000000000";
constexpr const char* kZeroHash = "9F89C84A559F573636A47FF8DAED0D33";

// What the handler told the rest of the system, in order.
struct Journal {
  // The two recorders and the event listeners share this list, so one comparison of it checks the
  // order across all of them.
  std::vector<std::string> lines;
  // Holds each schema as it came, including those of types that add no text line, so an index here
  // need not match an index in `lines`.
  std::vector<std::shared_ptr<ZQCore::Services::IAnalyticsManager::Closed::element_type>> events;
};

class AnalyticsRecorder : public CoreTest::FakeAnalytics {
 public:
  explicit AnalyticsRecorder(Journal& journal) : journal_(journal) {}
  void AddInstantEvent(Closed schema) override {
    // The casts pick the two schema types the tests follow. Another type writes no line but is
    // still kept in `events` below.
    if (auto created = std::dynamic_pointer_cast<ZQAnalytics::Analytics::PlayerCreatedSchema>(schema)) {
      journal_.lines.push_back(
          "event player_created " +
          created->GetDictValue<ZQAnalytics::Analytics::AnalyticParameterTypes::GameDeviceCountry, std::string>());
    } else if (auto ad = std::dynamic_pointer_cast<ZQAnalytics::Analytics::AdvertisingIDSchema>(schema)) {
      journal_.lines.push_back(
          "event hashed_ad_id " +
          ad->GetDictValue<ZQAnalytics::Analytics::AnalyticParameterTypes::GameAdvertiserID, std::string>());
    }
    journal_.events.push_back(std::move(schema));
  }

 private:
  Journal& journal_;
};

class ConsentRecorder : public CoreTest::FakeGDPR {
 public:
  explicit ConsentRecorder(Journal& journal) : journal_(journal) {}
  void SetConsentRecord(std::shared_ptr<ZQServer::Requests::GDPRConsentRecord> record) override {
    // A null record is written as "consent none", so a call that hands over no consent shows up in
    // the order too.
    journal_.lines.push_back(std::string("consent ") + (record ? record->objectID : "none"));
  }

 private:
  Journal& journal_;
};

// `extra` is pasted straight after the `updatedOn` number, so unless it is empty it must begin
// with a comma: `, "is_reinstall": true` adds a field to the player object.
std::string PlayerJson(const std::string& id, const std::string& extra, int updatedOn) {
  return R"({"object_id": ")" + id + R"(", "object_type": "player", "country": "GB", "updated_on": )" +
         std::to_string(updatedOn) + extra + "}";
}

// A "users" answer: the player as hit 0, with more resources. A later update of the record needs a
// later `updatedOn`, or the object cache keeps the one it has.
std::string UsersResources(const std::string& id, const std::string& extra = "", const std::string& more = "",
                           int updatedOn = 5) {
  // `extra` lands inside the player and `more` beside "hits" and "order", so `more` needs its own
  // leading comma as well. With only "p1" given, the result is {"hits": {"p1": {...}}, "order":
  // ["p1"]}.
  return R"({"hits": {")" + id + R"(": )" + PlayerJson(id, extra, updatedOn) + R"(}, "order": [")" + id + R"("])" +
         more + "}";
}

// The facade keeps its first back end, and a later start of the test makes a new one: the facade is
// given this, which reaches whichever is current, so that nothing it hands out outlives its client.
class CurrentServer : public ZQCore::Services::IServer {
 public:
  // Binds to the owning pointer itself and not to the object behind it. Each call follows the
  // pointer at that moment, so it must not be empty when a call is made.
  explicit CurrentServer(std::unique_ptr<ZQServer::Server::Server>& server) : m_server(server) {}
  void Initialise(IDelegate* del) override { m_server->Initialise(del); }
  std::string QueueRequest(ZQServer::Server::Request request, std::string groupId,
                           ZQServer::Server::ErrorCallback errorCallback,
                           ZQServer::Server::ResponseCallback finishedCallback,
                           ZQServer::Server::ResponseCallback cacheCallback, int64_t cacheTimeout,
                           float responseTimeout) override {
    return m_server->QueueRequest(std::move(request), std::move(groupId), std::move(errorCallback),
                                  std::move(finishedCallback), std::move(cacheCallback), cacheTimeout,
                                  responseTimeout);
  }
  void WriteOutCache(bool threaded) override { m_server->WriteOutCache(threaded); }
  // The reference belongs to the current client, so it should be read at once and not kept across
  // a start.
  const ZQServer::Server::AuthDetails& GetAuthDetails() const override { return m_server->GetAuthDetails(); }
  bool IsCurrentEnvironmentLive() const override { return m_server->IsCurrentEnvironmentLive(); }
  int64_t GetServerAdjustedEpochTimeMills() const override { return m_server->GetServerAdjustedEpochTimeMills(); }
  void DoOnApplicationPause(bool pause) override { m_server->DoOnApplicationPause(pause); }
  void DoOnApplicationQuit() override { m_server->DoOnApplicationQuit(); }

 private:
  std::unique_ptr<ZQServer::Server::Server>& m_server;
};

class PlayerHandlerTest : public QueueFixture {
 protected:
  void SetUp() override {
    QueueFixture::SetUp();
    saveData.Initialise(nullptr);
    // The object must carry this name, because AnswerAdvertisingId addresses its platform message
    // to it.
    device = Engine::GameObject::Create(DeviceSettingsManager::OBJECT_NAME)->AddComponent<DeviceSettingsManager>();
    ZQCore::Umbrella::InitialiseCoreUmbrella(&saveData, nullptr, nullptr, device, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr);
    ZQCore::Umbrella::InitialiseAnalyticsUmbrella(&analytics);
    ZQCore::Umbrella::InitialiseGDPRUmbrella(&consent);
    // The language code is fixed here, so the locale in a creation request does not depend on the
    // machine running the test.
    Engine::AndroidBridge::SetFake(ZQCore::Utils::AndroidDeviceSettings::DEVICE_LOCATION_CLASS, "GetLanguageCode",
                                   [](const auto&) { return Engine::AndroidValue(std::string("fr-FR")); });
    // The identity and key are read from the client while the event is being sent. The line
    // therefore shows whether they were already in place when listeners heard of the player, and
    // not merely by the end of the test.
    ServerEvents::NewPlayer.Add(&journal, [this](const std::shared_ptr<Player>& player) {
      journal.lines.push_back("NewPlayer " + player->objectID + " identity " + server->GetAuthDetails().authPlayerId +
                              " key " + server->GetAuthDetails().authCreationKey);
    });
    ServerEvents::GotPlayer.Add(&journal, [this](const std::shared_ptr<Player>& player) {
      journal.lines.push_back("GotPlayer " + player->objectID);
    });
  }
  void TearDown() override {
    // The handler was given raw pointers to the client and the device, so it goes before the base
    // fixture takes down its own part.
    handler.reset();
    QueueFixture::TearDown();
  }

  // One start: the client, then the handler, as start-up orders them.
  void StartHandler() {
    // The client must exist first, since the handler is initialised with the raw pointer `server`
    // holds at that point. A test may call this again to act out a later start; the new handler
    // then replaces the old one.
    Start();
    ZQCore::Umbrella::InitialiseServerUmbrella(&currentServer, &abSystem, nullptr);
    handler = std::make_unique<PlayerHandler>();
    handler->Initialise(server.get(), device, &abSystem);
  }

  // Answers the advertising identifier as the plugin would.
  void AnswerAdvertisingId(const std::string& id) {
    // The message is the identifier, a tilde and a flag, for example "ab-12~True".
    Engine::PlatformMessages::SendMessage(DeviceSettingsManager::OBJECT_NAME, "_OnAdvertisingIDReceived", id + "~True");
  }

  // The JSON body of the n-th request sent to the pattern.
  Table Body(const Engine::Http::FakeMatch& pattern, size_t n = 0) {
    // With n or fewer matching requests, or a body that is no JSON object, the result is an empty
    // table. A check that a key is absent would pass on that as well, so the tests using one also
    // check the number of requests sent.
    const auto sent = http->SentMatching(pattern);
    if (sent.size() <= n) return {};
    const Value decoded = JSON::JsonDecode(sent[n].request.body);
    return decoded.AsTable() ? *decoded.AsTable() : Table{};
  }

  ZQCore::SaveData::SaveDataManager saveData;
  // Not owned here: it is the component added to the game object in SetUp, and null before that.
  DeviceSettingsManager* device = nullptr;
  // Declared before the two recorders, which keep references to it. Members are destroyed in
  // reverse order, so it outlives both.
  Journal journal;
  AnalyticsRecorder analytics{journal};
  ConsentRecorder consent{journal};
  ZQGameSettings::Interface::ServerInterface serverInterface;
  ZQServer::ClientAB::ClientABTestSystem abSystem;
  std::unique_ptr<PlayerHandler> handler;
  CurrentServer currentServer{server};
};

TEST_F(PlayerHandlerTest, AFirstStartCreatesThePlayerAndSavesItsIdentityBeforeNewPlayer) {
  // No player has been stored in this test, so the handler has to create one, and the POST is the
  // request to answer.
  http->Script({Method::Post, "*/users*"},
               Engine::Http::FakeReply::Status(
                   201, Envelope(201, UsersResources("p9", R"(, "is_reinstall": true)", R"(, "creation_key": "k9")"))));
  auto tests = std::make_shared<ZQGameSettings::Interface::ClientABTestScriptable>();
  // The test has a single group, so the draw has one possible outcome. The request names it "A"
  // and not "red".
  tests->clientABTests.push_back({true, "colour", {{"red", 1}}});
  serverInterface.m_clientAB = tests;
  // The groups travel in the creation request, so the system needs its tests before the handler
  // starts.
  abSystem.Initialise(&serverInterface);
  StartHandler();
  // ASSERT stops the test here if no player arrives, as the lines below rely on the request and
  // the answer.
  ASSERT_TRUE(RunUntil([&] { return handler->player() != nullptr; }));

  ASSERT_EQ(Sent(), 1u);
  const Table body = Body({Method::Post, "*/users*"});
  EXPECT_EQ(*body.Find("client_ab_groups"), Value(Table{{"colour", "A"}}));
  EXPECT_EQ(http->sent()[0].request.url, std::string(kLive) + "users");
  // The device answered "fr-FR", and the request carries it with an underscore.
  EXPECT_EQ(*body.Find("locale")->AsText(), "fr_FR");
  EXPECT_EQ(*body.Find("vendor_id")->AsText(), ZQCore::Utils::VendorID::get());
  // Before the first creation there is no identity to send.
  EXPECT_FALSE(body.Contains("auth_player_id"));
  // The creation event comes first, and by NewPlayer the client already holds the id and creation
  // key from the answer.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"event player_created GB", "NewPlayer p9 identity p9 key k9"}));
  // A cast to a reference throws if the event has another type, which fails the test. The flag
  // checked next comes from "is_reinstall" in the scripted player.
  const auto& created = dynamic_cast<const ZQAnalytics::Analytics::PlayerCreatedSchema&>(*journal.events[0]);
  EXPECT_TRUE((created.GetDictValue<ZQAnalytics::Analytics::AnalyticParameterTypes::GameReinstall, bool>()));
  EXPECT_EQ(handler->GetCountryCode(), "GB");
}

TEST_F(PlayerHandlerTest, ALaterStartFetchesThePlayerAndHandsOnItsConsentBeforeGotPlayer) {
  // A stored identity is what turns the start into a fetch of that player in place of a creation.
  StorePlayer("p1");
  http->Script({Method::Get, "*/users/p1*"},
               Ok(UsersResources("p1", "",
                                 R"(, "helper_objects": {"g1": {"object_type": "gdpr_consent_record", "object_id": "g1"}})")));
  StartHandler();
  ASSERT_TRUE(RunUntil([&] { return handler->player() != nullptr; }));
  ASSERT_EQ(Sent(), 1u);
  const std::string url = http->sent()[0].request.url;
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(url.rfind(std::string(kLive) + "users/p1?", 0), 0u) << url;
  // The fields stand in the order the request writes them, because the comparison below is made on
  // encoded text.
  const Table args{{"limit", 1000}, {"sort_by", "new"}, {"player_ids", Value(ZQCore::Json::List{Value("p1")})}};
  // Encoding gives {"args":{...}}. Without its last brace it is the beginning of the longer object
  // that was sent, so its escaped form can be looked for in the URL although the remaining fields
  // are not known here.
  std::string signedArgs = JSON::JsonEncode(Value(Table{{"args", Value(args)}}));
  signedArgs.pop_back();  // "time" and "uri" follow
  EXPECT_NE(url.find("request_data=" + Engine::Http::UrlEscape(signedArgs)), std::string::npos) << url;
  // No analytics line appears, since the player was fetched and not created.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"consent g1", "GotPlayer p1"}));
}

TEST_F(PlayerHandlerTest, ACreationErrorIsReportedAndNothingElseGoesOutUntilTheNextStart) {
  // Error lines reach the crash reporter only once reporting is initialised, and the wait below
  // depends on such a line.
  ZQCore::Firebase::FirebaseManager crashReporter;
  crashReporter.InitialiseCrashReporting("p1");  // as after a passing dependency check
  // Answers one request only, which leaves the same pattern free for the successful reply scripted
  // later in the test.
  http->ScriptOnce({Method::Post, "*/users*"},
                   Engine::Http::FakeReply::Status(500, R"({"status": "x", "message": "broken"})"));
  StartHandler();
  ASSERT_TRUE(RunUntil([&] { return !Engine::CrashReporter::Lines().empty(); }));
  // Leaves time for a retry or another request to show itself before the counts are checked.
  RunFor(1);
  EXPECT_EQ(handler->player(), nullptr);
  Heard unforced;
  // An ordinary request added after the failure gets neither an error nor an answer, and the count
  // of sent requests stays at one: it waits and does not fail.
  ZQCore::Umbrella::Server().AddRequest(Get("levels"), "", [&](const Table& e) { unforced.errors.push_back(e); },
                                        [&](auto a) { unforced.finished.push_back(a); }, nullptr, 0, -1);
  RunFor(2);
  EXPECT_EQ(unforced.count(), 0u);
  EXPECT_EQ(Sent(), 1u);
  EXPECT_FALSE(Body({Method::Post, "*/users*"}).Contains("client_ab_groups")) << "no asset, nothing drawn";

  http->Script({Method::Post, "*/users*"},
               Engine::Http::FakeReply::Status(201, Envelope(201, UsersResources("p2", "", R"(, "creation_key": "k")"))));
  // The failed creation stored no identity, so the second start posts again. The fake client keeps
  // its record across starts, hence two matches in total.
  StartHandler();
  ASSERT_TRUE(RunUntil([&] { return handler->player() != nullptr; }));
  EXPECT_EQ(http->SentMatching({Method::Post, "*/users*"}).size(), 2u);
}

TEST(PlayerServer, NewPlayerErrorWritesCodeAndStatusToTheCrashReporter) {
  struct Case {
    const char* error;
    const char* line;
  };
  // The code counts only as a number and the status only as text. A missing field or one of the
  // wrong type falls back to -2 or "none", so the text "500" is written as -2.
  const Case cases[] = {
      {R"({"code": 500, "status": "x"})", "NewPlayerError code: 500, status: x"},
      {R"({})", "NewPlayerError code: -2, status: none"},
      {R"({"code": "500", "status": 7})", "NewPlayerError code: -2, status: none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // A new world for each case, so crash lines from the case before do not carry over.
    Engine::Testing::World world;
    struct Delegate : ZQServer::Requests::PlayerServer::IDelegate {
      int errors = 0;
      void HandlePlayer(std::shared_ptr<Player>, ZQServer::Requests::PlayerServer::Handler) override {}
      void PlayerCreated(std::shared_ptr<Player>) override {}
      void Error() override { ++errors; }
    } delegate;
    ZQServer::Requests::PlayerServer adaptor(&delegate);
    // The first call comes before crash reporting is set up: it writes nothing, but the delegate
    // still hears of the error. That is why `errors` ends at 2 while only one line is recorded.
    adaptor.NewPlayerError(*JSON::JsonDecode(c.error).AsTable());
    EXPECT_TRUE(Engine::CrashReporter::Lines().empty()) << "nothing before the bridge is initialised";
    ZQCore::Firebase::FirebaseManager crashReporter;
    crashReporter.InitialiseCrashReporting("p1");  // as after a passing dependency check
    adaptor.NewPlayerError(*JSON::JsonDecode(c.error).AsTable());
    EXPECT_EQ(Engine::CrashReporter::Lines(), std::vector<std::string>{c.line});
    EXPECT_EQ(Engine::CrashReporter::Exceptions(), std::vector<std::string>{"NewPlayerError"});
    EXPECT_EQ(delegate.errors, 2);
  }
}

// Starts each test with player "p1" already fetched, holding push token "t1" and no advertising
// identifier.
class KnownPlayer : public PlayerHandlerTest {
 protected:
  void SetUp() override {
    PlayerHandlerTest::SetUp();
    StorePlayer("p1");
    http->ScriptOnce({Method::Get, "*/users/p1*"},
                     Ok(UsersResources("p1", R"(, "push_notification_token": "t1")")));
    StartHandler();
    ASSERT_TRUE(RunUntil([&] { return handler->player() != nullptr; }));
    // Drops the lines written by the start, so a test sees only what it causes itself.
    journal.lines.clear();
  }
  size_t Puts() { return http->SentMatching({Method::Put, "*/users/p1*"}).size(); }
};

TEST_F(KnownPlayer, TheAllZeroIdentifierSendsNoUpdateButIsRecorded) {
  AnswerAdvertisingId(kZeroId);
  // An absence can only be checked after giving the queue time to send something.
  RunFor(0.5);
  EXPECT_EQ(Puts(), 0u);
  EXPECT_EQ(journal.lines, std::vector<std::string>{std::string("event hashed_ad_id ") + kZeroHash});
}

TEST_F(KnownPlayer, ANewIdentifierSendsItsHashOnceTheRecordHoldsItNothingMore) {
  // The hash is of the upper-case form while the device answers in lower case, so the handler must
  // change the case before hashing.
  const std::string hash = ZQCore::Utils::Encryption::CalculateMD5Hash("AB-12");
  // The answer is dated 6, later than the 5 of the record fetched in SetUp, so the cache takes it
  // and the player gains the hash.
  http->ScriptOnce({Method::Put, "*/users/p1*"},
                   Engine::Http::FakeReply::Status(
                       203, Envelope(203, UsersResources("p1", R"(, "advertising_id": ")" + hash + R"(")", "", 6))));
  AnswerAdvertisingId("ab-12");
  ASSERT_TRUE(RunUntil([&] { return handler->player()->advertisingID == hash; }));
  ASSERT_EQ(Puts(), 1u);
  // The PUT body holds its signed data as text inside JSON, so it is decoded twice: once in Body
  // and once here.
  const Value request = JSON::JsonDecode(*Body({Method::Put, "*/users/p1*"}).Find("request_data")->AsText());
  EXPECT_EQ(*request.AsTable()->Find("args")->AsTable()->Find("advertising_id")->AsText(), hash);
  // The event is recorded before the update is answered. The answer brings no consent record,
  // hence "consent none", and an updated player is announced by GotPlayer again.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"event hashed_ad_id " + hash, "consent none", "GotPlayer p1"}));

  // The tracking prompt's answer asks again; the same identifier then does nothing.
  journal.lines.clear();
  ZQCore::Utils::DeviceSettings::SendIDFAReceivedEvent(true);
  RunFor(0.5);
  EXPECT_EQ(Puts(), 1u);
  EXPECT_TRUE(journal.lines.empty());
}

TEST_F(KnownPlayer, OnlyAPushTokenThatDiffersIsSent) {
  using Relay = ZQCore::Utils::AppDelegateLoudspeaker;
  // The same token the fetched record already holds, so there is nothing to update.
  Relay::RegisteredForRemoteNotifications.Send("t1");
  RunFor(0.5);
  EXPECT_EQ(Puts(), 0u);
  Relay::RegisteredForRemoteNotifications.Send("t2");
  // No reply is scripted for this PUT; the test looks only at what was sent.
  ASSERT_TRUE(RunUntil([&] { return Puts() == 1u; }));
  const Value request = JSON::JsonDecode(*Body({Method::Put, "*/users/p1*"}).Find("request_data")->AsText());
  EXPECT_EQ(*request.AsTable()->Find("args")->AsTable()->Find("push_notification_token")->AsText(), "t2");
}

TEST_F(KnownPlayer, SegmentsFromTheExtraDataAreJoinedAndKeptInTheServerBucket) {
  struct Case {
    const char* extraData;
    const char* stored;
  };
  // The rows run in order on one handler, and each starts from what the last one left. The second
  // row therefore expects "a,b" from the first. An empty list and a null both clear the value,
  // unlike a missing key.
  const Case cases[] = {
      {R"({"segment_ids": ["a", "b"]})", "a,b"},
      {R"({"other": 1})", "a,b"},  // no "segment_ids": nothing changes
      {R"({"segment_ids": []})", ""},
      {R"({"segment_ids": ["c"]})", "c"},
      {R"({"segment_ids": null})", ""},
  };
  for (const Case& c : cases) {
    ServerEvents::SendExtraDataEvent(*JSON::JsonDecode(c.extraData).AsTable());
    EXPECT_EQ(handler->GetSegmentId(), c.stored) << c.extraData;
  }
  // The last row left the value empty, so a new one is set to have something to find after saving.
  ServerEvents::SendExtraDataEvent(*JSON::JsonDecode(R"({"segment_ids": ["x", "y"]})").AsTable());
  saveData.Save();

  // A second manager reads what the first one saved, which shows that the segments reached the
  // stored data and not just the handler's memory.
  ZQCore::SaveData::SaveDataManager reloaded;
  reloaded.Initialise(nullptr);
  EXPECT_EQ(reloaded.GetString(ZQServer::Buckets::ServerBucket::GAME_SEGMENT_ID, ""), "x,y");
}

TEST(PlayersRequest, UpdateOptionsWriteTheBackEndsKeyOrderAndLeaveOutEmptyOnes) {
  PlayersRequest::UpdateOptions options;
  options.m_adjustID = "adj";
  options.m_countryCode = "GB";
  options.m_facebookBusinessToken = "fbt";
  options.m_facebookAuthCode = "code";
  options.m_notificationToken = "push";
  // "limit" and "sort_by" are written although no option sets them, and options left unset add no
  // key.
  Table args;
  options.UpdateArgs(args);
  std::vector<std::string> keys;
  // Walking the table gives the keys in the order they are written, which differs from the order
  // of the assignments above.
  for (const auto& [key, value] : args) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"limit", "sort_by", "country", "facebook_auth_code",
                                            "facebook_business_token", "push_notification_token", "adjust_id"}));
}

TEST(PlayersRequest, SignInPayloadTakesItsFieldsInOrder) {
  PlayersRequest::FBAuthOptions options;
  options.m_authPlayer = "p";
  options.m_facebookID = "f";
  options.m_businessToken = "b";
  options.m_authToken = "a";
  options.m_installID = "i";
  options.m_locale = "l";
  options.m_gameID = "g";
  options.m_gameEditionID = "e";
  options.m_gameEditionVersion = "v";
  const Table expected{{"auth_player_id", "p"}, {"facebook_id", "f"},      {"facebook_business_token", "b"},
                       {"facebook_auth_code", "a"}, {"install_id", "i"}, {"locale", "l"},
                       {"game_id", "g"},          {"game_edition_id", "e"}, {"game_edition_version", "v"}};
  EXPECT_EQ(options.GeneratePayload(), expected);
  // The keys are also compared as lists, so their order is checked whether or not comparing two
  // tables takes it into account.
  std::vector<std::string> keys;
  for (const auto& [key, value] : options.GeneratePayload()) keys.push_back(key);
  std::vector<std::string> expectedKeys;
  for (const auto& [key, value] : expected) expectedKeys.push_back(key);
  EXPECT_EQ(keys, expectedKeys);
}

}  // namespace
