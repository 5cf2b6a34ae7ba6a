// Attribution: the first-install window, start and stop by consent, the customer user id, the
// ad-revenue module, cross-promotion clicks and impressions, and the campaign links.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AppsFlyerEventsListener.h"
#include "analytics/AppsFlyerProvider.h"
#include "analytics/AttributionManager.h"
#include "analytics/ConsentFixture.h"
#include "analytics/CrossPromoAttributionInfo.h"
#include "analytics/GDPREvents.h"
#include "analytics/SessionSchemas.h"
#include "common/TestWorld.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/AttributionAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/utils/TimeUtils.h"
#include "core/utils/VendorID.h"
#include "engine/Application.h"
#include "engine/AttributionSdk.h"

namespace {

using ZQAttribution::Attribution::AppsFlyerProvider;
using ZQAttribution::Attribution::AttributionManager;
using ZQAttribution::Attribution::CrossPromoAttributionInfo;
using ZQCore::Umbrella;
using ZQCore::SaveData::BucketAttribution;
using ZQCore::SaveData::BucketGDPR;
using ZQCore::SaveData::BucketUseStats;
namespace Sdk = Engine::AttributionSdk;

constexpr const char* kKey = "Zx81Qw27Er63Ty45Ui09Op";  // made up: 22 letters and digits
constexpr int64_t kHour = 3600000;

// Defaults to the simplest case, a first boot just after install, inside a 24-hour window and
// outside the consent rules. Each test then changes the one condition it is about.
class Attribution : public ConsentTest::Fixture {
 public:
  void SetUp() override {
    Fixture::SetUp();
    sdk = std::make_shared<Sdk::SimulatedAttributionSdk>();
    Sdk::SetSdk(sdk);
    AppsFlyerProvider::SetDevKey(kKey);
    server.auth.authInstallId = "install-7";
    // Together with the install time below, this makes the run a first boot at age zero.
    useStats.boots = 1;
    Umbrella::Core().SetLong(BucketUseStats::INSTALL_TIME, Now());
    Window(24);
    SetRegion("us");
  }

  static int64_t Now() { return ZQCore::Utils::TimeUtils::GetEpochTimeMills(); }
  // Creates the document and the record if they are missing, so it also works after a test has
  // removed them. The reference returned lets a caller set further fields of the same record.
  ZQGameSettings::GameSettings::GameSettings::AppsFlyerAttributionSettings& Window(int hours) {
    if (!settings.document) settings.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    auto& record = settings.document->appsFlyerAttributionSettings;
    if (!record) record = std::make_shared<ZQGameSettings::GameSettings::GameSettings::AppsFlyerAttributionSettings>();
    record->systemDisableAfterHours = hours;
    return *record;
  }
  // Consent first, as start-up does, then attribution.
  AttributionManager& StartAttribution() {
    Start();
    attribution.Initialise(nullptr);
    // Makes the manager reachable through Umbrella::Attribution(), the way the click and
    // impression tests call it.
    Umbrella::InitialiseAttributionUmbrella(&attribution);
    return attribution;
  }
  // Valid only after Initialise has made the provider; before that there is none to dereference.
  AppsFlyerProvider& provider() { return *static_cast<AppsFlyerProvider*>(attribution.provider()); }
  bool Migrated() { return Umbrella::Core().GetBool(BucketAttribution::MIGRATED_TO_APPSFLYER_KEY, false); }
  std::vector<std::string> StartSchemas() {
    // Names of the instant events that the code under test sent to the analytics double, in order.
    std::vector<std::string> names;
    for (const auto& schema : analytics.instant) names.push_back(schema->EventName());
    return names;
  }

  std::shared_ptr<Sdk::SimulatedAttributionSdk> sdk;
  // Held by value and not renewed by SetUp. A test that runs SetUp again must also assign a fresh
  // manager, or the earlier decision would carry over.
  AttributionManager attribution;
};

TEST_F(Attribution, TheFirstBootStartsTheSdkWithTheCustomerUserId) {
  StartAttribution();
  // The exact order is checked: the customer user id has to be set after init and before start, so
  // that the first report already carries it.
  EXPECT_EQ(sdk->calls(),
            (std::vector<std::string>{"debug off", "ad revenue debug off", "init", "customer user id", "start"}));
  EXPECT_TRUE(sdk->keyGiven());
  EXPECT_EQ(sdk->appId(), "");
  // The id is indented JSON holding the install id and the vendor id. It is compared as text, so
  // spaces and line breaks count too.
  EXPECT_EQ(sdk->customerUserId(), "{\n   \"app_install_id\": \"install-7\",\n   \"vendorID\": \"" +
                                       ZQCore::Utils::VendorID::get() + "\"\n}");
  EXPECT_TRUE(Migrated());
  EXPECT_EQ(StartSchemas(), std::vector<std::string>{"game_appsflyer_start_called"});
  EXPECT_EQ(ZQAttribution::Attribution::AppsFlyerEventsListener::Instance()->gameObject()->name(),
            "AppsFlyerConversionDataListener");
}

TEST_F(Attribution, TheWindowAndTheMigrationDecideOncePerProcess) {
  // sinceInstall is the age of the install in milliseconds, and migratedAfter is the saved flag as
  // it should stand once the start is over.
  struct Case {
    const char* name;
    int boots;
    bool migrated;
    int64_t sinceInstall;
    bool started;
    bool migratedAfter;
  };
  // On the first boot the age decides, and the flag is written even when the 24 hours are over. On
  // later boots the flag must already be there: the last case has age 0 and still doesn't start.
  const std::vector<Case> cases = {
      {"inside the window", 1, false, 23 * kHour, true, true},
      {"25 hours after install", 1, false, 25 * kHour, false, true},
      {"a later boot, migrated", 3, true, 1 * kHour, true, true},
      {"a later boot, never migrated", 2, false, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework runs SetUp once per test, so the loop does it by hand for each case. It ends
    // on a SetUp, which the framework's own TearDown then matches.
    TearDown();
    SetUp();
    useStats.boots = c.boots;
    if (c.migrated) Umbrella::Core().SetBool(BucketAttribution::MIGRATED_TO_APPSFLYER_KEY, true);
    // Has to come after SetUp, which writes the present time as the install time.
    Umbrella::Core().SetLong(BucketUseStats::INSTALL_TIME, Now() - c.sinceInstall);
    attribution = AttributionManager();
    StartAttribution();
    EXPECT_EQ(sdk->started(), c.started);
    // When the start is refused the SDK receives no call at all, not even init.
    EXPECT_EQ(sdk->touched(), c.started);
    EXPECT_EQ(Migrated(), c.migratedAfter);
  }
}

TEST_F(Attribution, WithoutTheRecordTheWindowIs2500HoursAndWithoutTheDocumentNothingStarts) {
  // Drops the record but keeps the document, so the default window applies. An install 2499 hours
  // old is one hour inside it.
  settings.document->appsFlyerAttributionSettings = nullptr;
  Umbrella::Core().SetLong(BucketUseStats::INSTALL_TIME, Now() - 2499 * kHour);
  StartAttribution();
  EXPECT_TRUE(sdk->started());

  TearDown();
  SetUp();
  // Here the whole document is missing, and no default steps in: even a fresh install isn't
  // started.
  settings.document = nullptr;
  attribution = AttributionManager();
  StartAttribution();
  EXPECT_FALSE(sdk->touched());
}

TEST_F(Attribution, TheRevenueModuleStartsOnlyWhenTheSettingsAskForIt) {
  for (bool send : {false, true}) {
    SCOPED_TRACE(send);
    TearDown();
    SetUp();
    // Set after SetUp, which prepares the settings, and before the start that reads them.
    Window(24).sendRevenueToAppsFlyer = send;
    attribution = AttributionManager();
    StartAttribution();
    const auto& calls = sdk->calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "start ad revenue"), send ? 1 : 0);
  }
}

// In a region under the rules, a player who has not answered yet is not treated as one who
// refused.
TEST_F(Attribution, UnansweredInsideTheRulesTheSdkStarts) {
  SetRegion("DE");
  Gdpr();
  StartAttribution();
  EXPECT_TRUE(sdk->started());
  EXPECT_FALSE(provider().userDeclined());
}

TEST_F(Attribution, ARefusalBeforeTheStartReportStopsTheSdkAtTheReport) {
  SetRegion("DE");
  Gdpr();
  StartAttribution();
  // The answer is saved before the event is sent, so the stored value and the announced one agree
  // when listeners react.
  Umbrella::Core().SetBool(BucketGDPR::AGREED, false, "1.0");
  ZQGDPR::GDPREvents::SendGDPRCanTrackEvent(false);
  EXPECT_TRUE(provider().userDeclined());
  // The refusal is noted at once, but the stop waits until the SDK has reported on its start
  // request, which the next line plays out.
  EXPECT_FALSE(sdk->stopped());
  sdk->FireRequestResponse();
  EXPECT_TRUE(sdk->stopped());
  EXPECT_NE(provider().eventsManager(), nullptr);
  // A refusal already known at the start: never started.
  TearDown();
  SetUp();
  SetRegion("DE");
  // The refusal is in the saved data before the provider exists. The start is then skipped
  // altogether, with nothing to stop later.
  Gdpr();
  Umbrella::Core().SetBool(BucketGDPR::AGREED, false, "1.0");
  attribution = AttributionManager();
  StartAttribution();
  EXPECT_FALSE(sdk->started());
}

TEST_F(Attribution, ClicksAndImpressionsGoToTheSdkOnceStarted) {
  std::vector<std::string> answers;
  // Turns an answer into "true none" or "false none", so that three callbacks can be compared as
  // one list.
  auto record = [&answers](bool success, std::optional<std::string> link) {
    answers.push_back(std::string(success ? "true" : "false") + " " + link.value_or("none"));
  };
  // No provider yet.
  Umbrella::InitialiseAttributionUmbrella(&attribution);
  // Without a provider the callback is still answered, with failure, so a caller isn't left
  // waiting.
  Umbrella::Attribution().AttributeCrossPromoClick(nullptr, record);

  attribution.Initialise(nullptr);
  // The last part of the path becomes the app id and the query becomes the parameters. The
  // campaign is the second argument and stays apart from the link's own c.
  auto info = CrossPromoAttributionInfo::GetInfoFromCampaignUrl(
      "https://links.quorvo.example/com.quorvo.other?pid=x&c=spring", "camp-1");
  ASSERT_NE(info, nullptr);
  Umbrella::Attribution().AttributeCrossPromoClick(info, record);
  // A null click answers false even with the SDK running, while the null impression below has no
  // callback and is just ignored.
  Umbrella::Attribution().AttributeCrossPromoClick(nullptr, record);
  Umbrella::Attribution().AttributeCrossPromoImpression(info);
  Umbrella::Attribution().AttributeCrossPromoImpression(nullptr);
  EXPECT_EQ(answers, (std::vector<std::string>{"false none", "true none", "false none"}));
  // The last two calls. Since the click and the impression stand next to each other at the end,
  // neither of the null requests reached the SDK.
  const std::vector<std::string> tail(sdk->calls().end() - 2, sdk->calls().end());
  const std::string params = "{c=spring,pid=x}";  // the device has no identifier here: "n/a"
  EXPECT_EQ(tail, (std::vector<std::string>{"open store com.quorvo.other camp-1 " + params,
                                            "impression com.quorvo.other camp-1 " + params}));
}

TEST_F(Attribution, OutsideTheWindowAClickReportsFailure) {
  // A window of zero hours excludes even an install made this moment, so the provider never starts
  // the SDK.
  Window(0);
  StartAttribution();
  std::vector<bool> answers;
  // The request has an info object, so the failure comes from the SDK not being started and not
  // from a missing argument.
  attribution.AttributeCrossPromoClick(std::make_shared<CrossPromoAttributionInfo>(),
                                       [&answers](bool success, std::optional<std::string>) { answers.push_back(success); });
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(sdk->touched());
}

TEST_F(Attribution, WithoutAValidKeyTheSdkIsNeverTouchedAndTheKeyIsNotLogged) {
  // Four ways to miss the form of 22 letters and digits: empty, 9 characters, 22 with one that is
  // neither, and 23.
  for (const char* key : {"", "short1234", "Zx81Qw27Er63Ty45Ui09O!", "Zx81Qw27Er63Ty45Ui09Opp"}) {
    SCOPED_TRACE(key);
    TearDown();
    SetUp();
    // Has to follow SetUp, which puts the valid key back.
    AppsFlyerProvider::SetDevKey(key);
    attribution = AttributionManager();
    StartAttribution();
    EXPECT_FALSE(sdk->touched());
    EXPECT_TRUE(Migrated());  // the window was decided first
    world().ExpectLog(Engine::Log::Level::Warning, "no valid account key");
    for (const auto& line : world().logLines()) {
      // Searching for an empty text succeeds at position 0 of any line, so the check makes sense
      // only for the other keys.
      if (*key) {
        EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
      }
    }
  }
}

TEST(CampaignLinks, QueryParametersAndTheAppIdComeFromTheLink) {
  Engine::Testing::World world;
  // The device identifier is added to the parameters as md5_android_id, with its text unchanged.
  Engine::Application::SetDeviceUniqueIdentifier("ABCDEF0123");
  auto info = CrossPromoAttributionInfo::GetInfoFromCampaignUrl(
      "https://links.quorvo.example/id555?x=1&af_c_id=9&x=2", "campaign");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->AppId, "id555");
  EXPECT_EQ(info->Campaign, "campaign");
  // x is given twice in the link and the later value, 2, wins. The parameters are in a sorted map,
  // so their order in the link is lost.
  EXPECT_EQ(info->Params,
            (std::map<std::string, std::string>{{"af_c_id", "9"}, {"md5_android_id", "ABCDEF0123"}, {"x", "2"}}));

  // "n/a" marks a device without an identifier, and then md5_android_id is left out. As this link
  // has no query either, no parameters remain.
  Engine::Application::SetDeviceUniqueIdentifier("n/a");
  info = CrossPromoAttributionInfo::GetInfoFromCampaignUrl("https://links.quorvo.example/id555", "c");
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->Params.empty());
}

TEST(CampaignLinks, OnlyLinksOnTheDomainAndWithinTheLengthGiveInfo) {
  Engine::Testing::World world;
  EXPECT_EQ(CrossPromoAttributionInfo::GetInfoFromCampaignUrl("https://other.example/id555?x=1", "c"), nullptr);
  // The domain is matched as written: its dots are not wildcards.
  EXPECT_EQ(CrossPromoAttributionInfo::GetInfoFromCampaignUrl("https://linksXquorvoYexample/id555", "c"), nullptr);
  // Replaces the default domain instead of adding one, so links on the old domain are now refused.
  // The plus sign is compared as a plain character.
  CrossPromoAttributionInfo::SetLinkDomain("go.example+x");
  EXPECT_NE(CrossPromoAttributionInfo::GetInfoFromCampaignUrl("https://go.example+x/id1", "c"), nullptr);
  EXPECT_EQ(CrossPromoAttributionInfo::GetInfoFromCampaignUrl("https://links.quorvo.example/id1", "c"), nullptr);
  // The domain is static and would stay changed for the tests that run after this one in the same
  // process.
  CrossPromoAttributionInfo::SetLinkDomain(CrossPromoAttributionInfo::DEFAULT_LINK_DOMAIN);

  const std::string head = "https://links.quorvo.example/id555?x=";
  // Pads the value of x until the whole link is exactly MAX_LINK_LENGTH long, which is still
  // accepted. One more character gives null.
  const std::string atLimit = head + std::string(CrossPromoAttributionInfo::MAX_LINK_LENGTH - head.size(), 'a');
  EXPECT_NE(CrossPromoAttributionInfo::GetInfoFromCampaignUrl(atLimit, "c"), nullptr);
  EXPECT_EQ(CrossPromoAttributionInfo::GetInfoFromCampaignUrl(atLimit + "a", "c"), nullptr);
}

TEST(CampaignLinks, TheSettersWriteTheirParameters) {
  CrossPromoAttributionInfo info;
  info.AppId = "id1";
  info.Campaign = "c1";
  info.SetCampaignCost(0.25);
  info.SetHasProviderFill(true);
  // An empty id writes no parameter: af_sub2 is missing from the map expected below.
  info.SetAdUniqueId("");
  info.SetAdImpressionCount(3);
  EXPECT_EQ(info.Params, (std::map<std::string, std::string>{{"af_adset", "paid"},
                                                             {"af_adset_id", "paid"},
                                                             {"af_cost_model", "CPI"},
                                                             {"af_cost_value", "0.25000000"},
                                                             {"af_sub3", "3"}}));
  // The setters overwrite what they wrote before, so the last call decides and the same info
  // object can be reused.
  info.SetHasProviderFill(false);
  info.SetAdUniqueId("u-1");
  info.SetCampaignCost(std::nullopt);
  EXPECT_EQ(info.Params.at("af_adset"), "no_fill");
  EXPECT_EQ(info.Params.at("af_adset_id"), "no_fill");
  EXPECT_EQ(info.Params.at("af_sub2"), "u-1");
  // An unknown cost is written as zero in the same eight-decimal form; the earlier 0.25 does not
  // stay behind.
  EXPECT_EQ(info.Params.at("af_cost_value"), "0.00000000");

  CrossPromoAttributionInfo small;
  small.AppId = "a";
  small.Campaign = "b";
  small.SetParameter("k", "v");
  small.SetParameter("l", "w");
  // The parameters come out in key order, each with a space on both sides, hence the two spaces
  // between them.
  EXPECT_EQ(small.ToString(), R"(appId: a, campaign: b params: [ "k": "v"  "l": "w" ])");
}

}  // namespace
