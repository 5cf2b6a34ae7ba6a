// The ads manager with scripted providers and a set settings document: systems, provider discovery,
// the no-ads switch, consent, the frame tick and the ad analytics event.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/AdsInterface.h"
#include "ads/AdsManager.h"
#include "analytics/AdSchemas.h"
#include "analytics/GDPREvents.h"
#include "common/FakeAdsProvider.h"
#include "common/TestWorld.h"
#include "core/UmbrellaFakes.h"
#include "core/services/IGameSettingsManager.h"
#include "core/umbrella/AdsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "economy/MarketEvents.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "settings/AdSettingsRecords.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"

namespace {

using ZQAds::Ads::AdsManager;
using ZQAds::Ads::AdSystemBase;
using ZQAds::Ads::VideoResult;
using ZQAds::Testing::FakeAdsProvider;
using Document = ZQGameSettings::GameSettings::GameSettings;
using Lists = ZQGameSettings::GameSettings::AdPlacementProviderWaterfall;
using Interaction = AdSystemBase::AdInteraction;

// Hands out the same document on every call, so a test changes what the manager will read simply
// by changing that document.
class RemoteSettings : public ZQCore::Services::IGameSettingsManager {
 public:
  void Initialise(IDelegate*) override {}
  void DoOnApplicationPause(bool) override {}
  std::shared_ptr<Document> GetGameSettings() override { return document; }
  std::shared_ptr<Document> document = std::make_shared<Document>();
};

class Market : public CoreTest::FakeMarket {
 public:
  bool HasPurchasedNoAds() override { return noAds; }
  bool noAds = false;
};

// Keeps each event object instead of sending it, so its name and parameters can be read
// afterwards.
class Analytics : public CoreTest::FakeAnalytics {
 public:
  void AddInstantEvent(Closed schema) override { events.push_back(std::move(schema)); }
  std::vector<Closed> events;
};

// The umbrellas get the fakes and the project gets providers A and B before any manager exists.
// Each test then fills the lists and calls Start, in that order.
class AdsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZQCore::Umbrella::InitialiseGameSettingsUmbrella(&settings);
    ZQCore::Umbrella::InitialiseMarketUmbrella(&market);
    ZQCore::Umbrella::InitialiseAnalyticsUmbrella(&analytics);
    a = Provider("A");
    b = Provider("B");
    // One interface object stands in for all four that the manager takes.
    iface = Engine::GameObject::Create("AdsInterface")->AddComponent<ZQAds::Interface::AdsInterface>();
  }

  // The factory returns this same object, so what the manager does to its provider can be read
  // from the test's own pointer.
  std::shared_ptr<FakeAdsProvider> Provider(const std::string& name) {
    auto provider = std::make_shared<FakeAdsProvider>(name);
    ZQAds::Ads::AdsProviderBase::AddProjectProvider(FakeAdsProvider::FactoryFor(provider));
    return provider;
  }

  // Replaces the whole record, so a list passed as empty clears that format. It has to run before
  // Start, because the manager does not take up later changes.
  void SetLists(std::vector<std::string> interstitial, std::vector<std::string> reward,
                std::vector<std::string> banner, std::vector<std::string> native) {
    auto lists = std::make_shared<Lists>();
    lists->interstitial = std::move(interstitial);
    lists->reward = std::move(reward);
    lists->banner = std::move(banner);
    lists->native = std::move(native);
    settings.document->adPlacementProviderWaterfall = lists;
  }

  AdsManager* Start(ZQCore::Services::IXPromoManager* xPromo = nullptr) {
    // The object is kept in host so that tests can deactivate or destroy it and, through it, the
    // manager.
    host = Engine::GameObject::Create("AdsManager");
    auto* ads = host->AddComponent<AdsManager>();
    ads->Initialise(iface, iface, iface, iface, xPromo);
    return ads;
  }

  // A system with no waterfall gives a marker name and not an empty list, so a test expecting an
  // empty waterfall fails if there is none.
  static std::vector<std::string> Names(const AdSystemBase& system) {
    std::vector<std::string> names;
    if (!system.ProvidersWaterfall()) return {"no waterfall"};
    for (const auto& provider : system.ProvidersWaterfall()->GetListOfProviders()) {
      names.push_back(provider->GetProviderName());
    }
    return names;
  }

  // The flags follow the order of AdSystems, so one comparison covers every system.
  std::vector<bool> Enabled(const AdsManager& ads) const {
    std::vector<bool> enabled;
    for (const AdSystemBase* system : ads.AdSystems()) enabled.push_back(system->AdsEnabled());
    return enabled;
  }

  // The one event sent, as its own parameters.
  ZQCore::Json::Table SentEvent(const std::string& name) {
    // Expects exactly one event in total, so a test that sends several clears the list between
    // them. The early return keeps back() from being called on an empty vector.
    EXPECT_EQ(analytics.events.size(), 1u);
    if (analytics.events.empty()) return {};
    EXPECT_EQ(analytics.events.back()->EventName(), name);
    return analytics.events.back()->OwnParameters();
  }

  // Declared first, so it is built before the fakes and providers below and destroyed after them.
  Engine::Testing::World world;
  RemoteSettings settings;
  Market market;
  Analytics analytics;
  std::shared_ptr<FakeAdsProvider> a, b;
  ZQAds::Interface::AdsInterface* iface = nullptr;
  Engine::GameObject* host = nullptr;
};

// Other tests rely on this order when they pick a system by index, such as 0 for interstitials and
// 2 for banners.
TEST_F(AdsManagerTest, BuildsTheFourSystemsInOrder) {
  AdsManager* ads = Start();
  std::vector<std::string> names;
  for (const AdSystemBase* system : ads->AdSystems()) names.push_back(system->SystemName());
  EXPECT_EQ(names, (std::vector<std::string>{"Interstitials", "Reward Videos", "Banners", "Native"}));
}

TEST_F(AdsManagerTest, SharedProviderIsInitialisedAndListedOnceButServesEverySystemThatNamesIt) {
  // A and B each stand in two lists, and "Unknown" matches no registered provider. That name must
  // drop out without disturbing the rest of the banner list.
  SetLists({"A"}, {"A", "B"}, {"B", "Unknown"}, {});
  AdsManager* ads = Start();
  const auto& systems = ads->AdSystems();
  EXPECT_EQ(Names(*systems[0]), std::vector<std::string>{"A"});
  EXPECT_EQ(Names(*systems[1]), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Names(*systems[2]), std::vector<std::string>{"B"});
  EXPECT_EQ(Names(*systems[3]), std::vector<std::string>{});

  // Four uses come down to two providers, in the order in which the lists first name them.
  ASSERT_EQ(ads->ProvidersToUse().size(), 2u);
  EXPECT_EQ(ads->ProvidersToUse()[0], a);
  EXPECT_EQ(ads->ProvidersToUse()[1], b);
  // The count matters because each provider serves two systems; initialising per system would give
  // 2.
  EXPECT_EQ(a->Count("Init(object)"), 1) << "the manager initialises with its object once";
  EXPECT_EQ(b->Count("Init(object)"), 1);
  // The roles come from the lists: a provider is marked for the formats that name it and for no
  // others.
  EXPECT_TRUE(a->IsProvidingInterstitials() && a->IsProvidingRewardVideo());
  EXPECT_FALSE(a->IsProvidingBanner() || a->IsProvidingNative());
  EXPECT_TRUE(b->IsProvidingRewardVideo() && b->IsProvidingBanner());
  EXPECT_FALSE(b->IsProvidingInterstitials());

  const auto inProject = ads->GetProvidersInProject();
  ASSERT_EQ(inProject.size(), 2u);
  EXPECT_EQ(inProject[0]->GetProviderName(), "A");
}

TEST_F(AdsManagerTest, FacadeReadsTheStatusOfEveryProviderInUse) {
  // A and B serve different formats, so the status has to be gathered across systems and not from
  // a single waterfall.
  SetLists({"A"}, {}, {"B"}, {});
  ZQCore::Umbrella::InitialiseAdsUmbrella(Start());
  const auto status = ZQCore::Umbrella::Ads().GetProvidersWaterfallStatus();
  ASSERT_TRUE(status);
  ASSERT_EQ(status->size(), 2u);
  EXPECT_EQ(status->EntryAt(0).first, "A");
  EXPECT_EQ(status->EntryAt(1).first, "B");
}

TEST_F(AdsManagerTest, MissingRecordOrEmptyListGivesAnEmptyWaterfallAndLaterSettingsChangeNothing) {
  // Without the record each system must still get a waterfall, just one with no providers in it.
  settings.document->adPlacementProviderWaterfall.reset();
  AdsManager* ads = Start();
  for (const AdSystemBase* system : ads->AdSystems()) EXPECT_EQ(Names(*system), std::vector<std::string>{});

  // New lists and the update event come after the start. The providers stay unused and A is never
  // initialised, since the lists are read only when the manager starts.
  SetLists({"A"}, {"A"}, {"B"}, {"B"});
  ZQGameSettings::GameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
  world.Step();
  for (const AdSystemBase* system : ads->AdSystems()) EXPECT_EQ(Names(*system), std::vector<std::string>{});
  EXPECT_TRUE(ads->ProvidersToUse().empty());
  EXPECT_EQ(a->Count("Init"), 0);
}

TEST_F(AdsManagerTest, NoAdsProductSwitchesEverySystemOffAndBackOn) {
  AdsManager* ads = Start();
  // The flag is flipped before each step or event. If one of them did not make the manager ask the
  // market again, the systems would keep their former state and the check after it would fail.
  market.noAds = true;
  world.Step();  // the first frame asks the market
  EXPECT_EQ(Enabled(*ads), std::vector<bool>(4, false));
  market.noAds = false;
  ZQMarket::MarketEvents::SendInventoryFetchedEvent();
  EXPECT_EQ(Enabled(*ads), std::vector<bool>(4, true));
  market.noAds = true;
  ZQMarket::MarketEvents::SendProductPurchasedEvent();
  EXPECT_EQ(Enabled(*ads), std::vector<bool>(4, false));
  market.noAds = false;
  ZQMarket::MarketEvents::SendProductsFetchedEvent();
  EXPECT_EQ(Enabled(*ads), std::vector<bool>(4, true));
}

TEST_F(AdsManagerTest, ConsentReachesEveryProviderPastOneThatThrows) {
  // A stands before B, so B only hears of the consent if the loop goes on after A has thrown.
  SetLists({"A", "B"}, {}, {}, {});
  Start();
  a->throwOnConsent = true;
  ZQGDPR::GDPREvents::SendGDPRCanTrackEvent(true);
  EXPECT_EQ(a->Count("SetConsent(true)"), 1);
  EXPECT_EQ(b->Count("SetConsent(true)"), 1);
  // The exception is not lost: its text must turn up as a warning in the log.
  EXPECT_TRUE(world.HasLog(Engine::Log::Level::Warning, "consent refused by A"));
}

TEST_F(AdsManagerTest, PauseEnableAndTheUnscaledFrameTimeReachEveryProvider) {
  SetLists({"A"}, {}, {"B"}, {});
  AdsManager* ads = Start();
  ads->DoOnApplicationPause(true);
  EXPECT_EQ(a->Count("OnApplicationPause(true)"), 1);
  EXPECT_EQ(b->Count("OnApplicationPause(true)"), 1);

  // At scale 0 the scaled frame time would be 0, so the value 0.25 proves that providers get the
  // unscaled one. Their timers therefore keep running while the game is paused this way.
  Engine::Time::SetTimeScale(0);
  world.Step(0.25);
  EXPECT_EQ(a->calls.back(), "Update(0.25)");
  EXPECT_EQ(b->calls.back(), "Update(0.25)");

  // Switching the object off and on is passed to the providers. OnEnable is counted once because
  // the component was first enabled when it was added, before Initialise had given it any
  // providers.
  host->SetActive(false);
  EXPECT_EQ(a->Count("OnDisable()"), 1);
  host->SetActive(true);
  EXPECT_EQ(b->Count("OnEnable()"), 1);
}

TEST_F(AdsManagerTest, BannerSettingsReachEveryBannerProvider) {
  // A serves interstitials as well as banners, and must still get each setting exactly once.
  SetLists({"A"}, {}, {"A", "B"}, {});
  AdsManager* ads = Start();
  // The sizes reach the providers as numbers: 3 for rectangular and 1 for regular.
  ads->SetBannerSizeToRectangular();
  ads->SetBannerSizeToRegular();
  ads->SetBannerPosition(2);
  ads->SetBannerBackgroundColor({1, 0, 0.5f, 1});
  for (const auto& provider : {a, b}) {
    EXPECT_EQ(provider->Count("SetBannerSize(3)"), 1) << provider->GetProviderName();
    EXPECT_EQ(provider->Count("SetBannerSize(1)"), 1) << provider->GetProviderName();
    EXPECT_EQ(provider->Count("SetBannerPosition(2)"), 1) << provider->GetProviderName();
    EXPECT_EQ(provider->Count("SetBannerBackgroundColor(1,0,0.5,1)"), 1) << provider->GetProviderName();
  }
}

// The market events are static and outlive the manager, so a subscription left behind would call
// into a destroyed object.
TEST_F(AdsManagerTest, DestroyedManagerWithdrawsItsMarketSubscriptions) {
  Start();
  Engine::Object::Destroy(host);
  world.Step();
  EXPECT_TRUE(ZQMarket::MarketEvents::ProductPurchased.empty());
  EXPECT_TRUE(ZQMarket::MarketEvents::InventoryFetched.empty());
  EXPECT_TRUE(ZQMarket::MarketEvents::ProductsFetched.empty());
  ZQGDPR::GDPREvents::SendGDPRCanTrackEvent(false);  // the kept consent listener is skipped
}

TEST_F(AdsManagerTest, RequestsEndInTheirCallbackExactlyOnce) {
  SetLists({"A"}, {"A"}, {}, {});
  a->interstitialReady = a->rewardedReady = true;
  a->rewardedOutcome = FakeAdsProvider::ShowOutcome::Skipped;  // inside the show call
  AdsManager* ads = Start();
  // The question is refused for want of location settings, yet the request after it must still run
  // its callback.
  EXPECT_FALSE(ads->CanShowInterstitial("menu", true)) << "no location settings";
  int finished = 0;
  ads->TryToShowInterstitial("menu", [&] { ++finished; }, false);
  std::vector<VideoResult> results;
  ads->ShowRewardAdAd("shop", [&](VideoResult r) { results.push_back(r); });
  // The frames leave time for a second answer. The video already ended inside its show call, so a
  // provider that reports early must not cause the result to be delivered twice.
  world.Frames(3);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(results, std::vector<VideoResult>{VideoResult::Skipped});
  EXPECT_FALSE(AdSystemBase::IsAdShowing());
  ads->TryToShowInterstitial("menu", nullptr, false);  // no callback: nothing to call
}

TEST_F(AdsManagerTest, AdEventCarriesProviderLocationInteractionStackAndTheRecordsId) {
  SetLists({"A"}, {}, {}, {});
  a->interstitialRecord = a->Record(0.5);
  AdSystemBase* interstitials = Start()->AdSystems()[0];
  // Provider and location are set by hand here, because the event takes them from the system's
  // current state and not from its arguments.
  interstitials->SetCurrentProviderInUse(a);
  interstitials->SetCurrentAdLocation("loc");
  // The flag marks a cross-promotion ad, and false leaves out the simulation parameter. The last
  // number is the stack count.
  interstitials->SendCorvaneAdEvent(Interaction::SHOWN, false, 2);
  const ZQCore::Json::Table sent = SentEvent("ad_interstitial");
  EXPECT_EQ(*sent.Find("app_ad_context")->AsText(), "A");
  EXPECT_EQ(*sent.Find("app_ad_location")->AsText(), "loc");
  EXPECT_EQ(*sent.Find("app_ad_type")->AsText(), "shown");
  EXPECT_EQ(sent.Find("app_ad_stack_count")->AsInt(), 2);
  // The id comes from the provider's record of the interstitial, which ties this event to that one
  // impression.
  EXPECT_EQ(*sent.Find("app_ad_unique_id")->AsText(), "id-A");
  EXPECT_FALSE(sent.Contains("app_ad_simulation"));
}

TEST_F(AdsManagerTest, CrossPromotionAdReportsQuorvoAndBannersNoId) {
  AdsManager* ads = Start();
  AdSystemBase* rewards = ads->AdSystems()[1];
  // No provider has been set. For a cross-promotion ad the context is a fixed name instead, and
  // the simulation and impression count parameters are added.
  rewards->SendCorvaneAdEvent(Interaction::REWARDED, true, 0);
  ZQCore::Json::Table sent = SentEvent("ad_reward");
  EXPECT_EQ(*sent.Find("app_ad_context")->AsText(), "Quorvo");
  EXPECT_EQ(*sent.Find("app_ad_type")->AsText(), "rewarded");
  EXPECT_EQ(sent.Find("app_ad_simulation")->AsBool(), false);
  EXPECT_EQ(sent.Find("app_ad_impressions_count")->AsInt(), 0);
  analytics.events.clear();

  AdSystemBase* banners = ads->AdSystems()[2];
  // The banner record is filled in on purpose: the event must leave the id out even when the
  // provider could supply a record.
  b->bannerRecord = b->Record(0.1);
  banners->SetCurrentProviderInUse(b);
  banners->SendCorvaneAdEvent(Interaction::CLICKED, false, 1);
  sent = SentEvent("ad_banner");
  EXPECT_EQ(*sent.Find("app_ad_context")->AsText(), "B");
  EXPECT_FALSE(sent.Contains("app_ad_unique_id"));
  analytics.events.clear();

  // This system was never given a provider in this test. The context parameter is still sent, but
  // with no text in it, and there is no id.
  ads->AdSystems()[0]->SendCorvaneAdEvent(Interaction::FAILED, false, 0);
  sent = SentEvent("ad_interstitial");
  EXPECT_EQ(*sent.Find("app_ad_context")->AsText(), "") << "no current provider";
  EXPECT_FALSE(sent.Contains("app_ad_unique_id"));
}

// With time and number passed in, the digest is repeatable, so the expected text pins down how the
// parts are joined and hashed. A missing prefix must count the same as an empty one.
TEST(UniqueAdId, DigestOfPrefixTimeAndNumber) {
  EXPECT_EQ(AdSystemBase::GenerateUniqueAdId("XPromoInt", 1700000000000, 42), "CBE41BEB58EF07E9C8DA686621F3C02C");
  EXPECT_EQ(AdSystemBase::GenerateUniqueAdId(std::nullopt, 5, 6), AdSystemBase::GenerateUniqueAdId("", 5, 6));
}

TEST(UniqueAdId, IdsWithinOneMillisecondDiffer) {
  Engine::Testing::World world;
  // A set drops duplicates, so a single clash among the thousand ids makes the final size smaller
  // than 1000.
  std::set<std::string> ids;
  // No frame is stepped inside the loop, so time alone cannot keep the ids apart; the number that
  // goes into the digest has to.
  for (int i = 0; i < 1000; ++i) ids.insert(AdSystemBase::GenerateUniqueAdId("XPromoRV"));
  EXPECT_EQ(ids.size(), 1000u);
}

}  // namespace
