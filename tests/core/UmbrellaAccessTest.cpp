// The facade's access objects, one table per area: each operation answers its "without" column
// before the entry is registered (present-kind ones also log), and reaches the right manager
// operation with the right arguments once it is.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdSystemBase.h"
#include "analytics/BaseSchema.h"
#include "common/TestWorld.h"
#include "core/UmbrellaFakes.h"
#include "core/loading/ZQLoadManager.h"
#include "core/localisation/TextManager.h"
#include "core/umbrella/AdsAccess.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/AttributionAccess.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/CrossPromotionAccess.h"
#include "core/umbrella/GDPRAccess.h"
#include "core/umbrella/GameCoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/HapticsAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/RatingAccess.h"
#include "core/umbrella/ServerAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace CoreTest {
namespace {

using Engine::GameObject;
using Engine::Log::Level;
using Engine::Testing::World;
using ZQCore::Umbrella;

// One operation: `call` performs it and shows its answer ("" for none); `recorded` is the manager
// call it makes, `with` and `without` its answer with and without the manager; `logs` marks the
// present kind, which logs when the manager is missing.
template <class Access>
struct Op {
  // Labels failures and, where logs is set, is also the text CheckTable looks for in the error
  // log, so such a row must carry the logged name exactly.
  std::string name;
  // Run at least twice, without and with the manager, so a call that fills a captured variable has
  // to reset it first.
  std::function<std::string(Access&)> call;
  // The whole call as the Recorder writes it, arguments included. A callback shows as "fn" when
  // set and as "nofn" when empty, so a dropped callback is noticed too.
  std::string recorded;
  std::string with;
  std::string without;
  bool logs = false;
};

// Runs every operation without the manager, then registers it and runs them again.
template <class Access>
void CheckTable(World& world, const std::vector<Op<Access>>& ops, const std::function<Access&()>& access,
                const std::function<void()>& registerManager, const Recorder& recorder) {
  // The entry must still be unregistered when CheckTable begins; with a manager in place this loop
  // would meet the other column. The access object is fetched anew for each call.
  for (const Op<Access>& op : ops) {
    EXPECT_EQ(op.call(access()), op.without) << op.name << " without its manager";
    if (op.logs) world.ExpectLog(Level::Error, op.name);
  }
  // Operations without an answer give "" either way, so only the empty record shows that nothing
  // reached the fake before registration.
  EXPECT_TRUE(recorder.calls.empty()) << recorder.Last();
  registerManager();
  for (const Op<Access>& op : ops) {
    // Remembered for each operation, so that a call forwarded twice, or not at all, fails under
    // its own name.
    size_t before = recorder.calls.size();
    EXPECT_EQ(op.call(access()), op.with) << op.name;
    // An assertion, because back() below needs an entry. It leaves only CheckTable when it fails;
    // the calling test goes on.
    ASSERT_EQ(recorder.calls.size(), before + 1) << op.name << " makes one manager call";
    EXPECT_EQ(recorder.calls.back(), op.recorded) << op.name;
  }
}

TEST(ServerAccess, ForwardsToTheBackEndServices) {
  World world;
  using ZQCore::ServerAccess;
  // The three identifiers differ, so a getter that reads the wrong field of the authentication
  // data is caught.
  FakeServer server;
  server.auth.authPlayerId = "p1";
  server.auth.authInstallId = "i1";
  server.auth.authGameEditionId = "e1";
  server.auth.freezeRequests = true;
  server.adjustedMills = 1709294400123;
  FakeClientAB clientAB;
  FakePlayerHandler player;
  player.countryCode = "GB";

  // Only the server's and the A/B system's calls are recorded; the rest answers through fields.
  std::vector<Op<ServerAccess>> recorded = {
      {"ServerAccess.AddRequest",
       [](ServerAccess& a) {
         // The key that comes back is built from the endpoint, "users" giving "key:users". An
         // empty key is the caller's sign that the request was not queued.
         ZQServer::Server::Request request;
         request.endpoint = "users";
         return a.AddRequest(
             request, "grp", [](const ZQCore::Json::Table&) {},
             [](std::shared_ptr<ZQServer::Server::ResponseObjectHandler>) {}, nullptr, 60000, -1);
       },
       R"(QueueRequest("users", "grp", fn, fn, nofn, 60000, -1))", "key:users", "", true},
      {"ServerAccess.WriteOutCache",
       [](ServerAccess& a) {
         // Called without an argument; the access fills in false for the manager.
         a.WriteOutCache();
         return std::string();
       },
       "WriteOutCache(false)", "", "", true},
  };
  // One registration covers all three services, but only the server's record is watched. The A/B
  // system keeps its own record and is checked by itself afterwards.
  CheckTable<ServerAccess>(
      world, recorded, []() -> ServerAccess& { return Umbrella::Server(); },
      [&] { Umbrella::InitialiseServerUmbrella(&server, &clientAB, &player); }, server);

  // Show puts quotes around text, which tells an existing value from "none". Answers returned
  // without Show, such as the player identifier, appear bare.
  EXPECT_EQ(Show(Umbrella::Server().GetClientABGroupIDFromTestID("t1")), R"("group-t1")");
  EXPECT_EQ(clientAB.Last(), R"(GetGroupIDFromTestID("t1"))");

  // Has no column for a recorded call, since these answers are read from the fakes' fields.
  struct Answer {
    std::string name;
    std::function<std::string()> call;
    std::string with;
  };
  const std::vector<Answer> answers = {
      {"GetHasAuthPlayer", [] { return Show(Umbrella::Server().GetHasAuthPlayer()); }, "true"},
      {"GetRequestsFrozen", [] { return Show(Umbrella::Server().GetRequestsFrozen()); }, "true"},
      {"GetPlayerID", [] { return Umbrella::Server().GetPlayerID(); }, "p1"},
      {"GetInstallID", [] { return Umbrella::Server().GetInstallID(); }, "i1"},
      {"GetPlatformID", [] { return Umbrella::Server().GetPlatformID(); }, "e1"},
      {"GetIsLiveEnvironment", [] { return Show(Umbrella::Server().GetIsLiveEnvironment()); }, "true"},
      {"GetServerAdjustedEpochTimeMills",
       [] { return Show(Umbrella::Server().GetServerAdjustedEpochTimeMills()); }, "1709294400123"},
      {"GetServerAdjustedEpochDateTime",
       [] {
         // The date is turned back into milliseconds to compare it as a number. The final 123
         // shows that the fraction of a second survives.
         return Show(ZQCore::Utils::TimeUtils::ConvertDateTimeToEpochTime(
             Umbrella::Server().GetServerAdjustedEpochDateTime()));
       },
       "1709294400123"},
      {"GetGameSegmentId", [] { return Show(Umbrella::Server().GetGameSegmentId()); }, R"("segment-7")"},
      {"GetPlayerCountryCode", [] { return Show(Umbrella::Server().GetPlayerCountryCode()); }, R"("GB")"},
  };
  for (const Answer& answer : answers) EXPECT_EQ(answer.call(), answer.with) << answer.name;
  // Having a player depends on the identifier not being empty, and is worked out at the time of
  // asking.
  server.auth.authPlayerId.clear();
  EXPECT_FALSE(Umbrella::Server().GetHasAuthPlayer());
}

TEST(ServerAccess, WithoutItsServicesTheServerIsMissingButPlayerFactsAreNone) {
  World world;
  // Separates two kinds of absence. A question to the server without a server is logged as an
  // error; an unknown segment or country is an ordinary state and stays silent.
  struct Case {
    std::string name;
    std::function<std::string()> call;
    std::string without;
    bool logs;
  };
  const std::vector<Case> cases = {
      {"GetHasAuthPlayer", [] { return Show(Umbrella::Server().GetHasAuthPlayer()); }, "false", true},
      {"GetRequestsFrozen", [] { return Show(Umbrella::Server().GetRequestsFrozen()); }, "false", true},
      {"GetPlayerID", [] { return Umbrella::Server().GetPlayerID(); }, "", true},
      {"GetIsLiveEnvironment", [] { return Show(Umbrella::Server().GetIsLiveEnvironment()); }, "false", true},
      {"GetServerAdjustedEpochTimeMills",
       [] { return Show(Umbrella::Server().GetServerAdjustedEpochTimeMills()); }, "0", true},
      {"GetServerAdjustedEpochDateTime",
       [] {
         // The default date is the epoch itself, which converts to 0 like the default of the
         // millisecond getter.
         return Show(ZQCore::Utils::TimeUtils::ConvertDateTimeToEpochTime(
             Umbrella::Server().GetServerAdjustedEpochDateTime()));
       },
       "0", true},
      {"GetClientABGroupIDFromTestID",
       [] { return Show(Umbrella::Server().GetClientABGroupIDFromTestID("t")); }, "none", true},
      {"GetGameSegmentId", [] { return Show(Umbrella::Server().GetGameSegmentId()); }, "none", false},
      {"GetPlayerCountryCode", [] { return Show(Umbrella::Server().GetPlayerCountryCode()); }, "none", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), c.without) << c.name;
    // Compared with the flag in both directions, so an error logged for a silent operation fails
    // just as a lacking one does.
    EXPECT_EQ(world.HasLog(Level::Error, "ServerAccess." + c.name), c.logs) << c.name;
    if (c.logs) world.ExpectLog(Level::Error, "ServerAccess." + c.name);
  }
}

TEST(AdsAccess, ForwardsOnlyWhileTheAdsManagerObjectExists) {
  World world;
  using ZQCore::AdsAccess;
  GameObject* nativeView = GameObject::Create("native");
  // Shared by the calls below through references; each call resets its variable, because the table
  // is run three times: unregistered, registered and after destruction.
  int finished = 0;
  std::string lastResult;
  std::vector<Op<AdsAccess>> ops = {
      {"CanShowInterstitialAd", [](AdsAccess& a) { return Show(a.CanShowInterstitialAd("menu")); },
       R"(CanShowInterstitial("menu", false))", "true", "false"},
      {"ShowInterstitialAd",
       [&](AdsAccess& a) {
         finished = 0;
         // Without a manager the callback is not run at all, so game code must not wait for it as
         // its only way on. With one, the access adds the final false itself.
         a.ShowInterstitialAd("menu", [&] { ++finished; });
         return "called " + Show(finished);
       },
       R"(TryToShowInterstitial("menu", fn, false))", "called 1", "called 0"},
      {"ShowRewardAd",
       [&](AdsAccess& a) {
         // The placeholder text tells "callback never ran" from any real result. With the manager
         // the result shows as its number, 3.
         lastResult = "no result";
         a.ShowRewardAd("shop", [&](ZQAds::Ads::VideoResult result) { lastResult = Show(result); });
         return lastResult;
       },
       R"(ShowRewardAdAd("shop", fn))", "3", "no result"},
      {"SetBannerAdsEnabled",
       [](AdsAccess& a) {
         a.SetBannerAdsEnabled(true);
         return std::string();
       },
       "EnableBannerAds(true)", "", ""},
      {"SetBannerSizeToRegular",
       [](AdsAccess& a) {
         a.SetBannerSizeToRegular();
         return std::string();
       },
       "SetBannerSizeToRegular()", "", ""},
      {"SetBannerSizeToRectangular",
       [](AdsAccess& a) {
         a.SetBannerSizeToRectangular();
         return std::string();
       },
       "SetBannerSizeToRectangular()", "", ""},
      {"SetBannerBackgroundColor",
       [](AdsAccess& a) {
         a.SetBannerBackgroundColor({1, 0.5f, 0, 1});
         return std::string();
       },
       "SetBannerBackgroundColor(rgba(1,0.5,0,1))", "", ""},
      {"ShowNativeAd",
       [&](AdsAccess& a) {
         // The view counts only as a pointer that must arrive non-null; the recorded text does not
         // say which object it was.
         a.ShowNativeAd("native", nativeView, [] {});
         return std::string();
       },
       R"(ShowNativeAd("native", ptr, fn))", "", ""},
  };
  // The ads manager is a component, so it can vanish with its object while the umbrella still has
  // it registered. The host is kept in a variable to bring that about below.
  GameObject* host = GameObject::Create("AdsManager");
  auto* ads = host->AddComponent<FakeAdsManager>();
  CheckTable<AdsAccess>(
      world, ops, []() -> AdsAccess& { return Umbrella::Ads(); },
      [&] { Umbrella::InitialiseAdsUmbrella(ads); }, *ads);

  size_t callsBefore = ads->calls.size();
  // Destroys the host and with it the component. The test does not clear the umbrella's entry, so
  // the access has to notice the destruction by itself and fall back to the answers of the
  // "without" column.
  Engine::Object::DestroyImmediate(host);
  for (const Op<AdsAccess>& op : ops)
    EXPECT_EQ(op.call(Umbrella::Ads()), op.without) << op.name << " once destroyed";
  EXPECT_EQ(ads->calls.size(), callsBefore);
}

TEST(AdsAccess, WaterfallStatusListsTheProvidersThatReportOne) {
  World world;
  // The expected value is an optional that holds an empty table, which is not equal to
  // std::nullopt. The two answers mean different things here, and callers can tell them apart.
  EXPECT_EQ(Umbrella::Ads().GetProvidersWaterfallStatus(), ZQCore::Json::Table())
      << "no manager: an empty table";

  auto* ads = GameObject::Create("AdsManager")->AddComponent<FakeAdsManager>();
  Umbrella::InitialiseAdsUmbrella(ads);
  // These two stay silent by returning no table. They are locals whose addresses go into the
  // manager's list, so they must live as long as that list is asked.
  FakeAdsProvider silentA("A", std::nullopt), silentB("B", std::nullopt);
  ads->providers = {&silentA, &silentB};
  EXPECT_EQ(Umbrella::Ads().GetProvidersWaterfallStatus(), std::nullopt)
      << "no provider reports: no table at all";

  FakeAdsProvider first("IronSource", ZQCore::Json::Table{{"state", "loaded"}});
  FakeAdsProvider empty("Quiet", ZQCore::Json::Table{});
  // Silent providers stand before and between the reporting ones, so stopping at the first silent
  // one would show. Of four providers two end up in the table, under their own names.
  ads->providers = {&silentA, &first, &silentB, &empty};
  std::optional<ZQCore::Json::Table> status = Umbrella::Ads().GetProvidersWaterfallStatus();
  ASSERT_TRUE(status.has_value());
  ZQCore::Json::Table expected{{"IronSource", ZQCore::Json::Table{{"state", "loaded"}}},
                               {"Quiet", ZQCore::Json::Table{}}};
  EXPECT_EQ(*status, expected) << "in provider order; an empty status still counts as reported";

  // Only the component is destroyed this time, not its object, and that alone makes the manager
  // count as gone.
  Engine::Object::DestroyImmediate(ads);
  EXPECT_EQ(Umbrella::Ads().GetProvidersWaterfallStatus(), ZQCore::Json::Table())
      << "manager gone: an empty table";
}

TEST(AdsAccess, IsAdShowingNeedsNoManager) {
  World world;
  EXPECT_FALSE(ZQCore::AdsAccess::IsAdShowing());
  // The flag belongs to the class and not to a manager, which is why it can be asked before
  // anything is registered. The static call and the one through the umbrella read the same flag.
  ZQAds::Ads::AdSystemBase::SetIsAdShowing(true);
  EXPECT_TRUE(Umbrella::Ads().IsAdShowing());
}

TEST(AttributionAccess, ReordersThePurchaseAndAnswersAClickWithoutTheManager) {
  World world;
  using ZQCore::AttributionAccess;
  std::string click;
  // Joins both callback arguments into one text, so that a row can compare them: success with a
  // link gives true "link", failure without one gives false none.
  auto clickCallback = [&](bool success, std::optional<std::string> link) {
    click = Show(success) + " " + Show(link);
  };
  std::vector<Op<AttributionAccess>> ops = {
      {"SendPurchaseEvent",
       [](AttributionAccess& a) {
         // Callers give the currency third, directly after the price, while the manager takes it
         // last. The recorded text pins down this change of order.
         a.SendPurchaseEvent("car_1", 0.99, "USD", true, 2, "cars");
         return std::string();
       },
       R"(SendPurchaseEvent("car_1", 0.99, true, 2, "cars", "USD"))", "", ""},
      {"SendLevelAchievedEvent",
       [](AttributionAccess& a) {
         // Leaving out the score must reach the manager as none and not as 0, which would be a
         // real score. The next row passes one to show the difference.
         a.SendLevelAchievedEvent(4);
         return std::string();
       },
       "SendLevelAchievedEvent(4, none)", "", ""},
      {"SendLevelAchievedEvent with a score",
       [](AttributionAccess& a) {
         a.SendLevelAchievedEvent(4, 2.5f);
         return std::string();
       },
       "SendLevelAchievedEvent(4, 2.5)", "", ""},
      {"SendEvent",
       [](AttributionAccess& a) {
         a.SendEvent("af_x", {{"k", "v"}}, 3);
         return std::string();
       },
       R"(SendEvent("af_x", {"k":"v"}, 3))", "", ""},
      {"AttributeCrossPromoClick",
       [&](AttributionAccess& a) {
         // Would remain in place if the callback were not run. Unlike the ads operations, this one
         // answers its callback even without a manager, with failure and no link, so a caller
         // waiting for the click to finish is not left hanging.
         click = "not called";
         a.AttributeCrossPromoClick(nullptr, clickCallback);
         return click;
       },
       "AttributeCrossPromoClick(null, fn)", R"(true "link")", "false none"},
      {"AttributeCrossPromoImpression",
       [](AttributionAccess& a) {
         a.AttributeCrossPromoImpression(nullptr);
         return std::string();
       },
       "AttributeCrossPromoImpression(null)", "", ""},
  };
  FakeAttribution attribution;
  CheckTable<AttributionAccess>(
      world, ops, []() -> AttributionAccess& { return Umbrella::Attribution(); },
      [&] { Umbrella::InitialiseAttributionUmbrella(&attribution); }, attribution);
}

TEST(GDPRAccess, AnswersFalseAndEmptyWithoutTheManager) {
  World world;
  using ZQCore::GDPRAccess;
  // Wraps an operation that returns nothing so that it fits Op::call, giving "" as its answer. The
  // function is captured by value, since the wrapper outlives this call.
  auto none = [](std::function<void(GDPRAccess&)> f) {
    return [f](GDPRAccess& a) {
      f(a);
      return std::string();
    };
  };
  std::vector<Op<GDPRAccess>> ops = {
      {"HasGivenConsent", [](GDPRAccess& a) { return Show(a.HasGivenConsent()); }, "HasGivenConsent()",
       "true", "false"},
      {"HasAnsweredGDPR", [](GDPRAccess& a) { return Show(a.HasAnsweredGDPR()); }, "HasAnsweredGDPR()",
       "true", "false"},
      {"DoesGDPRApply", [](GDPRAccess& a) { return Show(a.DoesGDPRApply()); }, "DoesGDPRApply()", "true",
       "false"},
      {"GetPrivacyButtonText", [](GDPRAccess& a) { return a.GetPrivacyButtonText(); },
       "GetPrivacyButtonText()", "privacy", ""},
      {"OnPrivacyButtonClicked", none([](GDPRAccess& a) { a.OnPrivacyButtonClicked(); }),
       "OnPrivacyButtonClicked()", "", ""},
      {"ShowConsentForm", none([](GDPRAccess& a) { a.ShowConsentForm(); }), "ShowConsentForm()", "", ""},
      {"SetConsentRecord", none([](GDPRAccess& a) { a.SetConsentRecord(nullptr); }), "SetConsentRecord(null)",
       "", ""},
  };
  // The rows leave logs at its default, so absence is quiet here. A false answer alone therefore
  // does not tell a refusal of consent from a manager that was never registered.
  FakeGDPR gdpr;
  CheckTable<GDPRAccess>(
      world, ops, []() -> GDPRAccess& { return Umbrella::GDPR(); },
      [&] { Umbrella::InitialiseGDPRUmbrella(&gdpr); }, gdpr);
}

TEST(ProgressManagerAccess, AnswersZeroAndFalseWithoutTheProgressManager) {
  World world;
  using ZQCore::ProgressManagerAccess;
  std::vector<Op<ProgressManagerAccess>> ops = {
      {"StartStage",
       [](ProgressManagerAccess& a) {
         // Numbers that differ from one another are used, so that two swapped arguments would
         // change the recorded text.
         a.StartStage(1, 2, "lvl");
         return std::string();
       },
       R"(StartStage(1, 2, "lvl"))", "", ""},
      {"CompleteStage", [](ProgressManagerAccess& a) { return Show(a.CompleteStage(5, 100, 1, "lvl")); },
       R"(CompleteStage(5, 100, 1, "lvl"))", "true", "false"},
      {"FailStage",
       [](ProgressManagerAccess& a) {
         // The score comes first here and in QuitStage, ahead of the number and name that identify
         // the stage.
         a.FailStage(10, 1, "lvl");
         return std::string();
       },
       R"(FailStage(10, 1, "lvl"))", "", ""},
      {"QuitStage",
       [](ProgressManagerAccess& a) {
         a.QuitStage(10, 1, "lvl");
         return std::string();
       },
       R"(QuitStage(10, 1, "lvl"))", "", ""},
      {"OverrideLevel",
       [](ProgressManagerAccess& a) {
         a.OverrideLevel(7);
         return std::string();
       },
       "OverrideLevel(7)", "", ""},
      {"OverrideStage",
       [](ProgressManagerAccess& a) {
         a.OverrideStage(8);
         return std::string();
       },
       "OverrideStage(8)", "", ""},
  };
  // Reads four getters into one text. The fake's answers, 11 to 14, all differ, so a getter wired
  // to its neighbour shows up, which the four zeros of the first reading could not reveal.
  auto levels = [] {
    ProgressManagerAccess& a = Umbrella::GameCore().ProgressManager();
    return Show(std::vector<int>{a.GetCurrentLevel(), a.GetCurrentStage(), a.GetLastActiveLevel(),
                                 a.GetLastActiveStage()});
  };
  EXPECT_EQ(levels(), "[0,0,0,0]");
  FakeProgress progress;
  // Only the progress manager is registered; the load manager and the survey creator stay null,
  // and the progress operations must work without them.
  CheckTable<ProgressManagerAccess>(
      world, ops, []() -> ProgressManagerAccess& { return Umbrella::GameCore().ProgressManager(); },
      [&] { Umbrella::InitialiseGameCoreUmbrella(nullptr, &progress, nullptr); }, progress);
  EXPECT_EQ(levels(), "[11,12,13,14]");
}

// Records whether the object passed is the load manager itself. The test registers the manager as
// its own object, so "true" proves that the pointer arrives unchanged without printing an address.
class RecordingLoadManager : public ZQGameCore::LoadGame::ZQLoadManager, public Recorder {
 public:
  void AddObject(const void* object) override { Record("AddObject", object == this); }
  void UnregisterObject(const void* object) override { Record("UnregisterObject", object == this); }
};

TEST(GameCoreAccess, TheLoadGateIsOptionalButTheSurveyIsAssumed) {
  World world;
  RecordingLoadManager loadManager;
  // Before registration both calls are dropped without an error. The exact list of two calls
  // further down also shows that they were not kept and delivered later.
  Umbrella::GameCore().RegisterObject(&loadManager);
  Umbrella::GameCore().UnregisterObject(&loadManager);
  // The survey is handled otherwise: asking for it, or showing it, without a survey creator counts
  // as an error and is logged each time.
  EXPECT_FALSE(Umbrella::GameCore().CanShowSurvey());
  world.ExpectLog(Level::Error, "GameCoreAccess.CanShowSurvey");
  Umbrella::GameCore().ShowSurvey(false);
  world.ExpectLog(Level::Error, "GameCoreAccess.ShowSurvey");

  // Registers the load manager alone, so one call to the umbrella can leave some of its entries
  // empty.
  Umbrella::InitialiseGameCoreUmbrella(&loadManager, nullptr, nullptr);
  Umbrella::GameCore().RegisterObject(&loadManager);
  Umbrella::GameCore().UnregisterObject(&loadManager);
  EXPECT_EQ(loadManager.calls, (std::vector<std::string>{"AddObject(true)", "UnregisterObject(true)"}));
  EXPECT_FALSE(Umbrella::GameCore().CanShowSurvey()) << "registered without a survey creator: still missing";
  world.ExpectLog(Level::Error, "GameCoreAccess.CanShowSurvey");
}

TEST(MarketAccess, ForwardsEveryOperationByNameAndLogsWithoutTheMarket) {
  World world;
  using ZQCore::MarketAccess;
  auto none = [](std::function<void(MarketAccess&)> f) {
    return [f](MarketAccess& a) {
      f(a);
      return std::string();
    };
  };
  // Rows in this table log, so their names need the class prefix under which the access reports
  // itself.
  auto name = [](const char* operation) { return std::string("MarketAccess.") + operation; };
  // Operations reached through Deprecated() report under their own class name, so the same
  // operation, GetAllShopProducts, can stand in both halves without being mixed up in the log.
  auto legacy = [](const char* operation) { return std::string("LegacyAccess.") + operation; };
  // Several rows expect "null" both with and without the market, because the fake has no product
  // to hand out. For these the recorded call and the log entry are what tells the two states
  // apart. Lists differ in their answers: two null entries with the market, none without it.
  std::vector<Op<MarketAccess>> ops = {
      {name("GetBalanceForCurrency"), [](MarketAccess& a) { return Show(a.GetBalanceForCurrency("coin")); },
       R"(GetBalanceForCurrency("coin"))", "7", "0", true},
      {name("CanAffordProduct"), [](MarketAccess& a) { return Show(a.CanAffordProduct(nullptr)); },
       "CanAffordProduct(null)", "true", "false", true},
      {name("DoCurrencyTransaction"),
       none([](MarketAccess& a) { a.DoCurrencyTransaction("coin", -5, "spent"); }),
       R"(DoCurrencyTransaction("coin", -5, "spent"))", "", "", true},
      {name("HasPurchasedNoAds"), [](MarketAccess& a) { return Show(a.HasPurchasedNoAds()); },
       "HasPurchasedNoAds()", "true", "false", true},
      {name("HasPurchasedProduct"), [](MarketAccess& a) { return Show(a.HasPurchasedProduct(nullptr)); },
       "HasPurchasedProduct(null)", "true", "false", true},
      {name("HasPurchasedProductWithClientID"),
       [](MarketAccess& a) { return Show(a.HasPurchasedProductWithClientID("vip")); },
       R"(HasPurchasedProductWithClientID("vip"))", "true", "false", true},
      {name("ShowIAPS"), [](MarketAccess& a) { return Show(a.ShowIAPS()); }, "ShowIAPS()", "true", "false",
       true},
      {name("GetProductWithClientID"), [](MarketAccess& a) { return Show(a.GetProductWithClientID("c")); },
       R"(GetProductWithClientID("c"))", "null", "null", true},
      {name("GetProductWithCode"), [](MarketAccess& a) { return Show(a.GetProductWithCode("p")); },
       R"(GetProductWithCode("p"))", "null", "null", true},
      {name("GetCurrencyWithCode"), [](MarketAccess& a) { return Show(a.GetCurrencyWithCode("coin")); },
       R"(GetCurrencyWithCode("coin"))", "null", "null", true},
      {name("BuyNoAds"), none([](MarketAccess& a) { a.BuyNoAds([](auto, auto) {}); }), "BuyNoAds(fn)", "", "",
       true},
      {name("BuyProduct"), none([](MarketAccess& a) { a.BuyProduct(nullptr, [](auto, auto) {}); }),
       "BuyProduct(null, fn)", "", "", true},
      {name("TryToShowSpecialOfferAtLocation"),
       [](MarketAccess& a) { return Show(a.TryToShowSpecialOfferAtLocation("home", false)); },
       R"(TryToShowSpecialOfferAtLocation("home", false))", "true", "false", true},
      {name("GetAllShopProducts"), [](MarketAccess& a) { return Show(a.GetAllShopProducts("cars", true)); },
       R"(GetAllShopProducts("cars", true))", "[null,null]", "[]", true},
      {name("PurchaseLootbox"), none([](MarketAccess& a) { a.PurchaseLootbox("box", nullptr); }),
       R"(PurchaseLootbox("box", nofn))", "", "", true},
      {name("ConsumeLootboxes"), none([](MarketAccess& a) {
         // The identifiers must arrive as one list in the given order, and the null callback as an
         // empty one.
         a.ConsumeLootboxes({"a", "b"}, true, nullptr);
       }),
       R"(ConsumeLootboxes(["a","b"], true, nofn))", "", "", true},
      {legacy("GetInventoryItemWithClientID"),
       [](MarketAccess& a) { return Show(a.Deprecated().GetInventoryItemWithClientID("c")); },
       R"(GetInventoryItemWithClientID("c"))", "null", "null", true},
      {legacy("GetInventoryItemWithCode"),
       [](MarketAccess& a) { return Show(a.Deprecated().GetInventoryItemWithCode("i")); },
       R"(GetInventoryItemWithCode("i"))", "null", "null", true},
      {legacy("GetInventoryItemGroupWithGroupID"),
       [](MarketAccess& a) { return Show(a.Deprecated().GetInventoryItemGroupWithGroupID("g")); },
       R"(GetInventoryItemGroupWithGroupID("g"))", "null", "null", true},
      {legacy("GetInventoryItemRarietyWithClientID"),
       [](MarketAccess& a) { return Show(a.Deprecated().GetInventoryItemRarietyWithClientID("c")); },
       R"(GetInventoryItemRarietyWithClientID("c"))", "null", "null", true},
      {legacy("GetInventoryItemRarietyWithID"),
       [](MarketAccess& a) { return Show(a.Deprecated().GetInventoryItemRarietyWithID("r")); },
       R"(GetInventoryItemRarietyWithID("r"))", "null", "null", true},
      {legacy("GetInventoryItemsByCategory"),
       [](MarketAccess& a) { return Show(a.Deprecated().GetInventoryItemsByCategory("cars")); },
       R"(GetInventoryItemsByCategory("cars"))", "[null,null]", "[]", true},
      {legacy("GetInventoryItemsByRarity"),
       [](MarketAccess& a) { return Show(a.Deprecated().GetInventoryItemsByRarity("rare")); },
       R"(GetInventoryItemsByRarity("rare"))", "[null,null]", "[]", true},
      {legacy("GetInventoryCategoryCode"),
       [](MarketAccess& a) { return a.Deprecated().GetInventoryCategoryCode("id"); },
       R"(GetInventoryCategoryCode("id"))", "cars", "", true},
      {legacy("GetAllShopProducts"),
       [](MarketAccess& a) { return Show(a.Deprecated().GetAllShopProducts("themes", false)); },
       R"(GetAllShopProducts("themes", false))", "[null,null]", "[]", true},
      {legacy("DoInventoryTransaction"),
       none([](MarketAccess& a) { a.Deprecated().DoInventoryTransaction(nullptr, 2); }),
       "DoInventoryTransaction(null, 2)", "", "", true},
      {legacy("PlayerOwnsInventoryItem"),
       [](MarketAccess& a) { return Show(a.Deprecated().PlayerOwnsInventoryItem(nullptr)); },
       "PlayerOwnsInventoryItem(null)", "true", "false", true},
      {legacy("GetPlayerInventoryQuantityOfInventoryItem"),
       [](MarketAccess& a) {
         // Answers 3 with the market and 0 without it, so a lacking market looks to the caller
         // like an item the player does not own.
         return Show(a.Deprecated().GetPlayerInventoryQuantityOfInventoryItem(nullptr));
       },
       "GetPlayerInventoryQuantityOfInventoryItem(null)", "3", "0", true},
  };
  FakeMarket market;
  CheckTable<MarketAccess>(
      world, ops, []() -> MarketAccess& { return Umbrella::Market(); },
      [&] { Umbrella::InitialiseMarketUmbrella(&market); }, market);
}

// Supplies the join key once for the event classes below. They share that key, so only the class
// can tell their events apart.
class KeyedTestSchema : public ZQAnalytics::Analytics::OpenSchema {
 public:
  std::optional<std::string> GetUniqueKeyForJoin() const override { return "test"; }
};
class PopupTestSchema : public KeyedTestSchema {};
class OtherTestSchema : public KeyedTestSchema {};
// Cannot be built without an argument, so the access has no way to make one when no event is open.
// It then passes no factory, which the table sees as "nofn".
class NoDefaultTestSchema : public KeyedTestSchema {
 public:
  explicit NoDefaultTestSchema(int) {}
};

TEST(AnalyticsAccess, ForwardsTheEventClassOfTheGenericOperations) {
  World world;
  using ZQCore::AnalyticsAccess;
  auto none = [](std::function<void(AnalyticsAccess&)> f) {
    return [f](AnalyticsAccess& a) {
      f(a);
      return std::string();
    };
  };
  auto name = [](const char* operation) { return std::string("AnalyticsAccess.") + operation; };
  // Makes a new event for each call, so no row works on an event that an earlier one has already
  // handed over.
  auto open = [] { return std::make_shared<PopupTestSchema>(); };
  // The two AddEvent rows call the same name with different argument types: a closed event goes to
  // AddInstantEvent, an open one to AddOpenEvent. The rows without an event argument name their
  // class as a template parameter, and the recorded text shows which class the manager was asked
  // for.
  std::vector<Op<AnalyticsAccess>> ops = {
      {name("FlushSession"), none([](AnalyticsAccess& a) { a.FlushSession(); }), "FlushSession()", "", "",
       true},
      {name("AddEvent"), none([](AnalyticsAccess& a) { a.AddEvent(AnalyticsAccess::Closed()); }),
       "AddInstantEvent(null)", "", "", true},
      {name("AddEvent"), none([&](AnalyticsAccess& a) { a.AddEvent(open()); }), "AddOpenEvent(object)", "",
       "", true},
      {name("AddDebugEvent"), none([&](AnalyticsAccess& a) { a.AddDebugEvent(open()); }),
       "AddOpenDebugEvent(object)", "", "", true},
      {name("AddEventWithKey"), [&](AnalyticsAccess& a) { return Show(a.AddEventWithKey(open())); },
       "AddOpenEventWithKey(object)", "5", "0", true},
      {name("AddDebugEventWithKey"), [&](AnalyticsAccess& a) { return Show(a.AddDebugEventWithKey(open())); },
       "AddOpenDebugEventWithKey(object)", "6", "0", true},
      {name("CloseEvent"), none([](AnalyticsAccess& a) { a.CloseEvent<PopupTestSchema>(); }),
       R"(CloseOpenEvent("Popup"))", "", "", true},
      {name("CloseEventWithKey"), none([](AnalyticsAccess& a) { a.CloseEventWithKey<OtherTestSchema>(2); }),
       R"(CloseOpenEventWithKey("Other", 2))", "", "", true},
      {name("GetOrJoinEvent"),
       [](AnalyticsAccess& a) {
         // Storing the result in a pointer to the event class also checks that the access returns
         // that type and not the general schema.
         std::shared_ptr<PopupTestSchema> joined = a.GetOrJoinEvent<PopupTestSchema>();
         return Show(joined);
       },
       R"(GetOpenOrJoinEvent("Popup", fn))", "object", "null", true},
      {name("GetOrJoinEvent"),
       [](AnalyticsAccess& a) { return Show(a.GetOrJoinEvent<NoDefaultTestSchema>()); },
       R"(GetOpenOrJoinEvent("NoDefault", nofn))", "null", "null", true},
      {name("GetOrJoinEventWithKey"),
       [](AnalyticsAccess& a) { return Show(a.GetOrJoinEventWithKey<PopupTestSchema>(3)); },
       R"(GetOpenOrJoinEventWithKey("Popup", 3, fn))", "object", "null", true},
      {name("GetOrJoinEventWithKey"),
       [](AnalyticsAccess& a) { return Show(a.GetOrJoinEventWithKey<PopupTestSchema>(4)); },
       R"(GetOpenOrJoinEventWithKey("Popup", 4, fn))", "null", "null", true},
  };
  FakeAnalytics analytics;
  // The access passes on a type, not a text. This map lets the fake turn it into a short name for
  // the record, so each class used in a row needs an entry.
  analytics.names = {{typeid(PopupTestSchema), "Popup"},
                     {typeid(OtherTestSchema), "Other"},
                     {typeid(NoDefaultTestSchema), "NoDefault"}};
  // Key 3 holds an event of the class asked for and so shows as "object". Key 4 holds one too, but
  // the cast to PopupTestSchema fails, and the caller gets null although the manager did find
  // something.
  analytics.keyed[3] = std::make_shared<PopupTestSchema>();
  analytics.keyed[4] = std::make_shared<OtherTestSchema>();  // of another class: the access answers none
  CheckTable<AnalyticsAccess>(
      world, ops, []() -> AnalyticsAccess& { return Umbrella::Analytics(); },
      [&] { Umbrella::InitialiseAnalyticsUmbrella(&analytics); }, analytics);
}

// Replaces the operations that would make a sound with records of their arguments. The music and
// effects switches are not overridden, so the last checks of the test below run the manager's own
// logic.
class RecordingAudioManager : public ZQAudio::AudioManager, public Recorder {
 public:
  void Play(ClipRef clipRef, int channel, uint64_t delay, bool force, bool looping,
            Callback callback, float pitch) override {
    Record("Play", clipRef, channel, delay, force, looping, callback, pitch);
  }
  void PlayOneShot(ClipRef clipRef, int channel, float volume, float pitch) override {
    Record("PlayOneShot", clipRef, channel, volume, pitch);
  }
  void Stop(int channel) override { Record("Stop", channel); }
  // Answers null after recording, so GetChannel looks the same with and without a manager and is
  // told apart by its record and its log entry.
  ZQAudio::AudioChannel* GetChannel(int channel) override {
    Record("GetChannel", channel);
    return nullptr;
  }
  void SetChannelVolumeInTime(int channel, float volume, float time) override {
    Record("SetChannelVolumeInTime", channel, volume, time);
  }
};

TEST(AudioAccess, PutsTheChannelWhereTheManagerTakesIt) {
  World world;
  using ZQCore::AudioAccess;
  auto none = [](std::function<void(AudioAccess&)> f) {
    return [f](AudioAccess& a) {
      f(a);
      return std::string();
    };
  };
  // In the access the channel comes near the end, so that it can be left out; the manager takes it
  // directly after the clip. PlaySFX with delay 441 and channel 2 must therefore arrive as channel
  // 2, then 441. SetChannelVolume has no operation of its own in the manager and becomes
  // SetChannelVolumeInTime with a time of 0.
  std::vector<Op<AudioAccess>> ops = {
      {"AudioAccess.PlaySFX", none([](AudioAccess& a) {
         // The plus turns the lambda into a plain function pointer before it is passed as the
         // callback.
         a.PlaySFX(nullptr, 441, true, false, +[] {}, 2, 1.5f);
       }),
       "Play(null, 2, 441, true, false, fn, 1.5)", "", "", true},
      {"AudioAccess.PlayMusic",
       none([](AudioAccess& a) { a.PlayMusic(nullptr, 0, false, true, nullptr, 1, 1); }),
       "Play(null, 1, 0, false, true, nofn, 1)", "", "", true},
      {"AudioAccess.PlayOneShotSFX", none([](AudioAccess& a) { a.PlayOneShotSFX(nullptr, 0.5f, 3, 1.25f); }),
       "PlayOneShot(null, 3, 0.5, 1.25)", "", "", true},
      {"AudioAccess.SetChannelVolume", none([](AudioAccess& a) { a.SetChannelVolume(1, 0.25f); }),
       "SetChannelVolumeInTime(1, 0.25, 0)", "", "", true},
      {"AudioAccess.SetChannelVolumeInTime",
       none([](AudioAccess& a) { a.SetChannelVolumeInTime(1, 0.25f, 2); }),
       "SetChannelVolumeInTime(1, 0.25, 2)", "", "", true},
      {"AudioAccess.Stop", none([](AudioAccess& a) { a.Stop(4); }), "Stop(4)", "", "", true},
      {"AudioAccess.GetChannel", [](AudioAccess& a) { return Show(a.GetChannel(6)); }, "GetChannel(6)",
       "null", "null", true},
  };
  RecordingAudioManager audio;
  CheckTable<AudioAccess>(
      world, ops, []() -> AudioAccess& { return Umbrella::Audio(); },
      [&] { Umbrella::InitialiseAudioUmbrella(&audio); }, audio);
  // Music is on until it is switched, so the call below makes a real change, and a change is what
  // raises the event.
  EXPECT_TRUE(Umbrella::Audio().MusicEnabled());
  Umbrella::Audio().SetMusicEnabled(false);
  world.ExpectLog(Level::Error, "AnalyticsAccess.AddEvent");  // the toggle's event, without analytics
  // Asked of the manager directly, to show that the facade changed the manager's state and not a
  // copy of its own. The effects switch, read next, must be untouched.
  EXPECT_FALSE(audio.MusicEnabled());
  EXPECT_TRUE(Umbrella::Audio().SFXEnabled());
}

// Overriding two TriggerBurst overloads hides the others of that name, so the using declaration
// brings the base's versions back into view. Everything that is not overridden, such as the
// enabled and supported state, stays the real manager's.
class RecordingHaptics : public ZQHaptics::Haptics::HapticsManager, public Recorder {
 public:
  using HapticsManager::TriggerBurst;
  void Trigger(HapticType type) override { Record("Trigger", type); }
  void TriggerForDuration(HapticType type, float totalDuration, float burstDuration, float delay,
                          bool useRealTime, Callback callback) override {
    Record("TriggerForDuration", type, totalDuration, burstDuration, delay, useRealTime, callback);
  }
  // The overload without a burst length; the one below has it as its second argument. Both record
  // under one name, and only the number of arguments shows which of them was reached.
  void TriggerBurst(int count, float timeBetween, HapticType type, HapticIntensityDir dir, bool useRealTime,
                    Callback onComplete) override {
    Record("TriggerBurst", count, timeBetween, type, dir, useRealTime, onComplete);
  }
  void TriggerBurst(int count, float length, float timeBetween, HapticType type, HapticIntensityDir dir,
                    bool useRealTime, Callback onComplete) override {
    Record("TriggerBurst", count, length, timeBetween, type, dir, useRealTime, onComplete);
  }
  void StopContinuousHaptics() override { Record("StopContinuousHaptics"); }
  void StopBurstHaptics() override { Record("StopBurstHaptics"); }
};

TEST(HapticsAccess, AFlatBurstAndTheStopsReachTheManagerOperationsTheyName) {
  World world;
  using ZQCore::HapticsAccess;
  using Type = HapticsAccess::HapticType;
  using Dir = HapticsAccess::HapticIntensityDir;
  auto none = [](std::function<void(HapticsAccess&)> f) {
    return [f](HapticsAccess& a) {
      f(a);
      return std::string();
    };
  };
  // Enumerations appear as numbers: LIGHT, MEDIUM and HEAVY as 1, 2 and 3, Ascending as 1 and
  // Descending as -1. The first burst names no direction, and the access has to send 0, a flat
  // burst. The logged names follow the spelling of the access methods, which for
  // StopContinousHaptics differs from the manager's.
  std::vector<Op<HapticsAccess>> ops = {
      {"HapticsAccess.Trigger", none([](HapticsAccess& a) { a.Trigger(Type::LIGHT); }), "Trigger(1)", "", "",
       true},
      {"HapticsAccess.TriggerForDuration",
       none([](HapticsAccess& a) { a.TriggerForDuration(Type::HEAVY, 2, 0.5f, 0.25f, true, nullptr); }),
       "TriggerForDuration(3, 2, 0.5, 0.25, true, nofn)", "", "", true},
      {"HapticsAccess.TriggerBurst",
       none([](HapticsAccess& a) { a.TriggerBurst(3, 0.125f, Type::MEDIUM, true, +[] {}); }),
       "TriggerBurst(3, 0.125, 2, 0, true, fn)", "", "", true},
      {"HapticsAccess.TriggerBurst",
       none([](HapticsAccess& a) { a.TriggerBurst(5, 0.125f, Type::LIGHT, Dir::Ascending, false, nullptr); }),
       "TriggerBurst(5, 0.125, 1, 1, false, nofn)", "", "", true},
      {"HapticsAccess.TriggerBurst", none([](HapticsAccess& a) {
         // Length 0.5 and pause 0.125 differ, so swapping these two floats, which the compiler
         // would accept, changes the record.
         a.TriggerBurst(4, 0.5f, 0.125f, Type::HEAVY, Dir::Descending, true, nullptr);
       }),
       "TriggerBurst(4, 0.5, 0.125, 3, -1, true, nofn)", "", "", true},
      {"HapticsAccess.StopContinousHaptics", none([](HapticsAccess& a) { a.StopContinousHaptics(); }),
       "StopContinuousHaptics()", "", "", true},
      {"HapticsAccess.StopBurstHaptics", none([](HapticsAccess& a) { a.StopBurstHaptics(); }),
       "StopBurstHaptics()", "", "", true},
  };
  GameObject* host = GameObject::Create("Haptics");
  auto* haptics = host->AddComponent<RecordingHaptics>();
  CheckTable<HapticsAccess>(
      world, ops, []() -> HapticsAccess& { return Umbrella::Haptics(); },
      [&] { Umbrella::InitialiseHapticsUmbrella(haptics); }, *haptics);

  // Stopping everything makes two manager calls, so it cannot be a row in the table, which allows
  // exactly one. The earlier records are cleared to compare the full list and its order.
  haptics->calls.clear();
  Umbrella::Haptics().StopAllHaptics();
  EXPECT_EQ(haptics->calls, (std::vector<std::string>{"StopContinuousHaptics()", "StopBurstHaptics()"}));

  // Set directly, because no vibration layer was given to this manager that could report support.
  haptics->m_supported = true;
  EXPECT_TRUE(Umbrella::Haptics().GetSupported());
  Umbrella::Haptics().SetEnabled(false);
  world.ExpectLog(Level::Error, "AnalyticsAccess.AddEvent");  // the toggle's event, without analytics
  EXPECT_FALSE(Umbrella::Haptics().GetEnabled());
  Umbrella::Haptics().SetAutoTriggerOnUIClick(false);
  // Read from the manager's own field, as the setter must change the manager and not just the
  // facade.
  EXPECT_FALSE(haptics->m_autoTriggerOnUIClicks);

  Engine::Object::Destroy(host);
  // Destroy takes effect as the world steps, unlike DestroyImmediate in the ads test, so the step
  // has to come before the check. Support was true a moment ago; a false answer now shows that the
  // destroyed manager is no longer asked.
  world.Step();
  EXPECT_FALSE(Umbrella::Haptics().GetSupported()) << "a destroyed manager reads as missing";
  world.ExpectLog(Level::Error, "HapticsAccess.GetSupported");
}

TEST(SmallAccesses, ForwardWhenRegisteredAndAnswerTheirDefaultsBefore) {
  World world;
  // Localisation, present kind.
  EXPECT_EQ(Umbrella::Localisation().GetLocalisedString("Menu.Play"), "");
  world.ExpectLog(Level::Error, "LocalisationAccess.GetLocalisedString");
  ZQLocalisation::Localisation::TextManager text;
  Umbrella::InitialiseLocalisationUmbrella(&text);
  // This text comes from the manager, for a key it cannot find. It differs from the empty text the
  // facade gives when no manager is registered, so the two cases can be told apart on screen.
  EXPECT_EQ(Umbrella::Localisation().GetLocalisedString("Menu.Play"), "-KEY NOT FOUND-");
  Umbrella::Localisation().SetCurrentLanguage("fr");  // no French file: English
  EXPECT_EQ(text.GetCurrentLanguage(), "en");
  // Asks through the facade what was just read from the manager, so both must report the language
  // really in use and not the one requested.
  EXPECT_EQ(Umbrella::Localisation().GetCurrentLanguage(), "en");
  // A key that the English texts do contain, which shows that falling back loaded them and did not
  // merely change the language code.
  EXPECT_NE(Umbrella::Localisation().GetLocalisedString("Generic.GameName"), "-KEY NOT FOUND-");

  // Cross-promotion, present kind.
  EXPECT_FALSE(Umbrella::CrossPromotion().TryShowCrossPromotionBootInterstitial());
  world.ExpectLog(Level::Error, "CrossPromotionAccess.TryShowCrossPromotionBootInterstitial");
  FakeCrossPromotionDisplay display;
  // Only the display is registered; the first entry stays null and the three calls below do not
  // need it.
  Umbrella::InitialiseCrossPromotionUmbrella(nullptr, &display);
  GameObject* container = GameObject::Create("container");
  EXPECT_TRUE(Umbrella::CrossPromotion().TryShowCrossPromotionBootInterstitial());
  EXPECT_TRUE(Umbrella::CrossPromotion().TryShowCrossPromotionAmbient(container->transform()));
  // The cast picks the overload that takes an ambient object, since a bare null pointer would fit
  // the transform overload as well. The null is passed on to the display, not stopped by the
  // facade.
  EXPECT_TRUE(Umbrella::CrossPromotion().TryShowCrossPromotionAmbient(
      static_cast<ZQCrossPromotion::CrossPromotionAmbient*>(nullptr)));
  EXPECT_EQ(display.calls, (std::vector<std::string>{"TryShowBootPromotionInterstitial()",
                                                     "TryShowCrossPromotionAmbient(container)(ptr)",
                                                     "TryShowCrossPromotionAmbient(ambient)(null)"}));

  // Rating and game settings, default kind.
  Umbrella::Rating().TryShowRatingPopUp();
  FakeRatings ratings;
  Umbrella::InitialiseRatingUmbrella(&ratings);
  // The same call was made once before registration and had no effect. The list holding a single
  // entry shows that it was neither kept nor repeated.
  Umbrella::Rating().TryShowRatingPopUp();
  EXPECT_EQ(ratings.calls, (std::vector<std::string>{"TryShowRatingsPopUp()"}));
  // No game settings manager was registered, and the answer is a null pointer. Code that reads
  // settings through the facade has to check for it before use.
  EXPECT_EQ(Umbrella::GameSettings().GetGameSettings(), nullptr);
}

}  // namespace
}  // namespace CoreTest
