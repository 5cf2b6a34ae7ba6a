// The mediation adapter and its format loaders over the simulated SDK: start-up, consent, the
// ad-quality SDK, loaders per dealt format, show order, impression records and events, reload
// back-off, the rewarded close/reward race, banners and late payments.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdEvents.h"
#include "ads/AdsProviderIS.h"
#include "ads/ISFormatProviders.h"
#include "ads/MediationFixture.h"
#include "core/json/Value.h"
#include "engine/Time.h"
#include "server/Player.h"
#include "server/ServerEvents.h"

namespace {

using ZQAds::Ads::AdsProviderBase;
using ZQAds::Ads::AdsProviderIS;
using ZQAds::Ads::CoreMediatorImpressionData;
using ZQAds::Ads::ISImpressionDataWrapper;
using ZQCore::Json::TextOf;

// The helpers below skip the ads manager and drive an adapter directly. A test sets up settings,
// consent and load scripts first and then calls Started, because the adapter acts on them while it
// starts; the outcome is read from the text log of calls that the simulated SDK keeps.
class MediationAdapterTest : public AdsTest::MediationTest {
 protected:
  // Must run before Started. Without this record the adapter still initialises the SDK but gives
  // it no key, as StartsTheSdkOnceAfterItsSettings shows.
  void SetIronSource(bool adQuality, std::string key = "app-key") {
    auto record = std::make_shared<ZQGameSettings::GameSettings::AdSettingsIronSource>();
    record->appKeyAndroid = std::move(key);
    record->adQuality = adQuality;
    settings.document->adSettingsIronSource = record;
  }

  // An adapter dealt the given formats and started; the SDK completes on the next frame.
  std::shared_ptr<AdsProviderIS> Started(bool interstitial, bool rewarded, bool banner) {
    // Dealing comes before Init because a format dealt after initialisation gets no loader. The
    // single Step completes initialisation, which is also when the first loads are asked; their
    // answers need at least one more frame, so tests that want a filled ad step the world again.
    auto provider = std::make_shared<AdsProviderIS>();
    if (interstitial) provider->DealInterstial();
    if (rewarded) provider->DealRewards();
    if (banner) provider->DealBanners();
    provider->Init(nullptr);
    world.Step();
    return provider;
  }

  // Matches the whole text of a call, arguments included, so "consent true" does not count
  // "quality consent true". Called, by contrast, matches the beginning and suits checks that no
  // call of a kind was made.
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(sdk->calls().begin(), sdk->calls().end(), call));
  }
  bool Called(std::string_view prefix) const {
    return std::any_of(sdk->calls().begin(), sdk->calls().end(),
                       [prefix](const std::string& call) { return call.starts_with(prefix); });
  }
  // Real times of every recorded call of that text.
  std::vector<double> TimesOf(const std::string& call) const {
    std::vector<double> times;
    // calls() and callTimes() run in parallel, so one index gives a call and the moment it was
    // made.
    for (size_t i = 0; i < sdk->calls().size(); ++i) {
      if (sdk->calls()[i] == call) times.push_back(sdk->callTimes()[i]);
    }
    return times;
  }

  static Engine::Mediation::AdInfo FullInfo(const std::string& adUnit) {
    // The text fields all differ from each other, so a field copied to the wrong analytics
    // parameter shows up as a wrong value.
    Engine::Mediation::AdInfo info;
    info.auctionId = "auction";
    info.adUnit = adUnit;
    info.country = "GB";
    info.ab = "A";
    info.segmentName = "seg";
    info.adNetwork = "net";
    info.instanceName = "inst";
    info.instanceId = "42";
    info.revenue = 0.02;
    info.precision = "BID";
    info.lifetimeRevenue = 1.5;
    info.encryptedCPM = "cpm";
    return info;
  }
};

TEST_F(MediationAdapterTest, StartsTheSdkOnceAfterItsSettings) {
  StartAds();  // the lookup initialises the adapter once per format list, the manager once more
  const std::vector<std::string> expected{"track network state on", "manual rewarded loading on",
                                          "init rewardedvideo,interstitial,banner"};
  // Stops the test before the next line forms begin() + 3, which would run past the end of a
  // shorter log.
  ASSERT_GE(sdk->calls().size(), 3u);
  EXPECT_EQ(std::vector<std::string>(sdk->calls().begin(), sdk->calls().begin() + 3), expected);
  EXPECT_EQ(Count("init rewardedvideo,interstitial,banner"), 1);
  EXPECT_FALSE(sdk->keyGiven()) << "no key without the settings record";
  EXPECT_FALSE(Called("consent")) << "an unanswered consent question sends nothing";
  EXPECT_FALSE(Called("quality")) << "the ad-quality SDK stays off without its record";
  ASSERT_NE(Adapter(), nullptr);
  // The adapter is first in the reward, interstitial and banner lists, and nothing has been shown
  // yet, so the index is 0 and there is no native impression record.
  EXPECT_EQ(Adapter()->GetWaterfallIndex(), 0);
  EXPECT_FALSE(Adapter()->GetCoreNativeImpressionData());
}

// Consent is read from the consent service at the moment of sending. At the start it is answered
// and refused, so both SDKs get false; after the service changes to given, a call with the
// argument false still sends true.
TEST_F(MediationAdapterTest, RefusedConsentReachesBothSdks) {
  SetIronSource(true);
  consent.answered = true;
  consent.given = false;
  auto provider = Started(false, false, false);
  EXPECT_TRUE(sdk->keyGiven());
  EXPECT_EQ(Count("consent false"), 1);
  EXPECT_EQ(Count("quality consent false"), 1);
  // The user is the authPlayerId that the fixture's SetUp stores on the fake server.
  EXPECT_EQ(Count("quality init user=player-7 log=info test=off key=given"), 1);
  consent.given = true;
  provider->SetConsent(false);  // the argument is not what counts
  EXPECT_EQ(Count("consent true"), 1);
  EXPECT_EQ(Count("quality consent true"), 1);
}

TEST_F(MediationAdapterTest, AdQualityOffNeverReachesTheAdQualitySdk) {
  SetIronSource(false);
  consent.answered = true;
  // The answered question with given left at false sends the first "consent false" during
  // start-up.
  auto provider = Started(false, false, false);
  // Sends the second "consent false": the service still says refused, whatever the argument. That
  // makes the count of 2 below.
  provider->SetConsent(true);
  // With ad quality off even a null player is accepted here and leads to no ad-quality call.
  ZQServer::Events::ServerEvents::SendNewPlayerEvent(nullptr);
  EXPECT_FALSE(Called("quality"));
  EXPECT_EQ(Count("consent false"), 2);
}

TEST_F(MediationAdapterTest, EveryNewPlayerInitialisesTheAdQualitySdk) {
  SetIronSource(true);
  // With no player id at start-up the ad-quality SDK has no user, so its initialisation waits for
  // the new-player event.
  server.auth.authPlayerId.clear();
  auto provider = Started(false, false, false);
  EXPECT_FALSE(Called("quality init"));
  auto player = std::make_shared<ZQServer::Requests::Player>();
  player->objectID = "player-9";
  ZQServer::Events::ServerEvents::SendNewPlayerEvent(player);
  // The same player is sent twice on purpose: the adapter does not filter repeats, so two events
  // give two initialisations.
  ZQServer::Events::ServerEvents::SendNewPlayerEvent(player);
  EXPECT_EQ(Count("quality init user=player-9 log=info test=off key=given"), 2);
}

TEST_F(MediationAdapterTest, LoadersOnlyForFormatsDealtBeforeInitialisationCompleted) {
  auto provider = Started(true, false, false);
  // Initialisation has completed inside Started, so these two deals come too late to create
  // loaders. The queries further down must cope with the missing rewarded loader and answer false
  // or no record.
  provider->DealRewards();
  provider->DealBanners();
  EXPECT_NE(provider->interstitials(), nullptr);
  EXPECT_EQ(provider->rewardVideos(), nullptr);
  EXPECT_EQ(provider->banners(), nullptr);
  // The one loader that exists asks for its first ad by itself when initialisation completes.
  EXPECT_EQ(Count("load interstitial"), 1);
  EXPECT_FALSE(provider->IsRewardedVideoAvailable("x"));
  EXPECT_FALSE(provider->GetCoreRewardImpressionData());
}

TEST_F(MediationAdapterTest, ShowCalledCallbackAfterTheInterstitialShowAndBeforeTheRewardedOne) {
  sdk->SetDefaultLoad(Format::Interstitial, LoadScript::Fill());
  sdk->SetDefaultLoad(Format::Rewarded, LoadScript::Fill());
  auto provider = Started(true, true, false);
  // Started's own frame asked for the loads; this one delivers the fills.
  world.Step();
  ASSERT_TRUE(provider->IsInterstitialReady());
  ASSERT_TRUE(provider->IsRewardedVideoAvailable("x"));
  std::string lastCallAtCallback;
  // The callback notes the newest SDK call at the moment it runs. If it ran before the show, the
  // note would hold some earlier call, so equality proves that the show came first.
  provider->ShowInterstitial("a", [&] { lastCallAtCallback = sdk->calls().back(); });
  EXPECT_EQ(lastCallAtCallback, "show interstitial a");
  provider->ShowRewardedVideo("b", [&] { lastCallAtCallback = sdk->calls().back(); });
  // Here the callback runs first, so the note cannot be the rewarded show, while that show is the
  // newest call once ShowRewardedVideo has returned.
  EXPECT_NE(lastCallAtCallback, "show rewarded b");
  EXPECT_EQ(sdk->calls().back(), "show rewarded b");
  // Nothing ready: no show, no callback.
  bool called = false;
  provider->ShowInterstitial("c", [&] { called = true; });
  EXPECT_FALSE(called);
}

TEST_F(MediationAdapterTest, AllCompetitorsTextHasALengthLimit) {
  ISImpressionDataWrapper wrapper;
  // The third member is the competitors' auction text. Its 25 characters exceed the limit of 10
  // set next, so the whole text is replaced by an error object that names its size instead of
  // being cut short, which would leave broken JSON.
  wrapper.SetCompetitorImpressionData({std::nullopt, std::nullopt, std::string(25, 'x')});
  settings.document->adSettings->mediatorJsonMaxCount = 10;
  EXPECT_EQ(AdsProviderIS::ReturnAllCompetitorsAuctionResultJson(wrapper),
            R"({"Error": "Json Size Too Big, Size: 25 For IronSource "})");
  // A limit of 0 counts as not set and gives 4000, so the same 25 characters now pass unchanged.
  settings.document->adSettings->mediatorJsonMaxCount = 0;
  EXPECT_EQ(AdsProviderIS::GetMediatorJsonMaxCount(), 4000);
  EXPECT_EQ(AdsProviderIS::ReturnAllCompetitorsAuctionResultJson(wrapper), std::string(25, 'x'));
  // Without any competitor text the result is still valid JSON that says so, not an empty string.
  ISImpressionDataWrapper empty;
  EXPECT_EQ(AdsProviderIS::ReturnAllCompetitorsAuctionResultJson(empty),
            R"({"IronSource":{"Error": "Mediator Json Empty for IronSource"}})");
}

TEST_F(MediationAdapterTest, ReloadsBackOffInRealTimeAndASuccessResetsThem) {
  // Scaled time stands still from here on. Reloads that nevertheless come show that the waits run
  // on real time.
  Engine::Time::SetTimeScale(0);
  // The queue is used up one script per load: six failures, one fill, then one more failure for
  // the load that ClearInterstitial starts. Any later load falls back to the default, which does
  // not fill.
  for (int i = 0; i < 6; ++i) sdk->QueueLoad(Format::Interstitial, LoadScript::Fail());
  sdk->QueueLoad(Format::Interstitial, LoadScript::Fill());
  sdk->QueueLoad(Format::Interstitial, LoadScript::Fail());
  auto provider = Started(true, false, false);
  // The six waits add up to 2 + 4 + 8 + 16 + 32 + 64 = 126 seconds. The extra second leaves room
  // for the frame that each failure takes to arrive and for the seventh load to fill.
  world.RunFor(127);
  ASSERT_TRUE(provider->IsInterstitialReady());
  provider->ClearInterstitial();  // the next load fails: back to the shortest wait
  world.RunFor(2.5);
  const std::vector<double> times = TimesOf("load interstitial");
  // Six failed loads, the filled one, the failed one after the clear and its retry make nine. The
  // exact count also guards the indexes up to 8 below.
  ASSERT_EQ(times.size(), 9u);
  const double expected[] = {2, 4, 8, 16, 32, 64};
  for (int i = 0; i < 6; ++i) {
    // Each wait starts when the failure arrives, a frame after the load.
    EXPECT_NEAR(times[i + 1] - times[i], expected[i], 0.05) << "reload " << i + 1;
  }
  // Load 8 failed after a success, so its retry waits 2 seconds again; without the reset it would
  // have had to wait at least as long as the 64 seconds before the fill.
  EXPECT_NEAR(times[8] - times[7], 2, 0.05);
  // The time scale is static state of the engine, so the test puts the usual value back.
  Engine::Time::SetTimeScale(1);
}

TEST_F(MediationAdapterTest, ALoadAskedDuringARetryWaitEndsTheWait) {
  sdk->QueueLoad(Format::Interstitial, LoadScript::Fail());
  auto provider = Started(true, false, false);
  world.RunFor(1);
  // The first load failed a frame after it was made, and its retry is due about 2 seconds later.
  // At 1 second this asks for a load at once, which is the second one counted.
  provider->ClearInterstitial();
  // Runs to about 4 seconds, well beyond the moment the cancelled retry was due. Had that wait
  // survived, the count would be 3.
  world.RunFor(3);
  EXPECT_EQ(Count("load interstitial"), 2) << "the wait's own load no longer comes";
}

// How a rewarded video ends, by when the reward comes against the close (seconds after the show).
TEST_F(MediationAdapterTest, RewardAgainstCloseDecidesRewardOrSkip) {
  // Each video closes at 1 second, so rewardAt minus 1 is the delay after the close. A reward 0.3
  // seconds late still counts and one 0.6 seconds late does not: the adapter holds back its
  // verdict after a close for a time between those two. A rewardAt of -1 means that no reward
  // comes.
  struct Case {
    const char* what;
    double rewardAt;
    const char* outcome;
  } cases[] = {
      {"reward 0.3 s after the close", 1.3, "rewarded"},
      {"no reward", -1, "skipped"},
      {"reward before the close", 0.5, "rewarded"},
      {"reward 0.6 s after the close", 1.6, "skipped"},
  };
  std::vector<std::string> outcomes;
  // The address of the local vector serves as the listener key for both events.
  AdsProviderBase::OnRewardedVideoAdRewardedEvent.Add(&outcomes, [&] { outcomes.push_back("rewarded"); });
  AdsProviderBase::OnRewardedVideoAdSkippedEvent.Add(&outcomes, [&] { outcomes.push_back("skipped"); });
  sdk->SetDefaultLoad(Format::Rewarded, LoadScript::Fill());
  auto provider = Started(false, true, false);
  for (const Case& c : cases) {
    outcomes.clear();
    // Delivers the fill of the load that Started made or, in later rounds, of the load that
    // followed the previous attempt. All cases share one provider, so each also checks that the
    // one before left it usable.
    world.Step();
    ASSERT_TRUE(provider->IsRewardedVideoAvailable("rv")) << c.what;
    // Taken before the show, so that the check at the end sees just the loads caused by this
    // attempt.
    const int loads = Count("load rewarded");
    ShowScript show;
    show.closeAt = 1;
    show.rewardAt = c.rewardAt;
    show.payAt = -1;
    sdk->QueueShow(Format::Rewarded, show);
    provider->ShowRewardedVideo("rv", nullptr);
    // Together the two runs reach 2.25 seconds, past the close at 1, the latest reward at 1.6 and
    // any verdict held back after the close.
    world.RunFor(1.25);
    world.RunFor(1);
    // Compares the whole list, so a reward and a skip for the same video would fail as well as the
    // wrong one of them.
    EXPECT_EQ(outcomes, std::vector<std::string>{c.outcome}) << c.what;
    EXPECT_EQ(Count("load rewarded"), loads + 1) << c.what << ": one new load after the attempt";
  }
  // Belongs to the last case: its reward at 1.6 seconds finds the attempt already settled as
  // skipped, so it is logged and changes nothing.
  world.ExpectLog(Engine::Log::Level::Warning, "a reward came after its video had ended");
}

TEST_F(MediationAdapterTest, TheFirstBannerStaysHiddenAndAStoppedBannerLoadsAnew) {
  sdk->SetDefaultLoad(Format::Banner, LoadScript::Fill());
  auto provider = Started(false, false, true);
  world.Step();
  EXPECT_TRUE(sdk->bannerLoaded());
  EXPECT_FALSE(sdk->bannerVisible()) << "the preload is hidden";
  // No frame passes before the check, so the banner that becomes visible is the hidden preload and
  // not a new load.
  provider->LoadBanner();
  EXPECT_TRUE(sdk->bannerVisible()) << "shown from the preload";
  provider->DestroyBanner();
  EXPECT_FALSE(sdk->bannerLoaded());
  // Destroying unloads the banner, so the next LoadBanner has nothing to reveal and must ask the
  // SDK again. The count is taken in between to prove it.
  const int loads = Count("load banner bottom");
  provider->LoadBanner();
  EXPECT_EQ(Count("load banner bottom"), loads + 1);
  world.Step();
  EXPECT_TRUE(sdk->bannerVisible()) << "a banner loaded after ShowAds stays visible";
  // The new position is seen in the next load, which is why the banner is destroyed and loaded
  // again before the check.
  provider->SetBannerPosition(ZQAds::Ads::BannerPosition::TOP);
  provider->DestroyBanner();
  provider->LoadBanner();
  EXPECT_EQ(sdk->calls().back(), "load banner top");
}

TEST_F(MediationAdapterTest, UnifiedEventsOfLoadedPaidAndFailedAds) {
  LoadScript fill = LoadScript::Fill();
  fill.adInfo = FullInfo("rewarded_video");
  sdk->QueueLoad(Format::Rewarded, fill);
  auto provider = Started(false, true, false);
  world.Step();
  // Set on the pending ad before its show, so the paid event can carry the competing bid of 0.01
  // and the name "Other". The third member, the auction text, stays empty.
  provider->SetCompetitorDataRewarded({0.01, std::string("Other"), std::nullopt});
  // Read while the ad is still pending; the paid and error events must both repeat this id.
  const std::string uniqueId = provider->PendingRVImpressionData()->GetAdUniqueID();
  ShowScript show;
  // The payment is due right at the show, and a closeAt of -1 keeps the video open, so no close
  // mixes its own effects into the three events expected.
  show.payAt = 0;
  show.closeAt = -1;
  sdk->QueueShow(Format::Rewarded, show);
  provider->ShowRewardedVideo("shop", nullptr);
  world.Step();
  // Fired by hand for the ad that has already been paid, to get an error event about the same ad.
  // Such a sequence lets one test cover all three event kinds.
  sdk->callbacks().rewardedShowFailed.Fire({3, "gone"}, {});

  const auto events = analytics.Named("ad_impression_unified");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(TextOf(events[0].Find("app_ad_type")), "loaded");
  EXPECT_EQ(TextOf(events[1].Find("app_ad_type")), "paid");
  EXPECT_EQ(TextOf(events[2].Find("app_ad_type")), "error");
  const ZQCore::Json::Table& paid = events[1];
  // The instance name and id of the ad info end up as unit name and network placement id, while
  // the location is the argument given to the show.
  const std::pair<const char*, std::string> texts[] = {
      {"app_ad_context", "IronSource"}, {"app_ad_unit_id", "rewarded_video"}, {"app_ad_unit_name", "inst"},
      {"app_ad_unit_format", "reward"}, {"app_ad_location", "shop"}, {"app_ad_competitor_best_mediator_name", "Other"},
      {"app_ad_network_name", "net"}, {"app_ad_network_placement_id", "42"}, {"app_ad_unique_id", uniqueId},
      {"app_ad_ab_group", "A"}, {"app_ad_segment_name", "seg"},
  };
  for (const auto& [key, value] : texts) EXPECT_EQ(TextOf(paid.Find(key)), value) << key;
  EXPECT_DOUBLE_EQ(paid.Find("app_ad_publisher_revenue")->AsNumber().value_or(0), 0.02);
  EXPECT_DOUBLE_EQ(paid.Find("app_ad_competitor_best_bid")->AsNumber().value_or(0), 0.01);
  EXPECT_DOUBLE_EQ(paid.Find("app_ad_lifetime_revenue")->AsNumber().value_or(0), 1.5);
  // No auction text was supplied, so just the key is looked for. The text for an empty result,
  // checked in AllCompetitorsTextHasALengthLimit, has it too.
  EXPECT_NE(TextOf(paid.Find("app_ad_competitors_auction_result_json")).find("\"IronSource\":"), std::string::npos);
  EXPECT_TRUE(paid.Contains("app_ad_load_time"));
  EXPECT_EQ(TextOf(events[2].Find("app_ad_unique_id")), uniqueId) << "one ad, one id";
  // Only the paid one is sent at once.
  const auto& order = analytics.order;
  // find stops at the loaded event, and the entry after it is taken as the paid one. The entry
  // behind that must be the flush, and the count below rules out a flush for the loaded or the
  // failed ad.
  const auto paidAt = std::find(order.begin(), order.end(), "ad_impression_unified") + 1;
  ASSERT_NE(paidAt, order.end());
  EXPECT_EQ(*(paidAt + 1), "flush");
  EXPECT_EQ(std::count(order.begin(), order.end(), "flush"), 1);
}

TEST_F(MediationAdapterTest, ALatePaymentLandsOnTheAdItPaysFor) {
  std::vector<CoreMediatorImpressionData> paid;
  ZQAds::Ads::AdEvents::OnMediatorRevenuePaidEvent.Add(
      &paid, [&](const CoreMediatorImpressionData& record) { paid.push_back(record); });
  sdk->SetDefaultLoad(Format::Interstitial, LoadScript::Fill(0, 0.03));
  auto provider = Started(true, false, false);
  world.Step();
  // Before any show the pending ad takes a payment.
  const std::string firstId = provider->PendingIntImpressionData()->GetAdUniqueID();
  sdk->FireImpressionData(Engine::Mediation::SimulatedSdk::ImpressionOf(FullInfo("interstitial")));
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0].AdUnitIdentifier, firstId);
  // Another format's payment is not the interstitial loader's.
  sdk->FireImpressionData(Engine::Mediation::SimulatedSdk::ImpressionOf(FullInfo("banner")));
  EXPECT_EQ(paid.size(), 1u);

  // The video closes at 1 second but is paid for at 3, when the next ad has already taken the
  // pending place.
  ShowScript show;
  show.closeAt = 1;
  show.payAt = 3;
  sdk->QueueShow(Format::Interstitial, show);
  provider->ShowInterstitial("interstitial_gameover", nullptr);
  // Stops between the close and the payment: the next ad is loaded and pending, and the first one
  // is still unpaid. The differing ids below make sure that the two can be told apart.
  world.RunFor(2);
  ASSERT_TRUE(provider->IsInterstitialReady()) << "the next ad has loaded";
  const std::string nextId = provider->PendingIntImpressionData()->GetAdUniqueID();
  ASSERT_NE(nextId, firstId);
  // Brings the time to 3.5 seconds, past the payment at 3. It must go to the ad that was shown,
  // not to the pending one.
  world.RunFor(1.5);
  ASSERT_EQ(paid.size(), 2u);
  EXPECT_EQ(paid[1].AdUnitIdentifier, firstId);
  EXPECT_EQ(paid[1].AdFormat, ZQAds::Ads::AdFormat::INTERSTITIAL);
  EXPECT_EQ(provider->PendingIntImpressionData()->AdImpressionLocation(), "") << "the next ad is untouched";
  const auto unified = analytics.Named("ad_impression_unified");
  // The next ad's loaded event came before the late payment, so the newest unified event is the
  // payment's.
  EXPECT_EQ(TextOf(unified.back().Find("app_ad_unique_id")), firstId);
  EXPECT_EQ(TextOf(unified.back().Find("app_ad_location")), "interstitial_gameover");
}

}  // namespace
