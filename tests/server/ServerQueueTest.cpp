// The back-end client over the scripted HTTP client: start-up, joining, cached answers, the no-player
// and freeze rules, sending, the fixed status codes, retries, time-outs and the error tables.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/interface/CoreUIInterface.h"
#include "core/ui/CoreUI.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/TimeUtils.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/PlayerPrefs.h"
#include "server/PopupForceUpgrade.h"
#include "server/QueueFixture.h"
#include "server/ServerCache.h"

namespace {

using namespace ServerTest;
using Engine::Http::FakeMatch;
using Engine::Http::FakeReply;
using ZQCore::Json::Table;
using ZQServer::Server::QueueStatus;
using ZQServer::Server::ServerEnviromentID;

// A missing code, or one that isn't an integer, reads as 12345. No expectation here uses that
// number, so an absent code fails the comparison instead of passing as 0.
int Code(const Table& error) {
  const auto* code = error.Find("code");
  return code ? code->AsInt().value_or(12345) : 12345;
}
std::string Status(const Table& error) {
  const auto* status = error.Find("status");
  const std::string* text = status ? status->AsText() : nullptr;
  return text ? *text : "<none>";
}

class ServerQueueTest : public QueueFixture {};

TEST_F(ServerQueueTest, FirstStartChoosesLiveAndRecordsTheInstallation) {
  Start();
  // The environment is stored as a number: 3 is live here, and the tests below use 2 for UAT.
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("currentServerEnviroment"), 3);
  EXPECT_TRUE(server->IsCurrentEnvironmentLive());
  EXPECT_EQ(server->GetBaseURI(), kLive);
  EXPECT_FALSE(server->GetAuthDetails().authInstallId.empty());
  EXPECT_EQ(server->GetAuthDetails().authGameEditionId, "android");
  EXPECT_TRUE(server->IsNewInstallation());
  EXPECT_TRUE(server->IsNewVersion());
  EXPECT_EQ(Engine::PlayerPrefs::GetString("installed_on_version_key"), Engine::Application::version());
  EXPECT_EQ(server->GetObjectTypesToKeepInCache(), (std::vector<std::string>{"base_inventory", "bank"}));
  EXPECT_TRUE(ZQServer::Server::ServerObjectFactory::GetRegisteredType("note").has_value());

  // Same version at the next start: the stored identity and environment stand.
  const std::string installId = server->GetAuthDetails().authInstallId;
  // The second Server is built directly and shares only the delegate and whatever outlives a
  // Server object, so an equal install id must have been read back from storage.
  server = std::make_unique<Server>();
  server->Initialise(&delegate);
  EXPECT_EQ(server->GetAuthDetails().authInstallId, installId);
  EXPECT_FALSE(server->IsNewVersion());
  EXPECT_FALSE(server->IsNewInstallation());
}

TEST_F(ServerQueueTest, UpdateKeepsTheFirstInstalledVersionAndMayOverwriteTheGameId) {
  Start();
  // Written behind the running server's back. The next Start has to pick it up: stored 2 gives
  // UAT, and UAT gives the test address.
  Engine::PlayerPrefs::SetInt("currentServerEnviroment", 2);
  Engine::Application::SetVersion("9.0.0.1");
  delegate.overwriteGameId = true;
  const std::string firstVersion = Engine::PlayerPrefs::GetString("installed_on_version_key");
  Start();
  EXPECT_TRUE(server->IsNewVersion());
  EXPECT_FALSE(server->IsNewInstallation());
  EXPECT_EQ(Engine::PlayerPrefs::GetString("installed_on_version_key"), firstVersion);
  EXPECT_EQ(server->GetAuthDetails().authGameEditionId, "swervix");
  EXPECT_EQ(server->GetAuthDetails().authGameEditionVersion, "9.0.0.1");
  EXPECT_EQ(server->GetCurrentEnviroment(), ServerEnviromentID::UAT);
  EXPECT_EQ(server->GetBaseURI(), kTest);
}

// The three callers pass a cache timeout of 0, so none can be served from an earlier answer. One
// exchange for all of them can only come from the equal request key, under which later callers
// join the item already queued.
TEST_F(ServerQueueTest, IdenticalRequestsShareOneExchangeAndHearInOrder) {
  StorePlayer();
  Start();
  http->Script("*", Ok());
  std::vector<int> order;
  std::vector<std::shared_ptr<ZQServer::Server::ResponseObjectHandler>> answers;
  std::string keys[3];
  for (int i = 0; i < 3; ++i) {
    // The positional arguments after the request are: key text, error callback, finished callback,
    // cached-answer callback, cache timeout in milliseconds and time-out in seconds, where -1 is
    // what callers pass when they set no limit of their own.
    keys[i] = server->QueueRequest(
        Get("notes"), "", nullptr,
        [&, i](std::shared_ptr<ZQServer::Server::ResponseObjectHandler> answer) {
          // i is captured by value, so each callback records its own place. The vectors are
          // captured by reference and must outlive the exchange.
          order.push_back(i);
          answers.push_back(answer);
        },
        nullptr, 0, -1);
  }
  EXPECT_EQ(keys[0], keys[1]);
  EXPECT_FALSE(keys[0].empty());
  ASSERT_TRUE(RunUntil([&] { return order.size() == 3; }, 400));
  EXPECT_EQ(Sent(), 1u);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  // The pointers are compared, not the contents: the callers share one answer object, so a change
  // made by one would be seen by the others.
  EXPECT_EQ(answers[0], answers[2]);
  EXPECT_EQ(TitleOf(answers[0]), "first");
}

// An answer's age is the device time minus its creation time, and it is fresh only while age <
// timeout. With the age held at 1000 ms, a timeout of 1001 serves it, while 1000 fails since 1000
// < 1000 is false, and 0 can never succeed.
TEST_F(ServerQueueTest, CachedAnswerFreshnessIsStrictlyLessThanTheTimeout) {
  StorePlayer();
  Start();
  http->Script("*", Ok());
  Heard first;
  Queue(Get("notes"), first);
  ASSERT_TRUE(RunUntilHeard(first));
  RunFor(1);  // the pass that empties the table
  int64_t created = first.finished[0]->GetCreationTime();

  struct Case {
    int64_t cacheTimeout;
    bool answeredAtOnce;
  };
  for (const Case c : {Case{1001, true}, Case{1000, false}, Case{0, false}}) {
    SCOPED_TRACE(c.cacheTimeout);
    // Set relative to the newest creation time, because each stale row below replaces the cached
    // answer and so moves the point from which the age counts.
    world.SetDeviceTime(created + 1000);
    const size_t before = Sent();
    Heard heard;
    Queue(Get("notes"), heard, c.cacheTimeout);
    // Checked before any frame runs: a fresh answer reaches the finished callback inside the
    // queueing call itself. A stale one goes to the cached callback at once, and the finished
    // callback follows after a real exchange.
    EXPECT_EQ(heard.finished.size(), c.answeredAtOnce ? 1u : 0u);
    EXPECT_EQ(heard.cached.size(), c.answeredAtOnce ? 0u : 1u);
    if (!c.answeredAtOnce) {
      ASSERT_TRUE(RunUntilHeard(heard));
      // The refetched answer becomes the cached one, so the next row must measure its 1000 ms from
      // here.
      created = heard.finished[0]->GetCreationTime();
      RunFor(1);
    }
    EXPECT_EQ(Sent() - before, c.answeredAtOnce ? 0u : 1u);
  }
}

TEST_F(ServerQueueTest, WithoutAPlayerOnlyForcedRequestsGo) {
  Start();
  http->Script("*", Ok());
  Heard unforced, forced;
  Queue(Get("notes"), unforced);
  Request create = Get("players");
  // This flag lets a request out before any player exists. Without it the request that creates the
  // player could never go.
  create.forceDoRequest = true;
  Queue(create, forced);
  ASSERT_TRUE(RunUntilHeard(forced));
  // The forced answer has already arrived. The extra time gives the unforced request a chance to
  // slip out, which the counts below would show.
  RunFor(2);
  EXPECT_EQ(unforced.count(), 0u);
  EXPECT_EQ(Sent(), 1u);
  EXPECT_EQ(Sent("https://live.swervix.test:743/players?*"), 1u);
}

// The reply carries freeze_requests with the value false and still freezes the queue: the key's
// presence decides, not its value. Code that tested the value instead would fail here.
TEST_F(ServerQueueTest, FreezeByPresenceEvenFalse) {
  StorePlayer();
  Start();
  http->ScriptOnce("*", FakeReply::Status(200, Envelope(200, R"({"hits": {}, "order": [], "extra_data": {"freeze_requests": false}})")));
  Heard frozen;
  Queue(Get("freeze"), frozen);
  RunFor(3);
  EXPECT_TRUE(server->GetRequestsFrozen());
  // The request whose own reply brought the freeze obeys it too, so its caller hears nothing. The
  // next test sets ignoreFrozenRequestsFlag on such a request in order to hear the answer.
  EXPECT_EQ(frozen.count(), 0u);

  // Frozen: a request that obeys the freeze is neither queued nor answered without a cached answer.
  Heard blocked;
  Queue(Get("notes"), blocked);
  RunFor(2);
  EXPECT_EQ(blocked.count(), 0u);
  // The one exchange counted is the freeze request itself.
  EXPECT_EQ(Sent(), 1u);

  // One that ignores it goes, and a reply without the key unfreezes.
  http->Script("*", Ok());
  Request ignoring = Get("notes");
  ignoring.ignoreFrozenRequestsFlag = true;
  Heard through;
  Queue(ignoring, through);
  ASSERT_TRUE(RunUntilHeard(through));
  EXPECT_EQ(through.finished.size(), 1u);
  EXPECT_FALSE(server->GetRequestsFrozen());
}

TEST_F(ServerQueueTest, WhileFrozenEveryCachedAnswerIsFresh) {
  StorePlayer();
  Start();
  http->ScriptOnce("*", Ok());
  Heard first;
  Queue(Get("notes"), first);
  ASSERT_TRUE(RunUntilHeard(first));
  RunFor(1);
  // Only one reply is scripted for the freezing request, and none follows it, so the later answer
  // titled "first" has to come from the cache.
  http->ScriptOnce("*", FakeReply::Status(200, Envelope(200, R"({"hits": {}, "order": [], "extra_data": {"freeze_requests": 1}})")));
  Request freezer = Get("freeze");
  freezer.ignoreFrozenRequestsFlag = true;
  Heard freezing;
  Queue(freezer, freezing);
  ASSERT_TRUE(RunUntilHeard(freezing));
  ASSERT_TRUE(server->GetRequestsFrozen());

  // Ten million milliseconds is close to three hours, far beyond the answer's creation. Together
  // with a timeout of 0 this could never count as fresh by the age rule, so only the freeze
  // explains the answer below.
  world.SetDeviceTime(kNow + 10'000'000);
  Heard stale;
  Queue(Get("notes"), stale, 0);
  // No frame runs between queueing and this check: the cached answer is handed over within the
  // call.
  EXPECT_EQ(stale.finished.size(), 1u);
  EXPECT_EQ(TitleOf(stale.finished[0]), "first");
}

TEST_F(ServerQueueTest, GetSendsTheSignedPayloadAsAQueryAndOtherMethodsAJsonBody) {
  StorePlayer("player 1");
  Start();
  http->Script("*", Ok());
  Heard get, post;
  // The ampersand would split the query if it were not escaped, so the value must appear as a%26b
  // in the address.
  Request query = Get("notes", Table{{"filter", ZQCore::Json::Value("a&b")}});
  // The object and the action become path segments after the URI, giving notes/n1/view. The POST
  // below sets neither and stays at notes.
  query.uriObject = "n1";
  query.action = "view";
  // A value in unAuthPayload travels as a parameter of its own, seen below as extra=7, rather than
  // within the request data.
  query.unAuthPayload.Set("extra", ZQCore::Json::Value(7));
  Queue(query, get);
  Request body = Get("notes", Table{{"title", ZQCore::Json::Value("x")}});
  body.method = "POST";
  Queue(body, post);
  ASSERT_TRUE(RunUntilHeard(get));
  ASSERT_TRUE(RunUntilHeard(post));

  const auto gets = http->SentMatching(FakeMatch(Method::Get, "*"));
  ASSERT_EQ(gets.size(), 1u);
  const std::string& url = gets[0].request.url;
  // rfind with position 0 can match only at the start, so this is a prefix test and fixes
  // install_id as the first parameter.
  EXPECT_EQ(url.rfind("https://live.swervix.test:743/notes/n1/view?install_id=", 0), 0u) << url;
  EXPECT_NE(url.find("&auth_player_id=player%201"), std::string::npos) << url;
  EXPECT_NE(url.find("&request_data_hash="), std::string::npos) << url;
  EXPECT_NE(url.find("&extra=7"), std::string::npos) << url;
  EXPECT_NE(url.find("a%26b"), std::string::npos) << url;
  EXPECT_TRUE(gets[0].request.body.empty());

  const auto posts = http->SentMatching(FakeMatch(Method::Post, "*"));
  ASSERT_EQ(posts.size(), 1u);
  // The player id stands in the address of a POST as well as in its body, and no other parameter
  // does.
  EXPECT_EQ(posts[0].request.url, "https://live.swervix.test:743/notes?auth_player_id=player%201");
  const auto* type = Engine::Http::FindHeader(posts[0].request.headers, "content-type");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(*type, "application/json");
  Table sent = Data(posts[0].request.body);
  EXPECT_EQ(*sent["auth_player_id"].AsText(), "player 1");
  EXPECT_TRUE(sent.Contains("request_data_hash"));
  // request_data is a JSON text held as a string inside the JSON body, so the title is looked for
  // as a quoted fragment of that text.
  EXPECT_NE(sent["request_data"].AsText()->find("\"title\":\"x\""), std::string::npos);
}

TEST_F(ServerQueueTest, NothingIsSentWithoutAnAddressOrANetwork) {
  StorePlayer();
  Server::SetBaseAddresses("", "");
  Start();
  http->Script("*", Ok());
  Heard heard;
  Queue(Get("notes"), heard);
  RunFor(2);
  EXPECT_EQ(Sent(), 0u);

  Server::SetBaseAddresses(kLive, kTest);
  // The new addresses are followed by another Start before anything more is queued.
  Start();
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
  // The same listener serves both requests. The total of one exchange at the end shows that the
  // request queued before the second Start was not carried over.
  Queue(Get("notes"), heard);
  RunFor(2);
  EXPECT_EQ(Sent(), 0u);
  // Loss of the network leaves the request waiting without an error. It goes out once any
  // connection is reported, here a mobile one.
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  ASSERT_TRUE(RunUntilHeard(heard));
  EXPECT_EQ(Sent(), 1u);
}

// The identity and signatures would travel in clear, or to no host at all.
TEST_F(ServerQueueTest, BaseAddressesThatAreNotWholeSafeAddressesAreRefused) {
  StorePlayer();
  // The first address is plain http to a host that is not local, and the second opens an IPv6
  // bracket without closing it. Each is refused with its own error line, both are left empty, and
  // the call returns false.
  EXPECT_FALSE(Server::SetBaseAddresses("http://live.swervix.test/", "https://[::1"));
  world.ExpectLog(Engine::Log::Level::Error, "'http://live.swervix.test/': plain http://");
  world.ExpectLog(Engine::Log::Level::Error, "'https://[::1': the IPv6 address");
  EXPECT_EQ(Server::LiveBaseAddress(), "");
  EXPECT_EQ(Server::TestBaseAddress(), "");
  Start();
  http->Script("*", Ok());
  Heard heard;
  Queue(Get("notes"), heard);
  RunFor(2);
  EXPECT_EQ(Sent(), 0u);

  // Plain http is accepted for the loopback address, and the missing final slash is added. The
  // stored value differs from the one passed in.
  EXPECT_TRUE(Server::SetBaseAddresses("http://127.0.0.1:8080", "https://test.swervix.test:743/"));
  EXPECT_EQ(Server::LiveBaseAddress(), "http://127.0.0.1:8080/");
}

// Status rows whose item is repeated or left, and what the queue does afterwards.
TEST_F(ServerQueueTest, KnownStatusRows) {
  // Each row sends one request, gets the row's status once, and would get a normal answer to any
  // further try. The columns say whether that second try happens and whether the queue stays
  // paused at the end.
  struct Case {
    const char* name;
    FakeReply reply;
    bool withPlayer;
    bool sentAgainAfter30s;  // then answered
    bool pausedForGood;
  };
  const Case cases[] = {
      {"202", FakeReply::Status(202), true, true, false},
      {"421 with a player", FakeReply::Status(421), true, true, false},
      {"503", FakeReply::Status(503), true, false, true},
      {"428", FakeReply::Status(428), true, false, true},
      {"423", FakeReply::Status(423), true, false, true},
      {"426", FakeReply::Status(426), true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows share the stored preferences, so they are wiped before the player is stored again.
    // Otherwise a row would start with the environment and identity its predecessor left.
    Engine::PlayerPrefs::DeleteAll();
    if (c.withPlayer) StorePlayer();
    Start();
    http->ClearScripts();
    // The one-time reply is consumed first, and the general script answers whatever comes after
    // it.
    http->ScriptOnce("*", c.reply);
    http->Script("*", Ok());
    // The fake HTTP client keeps its record across rows, so each row counts from here.
    const size_t before = Sent();
    Heard heard;
    Queue(Get("notes"), heard);
    // The clock in this row: after 1 s the request is sent and the queue is paused, at 30 s
    // nothing has changed, by 32 s rows 202 and 421 have sent again, and by 33 s their callers
    // have the answer. The other rows are still paused with nothing reported.
    RunFor(1);
    EXPECT_EQ(Sent() - before, 1u);
    EXPECT_TRUE(server->IsQueuePaused());
    RunFor(29);
    EXPECT_EQ(Sent() - before, 1u);
    EXPECT_EQ(heard.count(), 0u);
    RunFor(2);
    EXPECT_EQ(Sent() - before, c.sentAgainAfter30s ? 2u : 1u);
    RunFor(1);
    EXPECT_EQ(heard.finished.size(), c.sentAgainAfter30s ? 1u : 0u);
    EXPECT_EQ(heard.errors.size(), 0u);
    EXPECT_EQ(server->IsQueuePaused(), c.pausedForGood);
    // The row's server is gone before the next row clears the preferences it works from.
    server.reset();
  }
}

TEST_F(ServerQueueTest, ForcedUpgradeShowsItsPopupOnTheCanvasFromTheDelegatesTemplate) {
  Engine::GameObject* canvas = Engine::GameObject::Create("Canvas");
  canvas->AddComponent<Engine::Canvas>();
  auto* coreUIInterface =
      Engine::GameObject::Create("CoreUIInterface")->AddComponent<ZQCore::Interface::CoreUIInterface>();
  // The canvas is assigned before CoreUI is initialised with the interface object, and the popup
  // is later expected as a child of this canvas.
  coreUIInterface->m_canvas = canvas;
  ZQCore::CoreUI coreUI;
  coreUI.Initialise(coreUIInterface);
  ZQCore::Umbrella::InitialiseCoreUmbrella(nullptr, nullptr, nullptr, nullptr, nullptr, &coreUI, nullptr, nullptr,
                                           nullptr, nullptr);
  // The factory is registered under the delegate's name for the template, so this has to happen
  // before the loop below overwrites that name.
  Engine::Templates::Register<ZQServer::UI::PopupForceUpgrade>(delegate.forceUpgradeTemplate, [] {
    Engine::GameObject* root = Engine::GameObject::Create("TestForceUpgrade");
    root->AddComponent<ZQServer::UI::PopupForceUpgrade>();
    return root;
  });
  StorePlayer();
  http->Script("*", FakeReply::Status(426));

  // The braces hold copies made before the first round, so clearing the delegate's name in round
  // one does not lose it: round two puts it back.
  for (const std::string& popupTemplate : {std::string(), delegate.forceUpgradeTemplate}) {
    SCOPED_TRACE(popupTemplate);
    delegate.forceUpgradeTemplate = popupTemplate;
    Start();
    Heard heard;
    Queue(Get("notes"), heard);
    RunFor(2);
    EXPECT_TRUE(server->IsQueuePaused());
    EXPECT_EQ(heard.count(), 0u);
    auto* popup = Engine::Object::FindObjectOfType<ZQServer::UI::PopupForceUpgrade>();
    // A popup must exist exactly when a template is named. In the other case the queue is still
    // paused and no caller hears anything, but nothing is shown.
    ASSERT_EQ(popup != nullptr, !popupTemplate.empty());
    EXPECT_EQ(ZQCore::PopUpBase::NumPopupsActive(), popupTemplate.empty() ? 0 : 1);
    if (popup) {
      EXPECT_EQ(popup->transform()->parent(), canvas->transform());
    }
  }
}

// With a player, 421 leaves the environment alone and repeats after a pause, as the table above
// has it. Without one it moves from live, 3, to UAT, 2, and repeats the request at the test
// address at once. The lower environment is stored, so the next Start begins there.
TEST_F(ServerQueueTest, RedirectWithoutAPlayerStepsTheEnvironmentDown) {
  Start();
  http->ScriptOnce("https://live.*", FakeReply::Status(421));
  http->Script("https://test.*", Ok());
  Request create = Get("players");
  create.forceDoRequest = true;
  Heard heard;
  Queue(create, heard);
  ASSERT_TRUE(RunUntilHeard(heard));
  EXPECT_EQ(heard.finished.size(), 1u);
  EXPECT_EQ(Sent("https://live.*"), 1u);
  EXPECT_EQ(Sent("https://test.*"), 1u);
  EXPECT_EQ(server->GetCurrentEnviroment(), ServerEnviromentID::UAT);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("currentServerEnviroment"), 2);
  Start();
  EXPECT_EQ(server->GetBaseURI(), kTest);
}

// A missing connection is no fault of the request, so it is repeated without end and its caller
// hears nothing. A connection that yields no response counts against a limit of two repeats, and
// then the caller gets -101.
TEST_F(ServerQueueTest, NoConnectionRepeatsWithoutLimitNoResponseTwice) {
  StorePlayer();
  Start();
  http->Script("*/lost?*", FakeReply::NoConnection());
  http->Script("*/broken?*", FakeReply::NoResponse());
  Heard lost, broken;
  Queue(Get("lost"), lost);
  Queue(Get("broken"), broken);
  ASSERT_TRUE(RunUntilHeard(broken));
  ASSERT_EQ(broken.errors.size(), 1u);
  EXPECT_EQ(Code(broken.errors[0]), -101);
  EXPECT_EQ(Status(broken.errors[0]), "Max retries exceeded");
  // One first try and two repeats.
  EXPECT_EQ(Sent("*/broken?*"), 3u);
  RunFor(3);
  EXPECT_GT(Sent("*/lost?*"), 4u);
  EXPECT_EQ(lost.count(), 0u);
}

TEST_F(ServerQueueTest, LateReplyAfterTheTimeOutIsHeardOnceAsTimeOut) {
  StorePlayer();
  Start();
  http->Script("*", Ok().After(3));
  Heard heard;
  // The reply takes 3 s and the caller waits 1 s, so the error is due well before the 2 s mark,
  // while the exchange itself runs on.
  Queue(Get("notes"), heard, 0, 1.0f);
  RunFor(2);
  ASSERT_EQ(heard.errors.size(), 1u);
  EXPECT_EQ(Code(heard.errors[0]), -100);
  EXPECT_EQ(Status(heard.errors[0]), "Max specified timeout reached");
  // By now the reply has arrived. The count must stay at one, since the caller was already told of
  // the time-out.
  RunFor(4);
  EXPECT_EQ(heard.count(), 1u);
  // The late reply was still taken into the cache.
  Heard again;
  Queue(Get("notes"), again, 60'000);
  // Heard without running a frame, so the answer can only be the cached one.
  ASSERT_EQ(again.finished.size(), 1u);
  EXPECT_EQ(TitleOf(again.finished[0]), "first");
}

TEST_F(ServerQueueTest, ErrorTables) {
  struct Case {
    const char* name;
    FakeReply reply;
    int code;
    const char* status;
    bool hasResources;
  };
  // The code is the HTTP status unless an envelope gives its own, as in the last row, where 404
  // replaces the 200. The status text is the message if the reply has one, otherwise a text for
  // the HTTP status. Resources are passed on only from an envelope.
  const Case cases[] = {
      {"not JSON", FakeReply::Status(500, "<html>"), 500, "HTTP 500", false},
      {"empty body on 200", FakeReply::Status(200, ""), 200, "OK", false},
      {"error form", FakeReply::Status(401, R"({"status": 401, "message": "bad signature"})"), 401, "bad signature", false},
      {"no envelope", FakeReply::Status(200, R"({"response": "{\"resources\": {}}"})"), 200, "OK", false},
      {"failure envelope", FakeReply::Status(200, Envelope(404, R"({"why": 1})", std::nullopt, "missing")), 404,
       "missing", true},
  };
  StorePlayer();
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    http->ClearScripts();
    http->Script("*", c.reply);
    Heard heard;
    // Each row asks for a different URI, so no row can join or reuse the request of another.
    Queue(Get(std::string("errors/") + c.name), heard);
    ASSERT_TRUE(RunUntilHeard(heard));
    ASSERT_EQ(heard.errors.size(), 1u);
    EXPECT_EQ(Code(heard.errors[0]), c.code);
    EXPECT_EQ(Status(heard.errors[0]), c.status);
    EXPECT_EQ(heard.errors[0].Contains("resources"), c.hasResources);
  }
}

TEST_F(ServerQueueTest, CodeZeroEnvelopeEndsTheItemSoAnIdenticalRequestIsSentAgain) {
  StorePlayer();
  Start();
  http->Script("*", FakeReply::Status(200, Envelope(0, "{}")));
  Heard first;
  const std::string key = Queue(Get("notes"), first);
  RunFor(2);
  EXPECT_EQ(first.count(), 0u);
  // The item may have left the queue already or still be there marked as an error. Both are
  // accepted, but it must not remain in a state that a new caller could join.
  const auto* item = server->GetRequestQueue().Find(key);
  if (item) {
    EXPECT_EQ((*item)->status, QueueStatus::ERROR);
  }
  Heard second;
  Queue(Get("notes"), second);
  RunFor(2);
  // Two exchanges show that the second request did not attach itself to the dead first one, whose
  // caller would have waited for ever.
  EXPECT_EQ(Sent(), 2u);
}

// A record that cannot be compared with its cached copy.
class Broken : public ServerObjectDocument {
 public:
  // The comparison is made only when a copy is already cached, so the first reply passes and the
  // second one throws.
  bool IsNewer(const ServerObjectBase* /*cached*/) const override { throw std::runtime_error("unreadable record"); }
};

TEST_F(ServerQueueTest, AnExceptionWhileHandlingTheReplyIsReportedOnceAsMinusOne) {
  ZQServer::Server::ServerObjectFactory::RegisterType<Broken>("broken");
  StorePlayer();
  Start();
  http->Script("*", FakeReply::Status(200, Envelope(200, R"({"hits": {"b1": {"object_type": "broken", "object_id": "b1"}}, "order": ["b1"]})")));
  Heard first;
  Queue(Get("broken"), first);
  ASSERT_TRUE(RunUntilHeard(first));
  ASSERT_EQ(first.finished.size(), 1u);
  // Gives the first item time to leave the queue, so the identical request below starts an
  // exchange of its own.
  RunFor(1);
  Heard heard;
  Queue(Get("broken"), heard);  // the second copy meets the first in the cache
  ASSERT_TRUE(RunUntilHeard(heard));
  RunFor(1);
  ASSERT_EQ(heard.errors.size(), 1u);
  EXPECT_EQ(heard.finished.size(), 0u);
  EXPECT_EQ(Code(heard.errors[0]), -1);
  // The exception's what() text becomes the status, so it reaches the caller unchanged.
  EXPECT_EQ(Status(heard.errors[0]), "unreadable record");
}

TEST_F(ServerQueueTest, ReplyTimeSetsTheClockOffsetOfTheNextRequest) {
  StorePlayer();
  Start();
  // Held so that the device clock reads kNow while each frame runs.
  world.SetDeviceTime(kNow);
  world.Step();
  // The single step shows how far one frame moves the clock. Pinning the device time that much
  // below kNow makes it read kNow during a frame: if a frame adds 16 ms, it is pinned at kNow -
  // 16.
  pinnedDeviceTime = kNow - (ZQCore::Utils::TimeUtils::GetEpochTimeMills() - kNow);
  http->Script("*", FakeReply::Status(200, Envelope(200, NoteResources(), kNow + 1000)));
  Heard heard;
  Queue(Get("notes"), heard);
  ASSERT_TRUE(RunUntilHeard(heard));
  // The reply's time is kNow + 1000 and the device reads kNow, so the offset is 1000 ms.
  EXPECT_EQ(server->GetUTCOffset(), 1000);
  EXPECT_EQ(server->GetServerAdjustedEpochTimeMills(), ZQCore::Utils::TimeUtils::GetEpochTimeMills() + 1000);
  Heard next;
  // A different URI, so this request is built afresh and carries the offset learned from the first
  // reply.
  Queue(Get("other"), next);
  ASSERT_TRUE(RunUntilHeard(next));
  const auto sent = http->SentMatching("*/other?*");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].request.url.find("&utc_offset=1000&"), std::string::npos) << sent[0].request.url;
}

TEST_F(ServerQueueTest, UrlOverrideIsSentPlainAndAnsweredByStatus) {
  Start();  // no player needed when forced
  http->Script("https://cdn.test/ok", FakeReply::Status(200, "anything"));
  http->Script("https://cdn.test/gone", FakeReply::Status(404));
  Request ok;
  ok.urlOverride = "https://cdn.test/ok";
  ok.forceDoRequest = true;
  // Copied after the force flag is set, so both requests have it.
  Request gone = ok;
  gone.urlOverride = "https://cdn.test/gone";
  Heard okHeard, goneHeard;
  Queue(ok, okHeard);
  Queue(gone, goneHeard);
  ASSERT_TRUE(RunUntilHeard(okHeard));
  ASSERT_TRUE(RunUntilHeard(goneHeard));
  ASSERT_EQ(okHeard.finished.size(), 1u);
  // The body is not parsed, so success comes with a null answer. A finished callback for an
  // overridden address must not dereference it.
  EXPECT_EQ(okHeard.finished[0], nullptr);
  ASSERT_EQ(goneHeard.errors.size(), 1u);
  // The whole table is compared: it holds the code and nothing else, with no status text to rely
  // on.
  EXPECT_EQ(goneHeard.errors[0], (Table{{"code", ZQCore::Json::Value(404)}}));
  EXPECT_EQ(http->SentMatching("https://cdn.test/ok")[0].request.url, "https://cdn.test/ok");
}

TEST_F(ServerQueueTest, PausedQueueSendsNothingAndAnApplicationPauseRunsAPassAtOnce) {
  StorePlayer();
  Start();
  http->Script("*", Ok());
  Heard heard;
  server->PauseQueue();
  Queue(Get("notes"), heard);
  RunFor(2);
  EXPECT_EQ(Sent(), 0u);
  server->UnPauseQueue();
  server->DoOnApplicationPause(true);
  // Checked before any frame, so the send happened inside DoOnApplicationPause. Unpausing alone
  // comes first because a paused queue sends nothing.
  EXPECT_EQ(Sent(), 1u);
  ASSERT_TRUE(RunUntilHeard(heard));
  EXPECT_EQ(heard.finished.size(), 1u);
}

TEST_F(ServerQueueTest, AMethodTheTransportDoesNotKnowEndsOnceAsAnErrorAndLeavesTheQueue) {
  StorePlayer();
  Start();
  http->Script("*", Ok());
  // Method names are matched by exact case: "post" is refused although POST is accepted.
  for (const std::string method : {"post", "DELETE", ""}) {
    SCOPED_TRACE(method);
    Request request = Get("odd/" + method);
    request.method = method;
    Heard heard;
    const std::string key = Queue(request, heard);
    RunFor(3);
    ASSERT_EQ(heard.errors.size(), 1u);
    EXPECT_EQ(heard.finished.size(), 0u);
    EXPECT_EQ(Code(heard.errors[0]), -1);
    EXPECT_NE(Status(heard.errors[0]).find("\"" + method + "\""), std::string::npos) << Status(heard.errors[0]);
    // A refused item has to leave the queue, or each later pass would meet it again and log it
    // again.
    EXPECT_EQ(server->GetRequestQueue().Find(key), nullptr);
  }
  EXPECT_EQ(Sent(), 0u);
  size_t warned = 0;
  for (const auto& line : world.logLines()) warned += line.text.find("unknown HTTP method") != std::string::npos;
  EXPECT_EQ(warned, 3u) << "once per request, not once per pass";
}

TEST_F(ServerQueueTest, ACallbackThatThrowsIsLoggedAndTheOtherCallersStillHear) {
  StorePlayer();
  Start();
  http->Script("*/notes?*", Ok());
  http->Script("*/missing?*", FakeReply::Status(200, Envelope(404, "{}", std::nullopt, "missing")));
  // The parameter is generic so that the same lambda fits the error callback, which takes a table,
  // and the answer callbacks, which take a shared pointer.
  const auto throws = [](const auto&) -> void { throw std::runtime_error("caller bug"); };

  Heard answered;
  // The throwing caller is queued first. If its exception stopped the delivery, the second caller
  // would never hear.
  server->QueueRequest(Get("notes"), "", nullptr, throws, nullptr, 0, -1);
  Queue(Get("notes"), answered);
  ASSERT_TRUE(RunUntilHeard(answered));
  EXPECT_EQ(answered.finished.size(), 1u);
  RunFor(1);

  // A fresh cached answer is given inside QueueRequest.
  EXPECT_NO_THROW(server->QueueRequest(Get("notes"), "", nullptr, throws, nullptr, 60'000, -1));

  Heard stale;
  // With a timeout of 0 the cached answer is stale and goes to the throwing cached callback. The
  // request must still be sent and finish normally.
  server->QueueRequest(
      Get("notes"), "", nullptr,
      [&stale](std::shared_ptr<ZQServer::Server::ResponseObjectHandler> answer) { stale.finished.push_back(answer); },
      throws, 0, -1);
  ASSERT_TRUE(RunUntilHeard(stale));
  EXPECT_EQ(stale.finished.size(), 1u);

  Heard failed;
  server->QueueRequest(Get("missing"), "", throws, nullptr, nullptr, 0, -1);
  Queue(Get("missing"), failed);
  ASSERT_TRUE(RunUntilHeard(failed));
  EXPECT_EQ(failed.errors.size(), 1u);

  size_t logged = 0;
  for (const auto& line : world.logLines())
    logged += line.level == Engine::Log::Level::Error && line.text.find("callback threw: caller bug") != std::string::npos;
  // One line for each throw: the finished callback, the fresh cached answer, the stale cached
  // answer and the error callback.
  EXPECT_EQ(logged, 4u);
  world.ExpectLog(Engine::Log::Level::Error, "callback threw: caller bug");
}

TEST_F(ServerQueueTest, AReplyOverTheCapEndsAsAnErrorAndIsNotFetchedAgain) {
  StorePlayer();
  Start();
  Engine::Http::SetMaxReplyBytes(64);
  http->Script("*/notes?*", Ok());  // its envelope alone is over 64 bytes
  // 65 characters, one more than the cap allows.
  http->Script("https://cdn.test/big", FakeReply::Status(200, std::string(65, 'x')));
  Request big;
  big.urlOverride = "https://cdn.test/big";
  big.forceDoRequest = true;
  Heard notes, file;
  Queue(Get("notes"), notes);
  Queue(big, file);
  RunFor(3);
  ASSERT_EQ(notes.errors.size(), 1u);
  EXPECT_EQ(notes.finished.size(), 0u);
  // The code stays the HTTP status, so an error can carry 200. Callers cannot take that code alone
  // as success.
  EXPECT_EQ(Code(notes.errors[0]), 200);
  EXPECT_EQ(Status(notes.errors[0]), "the reply is larger than 64 bytes (received)");
  ASSERT_EQ(file.errors.size(), 1u);
  EXPECT_EQ(file.finished.size(), 0u);
  EXPECT_EQ(file.errors[0], (Table{{"code", ZQCore::Json::Value(200)}}));
  // One exchange for each request: unlike a missing response, an oversized reply is not tried
  // again.
  EXPECT_EQ(Sent(), 2u);
}

}  // namespace
