// Banners with a scripted provider: the background's height, the reload waits in real time, the
// banner taken down for another provider's full-screen ad, the no-ads switch; native ads' waits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdEvents.h"
#include "ads/AdSystemBanners.h"
#include "ads/AdSystemNative.h"
#include "ads/BannerBackground.h"
#include "ads/MediationFixture.h"
#include "common/FakeAdsProvider.h"
#include "core/json/Value.h"
#include "core/ui/PopUpInfo.h"
#include "core/umbrella/AdsAccess.h"
#include "economy/PurchaseResult.h"
#include "server/EconomyRecords.h"
#include "settings/CoreSettingsRecords.h"
#include "engine/Application.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Time.h"

namespace {

using ZQAds::AdType;
using ZQAds::Ads::AdEvents;
using ZQAds::Ads::AdsProviderBase;
using ZQAds::Ads::AdSystemBanners;
using ZQAds::Ads::AdSystemBase;
using ZQAds::Ads::AdSystemNative;
using ZQAds::Testing::FakeAdsProvider;
using ZQAds::UI::BannerBackgroundScaler;
using ZQCore::Json::TextOf;

// The rows follow 50 pixels at 160 dpi in proportion: 320 gives 100 and 480 gives 150 exactly,
// while 420 gives 131.25 and is rounded up to 140. Exact steps of ten must stay where they are,
// which is why the type used for the arithmetic matters.
TEST(BannerBackgroundScalerTest, HeightIsTheBannerRoundedUpToTenPixelsInFloats) {
  struct Case {
    float dpi;
    float height;
  };
  // In doubles 160 and 480 dpi would give 60 and 160, 320 dpi 110.
  for (const Case c : {Case{160, 50}, Case{320, 100}, Case{420, 140}, Case{480, 150}}) {
    EXPECT_EQ(BannerBackgroundScaler::CalculateBannerHeight(c.dpi), c.height) << c.dpi;
  }
}

class BannersTest : public AdsTest::MediationTest {
 protected:
  // The order matters. The base fixture makes the settings, and the provider and its waterfalls
  // are entered before the ads start. The interface object that takes the background's template
  // path is looked up only after the start, and two frames then pass before a test acts.
  void SetUp() override {
    MediationTest::SetUp();
    provider = std::make_shared<FakeAdsProvider>("A");
    AdsProviderBase::AddProjectProvider(FakeAdsProvider::FactoryFor(provider));
    // The list comes from a member so that a derived fixture can change it in its constructor,
    // which runs before SetUp.
    settings.document->adPlacementProviderWaterfall->banner = bannerList;
    settings.document->adPlacementProviderWaterfall->native = std::vector<std::string>{"A"};
    settings.document->adPlacementProviderWaterfall->reward = std::vector<std::string>{"A"};
    StartAds();
    Engine::Object::FindObjectOfType<ZQAds::Interface::AdsInterface>()->m_prefabBannerBackground =
        BannerBackgroundScaler::TEMPLATE_PATH;
    world.Frames(2);
  }

  // The systems are found by position and cast without a check, so these indexes must follow the
  // order in which the ads object lists its systems.
  AdSystemBanners& banners() { return *static_cast<AdSystemBanners*>(ads->AdSystems()[2]); }
  AdSystemNative& natives() { return *static_cast<AdSystemNative*>(ads->AdSystems()[3]); }
  int Loads() const { return provider->Count("LoadBanner()"); }
  // Real seconds until the provider is asked to load again; -1 when it is not within `limit`.
  double SecondsToNextLoad(double limit = 100) {
    // Loads made before the call do not count, only the next one. A failure must therefore be sent
    // before calling this, never after.
    const int before = Loads();
    // Unscaled time keeps running when the time scale is 0, so the measured wait is right in tests
    // that freeze the game.
    const double from = Engine::Time::unscaledTimeAsDouble();
    // The limit is turned into frames at 64 a second, so the default of 100 seconds allows 6400
    // frames. Tolerances such as 1.5 / 64 in the tests are frames too: one and a half of them.
    if (!world.RunUntil([&] { return Loads() > before; }, static_cast<int>(limit * 64))) return -1;
    return Engine::Time::unscaledTimeAsDouble() - from;
  }

  std::shared_ptr<FakeAdsProvider> provider;
  std::vector<std::string> bannerList{"A"};
};

class BannersWithoutProviderTest : public BannersTest {
 protected:
  // With an empty waterfall the provider is still registered, but the banner system has nobody to
  // ask.
  BannersWithoutProviderTest() { bannerList.clear(); }
};

TEST_F(BannersTest, FailedLoadsRetryAfterDoublingRealTimeWaits) {
  // Game time stands still for the whole measurement, so a wait counted in scaled time would never
  // end and the helper would return -1.
  Engine::Time::SetTimeScale(0);
  ads->EnableBannerAds(true);
  ads->EnableBannerAds(true);
  EXPECT_EQ(Loads(), 1) << "the second enable does nothing";
  // Each failure starts the wait that leads to the next load, and the next failure answers that
  // load. The waits therefore build on each other: 10, then 20, then 40 seconds.
  for (const double wait : {10.0, 20.0, 40.0}) {
    AdsProviderBase::OnBannerAdLoadFailedEvent.Send("no fill");
    EXPECT_NEAR(SecondsToNextLoad(), wait, 1.5 / 64) << wait;
  }
  // The time scale is set through a static call and not on an object of this test, so it is put
  // back by hand.
  Engine::Time::SetTimeScale(1);
}

TEST_F(BannersTest, ALoadIsCheckedOnceAfterTenSecondsAndTheNextWaitIsTwenty) {
  ads->EnableBannerAds(true);
  AdsProviderBase::OnBannerAdLoadedEvent.Send();
  EXPECT_TRUE(banners().bannerLoaded());
  EXPECT_TRUE(banners().reloadRunning());
  // Two frames beyond the 10 seconds keep frame rounding from deciding whether the check has
  // already run.
  world.RunFor(10 + 2.0 / 64);
  EXPECT_FALSE(banners().reloadRunning()) << "one check";
  EXPECT_EQ(Loads(), 1) << "the same provider still serves";
  // The wait doubles even though the check asked for no load. The failure sent next therefore
  // waits 20 seconds and not 10.
  EXPECT_EQ(banners().adReloadTime(), 20.0f);
  AdsProviderBase::OnBannerAdLoadFailedEvent.Send("gone");
  EXPECT_NEAR(SecondsToNextLoad(), 20, 1.5 / 64);
}

TEST_F(BannersTest, DisablingDuringAFullScreenAdIsIgnored) {
  ads->EnableBannerAds(true);
  // The showing flag is static and shared by the ad systems, so the test clears it again at its
  // end.
  AdSystemBase::SetIsAdShowing(true);
  ads->EnableBannerAds(false);
  EXPECT_TRUE(banners().bannerAdsEnabled());
  AdSystemBase::SetIsAdShowing(false);
}

TEST_F(BannersTest, AnotherProvidersFullScreenAdTakesTheBannerDownUntilItEnds) {
  ads->EnableBannerAds(true);
  Engine::GameObject* background = banners().bannerBackground();
  ASSERT_NE(background, nullptr);
  EXPECT_TRUE(background->activeSelf());
  EXPECT_EQ(background->transform()->parent(), nullptr) << "its own overlay canvas";

  // The started event carries the name of the provider that shows the ad. Here it is the banner's
  // own, so neither the banner nor its background is touched.
  AdEvents::SendFullscreenAdStartedEvent(std::string("A"));
  AdEvents::SendFullscreenAdFinishedEvent(AdType::INTERSTITIAL);
  EXPECT_EQ(provider->Count("DestroyBanner()"), 0) << "the banner's own provider leaves it";
  EXPECT_TRUE(background->activeSelf());

  // The count is taken before the foreign ad starts, so the single extra load can be tied to that
  // ad's end.
  const int loads = Loads();
  // No name at all counts as a different provider, so the banner is destroyed and its background
  // hidden with it.
  AdEvents::SendFullscreenAdStartedEvent(std::nullopt);  // cross-promotion
  EXPECT_EQ(provider->Count("DestroyBanner()"), 1);
  EXPECT_FALSE(background->activeSelf());
  AdEvents::SendFullscreenAdFinishedEvent(AdType::INTERSTITIAL);
  EXPECT_EQ(Loads(), loads + 1) << "loaded again when the ad ends";
  world.RunFor(10 + 2.0 / 64);
  EXPECT_TRUE(background->activeSelf());
  // Hiding and showing must reuse the same object, which comparing the pointers proves.
  EXPECT_EQ(banners().bannerBackground(), background) << "the background is made once";
}

// Each call while wanted waits once and tries again; the try, made inside its own wait, starts no
// other, and each wait is twice the one before.
TEST_F(BannersWithoutProviderTest, EachLoadWaitsOnceAndTriesAgain) {
  ads->EnableBannerAds(true);
  // Each value is the wait that follows the running one, so the running wait is half of it: 10, 20
  // and 40 seconds. Once that wait is over, the reload time already holds the doubled value.
  for (const float next : {20.0f, 40.0f, 80.0f}) {
    EXPECT_TRUE(banners().reloadRunning());
    world.RunFor(next / 2 + 2.0 / 64);
    EXPECT_FALSE(banners().reloadRunning());
    EXPECT_EQ(banners().adReloadTime(), next);
    // This call makes the next try, which starts the next wait. Without it the loop's first check
    // would find no reload running, because a try made at the end of a wait starts none.
    ads->HandleProductsStateUpdated();
  }
  EXPECT_EQ(Loads(), 0);
}

TEST_F(BannersTest, NoAdsDestroysTheBannerAndKeepsTheBackgroundHidden) {
  ads->EnableBannerAds(true);
  Engine::GameObject* background = banners().bannerBackground();
  ASSERT_NE(background, nullptr);
  // Changing the market's flag is not enough by itself. The banner system acts on it when it is
  // told that the products' state was updated.
  market.noAds = true;
  ads->HandleProductsStateUpdated();
  // At least one destroy is required rather than exactly one, so repeated calls are allowed.
  EXPECT_GE(provider->Count("DestroyBanner()"), 1);
  EXPECT_FALSE(banners().bannerLoadingOrShowing());
  EXPECT_FALSE(background->activeSelf());
  // Thirty seconds is well past the first reload wait of 10, so a reload left running would have
  // brought back the background or raised the load count above the first one.
  world.RunFor(30);
  EXPECT_FALSE(background->activeSelf());
  EXPECT_EQ(Loads(), 1);
}

TEST_F(BannersTest, TheBackgroundSizesItsStripAtItsFirstFrame) {
  // The dpi is set before the banner is enabled, so the background is made and sized under the
  // tested value.
  Engine::Application::SetDpi(420);
  ads->EnableBannerAds(true);
  Engine::GameObject* background = banners().bannerBackground();
  ASSERT_NE(background, nullptr);
  auto* scaler = background->GetComponentInChildren<BannerBackgroundScaler>();
  ASSERT_NE(scaler, nullptr);
  // The strip gets its height during a frame and not when the background is made, so one step has
  // to pass before the size is read.
  world.Step();
  EXPECT_EQ(scaler->GetComponent<Engine::RectTransform>()->sizeDelta().y, 140.0f);
}

TEST_F(BannersTest, NativeFailureCallsBackAndOneReloadWaitsHoweverOftenAdsGoOff) {
  int calledBack = 0;
  int failed = 0;
  AdEvents::AdFailedShow.Add(this, [&failed] { ++failed; });
  // The two counters separate the caller's callback from the general failure event: one failed
  // load must reach each exactly once.
  natives().ShowNativeAd("shop", nullptr, [&calledBack] { ++calledBack; });
  AdsProviderBase::OnNativeAdLoadFailedEvent.Send("no fill");
  EXPECT_EQ(calledBack, 1);
  EXPECT_EQ(failed, 1);
  // Ads are switched off twice on purpose. If each call started its own wait, the load count below
  // would rise by more than one.
  natives().SetAdsEnabled(false);
  natives().SetAdsEnabled(false);
  const int loads = provider->Count("LoadNativeAd()");
  // The wait is 3 seconds and is pinned from both sides: two frames before its end nothing has
  // loaded, and four frames later exactly one load has been made. The further 10 seconds show that
  // no second wait was pending.
  world.RunFor(3 - 2.0 / 64);
  EXPECT_EQ(provider->Count("LoadNativeAd()"), loads);
  world.RunFor(4.0 / 64);
  EXPECT_EQ(provider->Count("LoadNativeAd()"), loads + 1) << "one wait, one load";
  world.RunFor(10);
  EXPECT_EQ(provider->Count("LoadNativeAd()"), loads + 1);
  natives().ShowNativeAd("shop", nullptr, [&calledBack] { ++calledBack; });
  EXPECT_EQ(calledBack, 2) << "with ads off it calls back at once";
  // The callback was already answered when the show was refused, so it must not be kept and called
  // again by a later failure.
  AdsProviderBase::OnNativeAdLoadFailedEvent.Send("no fill");
  EXPECT_EQ(calledBack, 2) << "once";
}

}  // namespace

namespace {

class CloseBannerTest : public BannersTest {
 protected:
  // The close button needs three things to agree: the device is online, the setting names a
  // product, and the market knows a product under that same id. The product is kept in the fixture
  // so that tests can compare the purchase by pointer.
  void SetUp() override {
    BannersTest::SetUp();
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    settings.document->marketSettings = std::make_shared<ZQGameSettings::GameSettings::MarketSettings>();
    settings.document->marketSettings->noAdsCloseBannerClientID = "no_ads_0";
    product = std::make_shared<ZQServer::Requests::Product>();
    market.products["no_ads_0"] = product;
  }
  // The background as the banner system makes it, with its close button.
  TryCloseBannerPopUp* Closer() {
    // The banner has to be enabled first, because the background is fetched from the banner
    // system. The result is null when there is no background, so callers assert on it.
    ads->EnableBannerAds(true);
    Engine::GameObject* background = banners().bannerBackground();
    return background ? background->GetComponentInChildren<TryCloseBannerPopUp>() : nullptr;
  }

  std::shared_ptr<ZQServer::Requests::Product> product;
};

TEST_F(CloseBannerTest, TheXShowsOnlyWithTheSettingAndAKnownProduct) {
  struct Case {
    const char* what;
    std::string id;
    bool known;
    bool shown;
  };
  // The rows change shared state and do not restore the products, so the row that clears the
  // market must stay last.
  const Case cases[] = {{"set and known", "no_ads_0", true, true},
                        {"no setting", "", true, false},
                        {"unknown product", "no_ads_0", false, false}};
  for (const Case& c : cases) {
    settings.document->marketSettings->noAdsCloseBannerClientID = c.id;
    if (!c.known) market.products.clear();
    // A new background is made for each row and checked without stepping a frame, so the button's
    // visibility must be settled by the time Instantiate returns.
    Engine::GameObject* object = Engine::Templates::Instantiate(BannerBackgroundScaler::TEMPLATE_PATH);
    auto* closer = object->GetComponentInChildren<TryCloseBannerPopUp>();
    ASSERT_NE(closer, nullptr);
    EXPECT_EQ(closer->m_closeButton->activeSelf(), c.shown) << c.what;
    EXPECT_EQ(closer->m_closeButtonBackground->activeSelf(), c.shown) << c.what;
    Engine::Object::Destroy(object);
  }
}

TEST_F(CloseBannerTest, OfflineThePressOnlyShowsTheInformationPopup) {
  TryCloseBannerPopUp* closer = Closer();
  ASSERT_NE(closer, nullptr);
  // The device goes offline only after the button has been made, so this tests the press itself
  // and not whether the button appears. The press must neither report nor start a purchase.
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
  closer->OnTryCloseBanner();
  EXPECT_NE(Engine::Object::FindObjectOfType<ZQCore::PopUpInfo>(), nullptr);
  EXPECT_TRUE(analytics.Named("player_popup").empty());
  EXPECT_TRUE(market.bought.empty());
}

TEST_F(CloseBannerTest, OnlineThePressReportsThenBuysAndOnlySuccessRemovesTheX) {
  TryCloseBannerPopUp* closer = Closer();
  ASSERT_NE(closer, nullptr);
  closer->OnTryCloseBanner();
  const auto events = analytics.Named("player_popup");
  ASSERT_EQ(events.size(), 1u) << "closed at once";
  EXPECT_EQ(TextOf(events[0].Find("app_action_type")), "no_ads");
  EXPECT_EQ(TextOf(events[0].Find("app_action_id")), "TryCloseBannerPopUp");
  ASSERT_EQ(market.bought, std::vector<ZQCore::Services::IMarketManager::Product>{product});
  // The handle can be asked whether the object still exists. The plain pointer cannot, and must
  // not be used once a successful purchase has removed the object.
  const Engine::Ref<TryCloseBannerPopUp> handle(closer);
  // The test plays the market's answer through the stored callback. The step afterwards gives a
  // removal time to take effect, so the button's survival is a real result.
  market.purchase(product, ZQMarket::PurchaseResult::CANNOT_AFFORD);
  world.Step();
  ASSERT_TRUE(handle.Get()) << "the X stays";
  // A failed purchase must leave the button usable, so the second attempt goes through the same
  // object.
  closer->OnTryCloseBanner();
  market.purchase(product, ZQMarket::PurchaseResult::SUCCESS);
  world.Step();
  EXPECT_FALSE(handle.Get());
  // The purchase switches ads off: the banner goes and its background stays hidden.
  market.noAds = true;
  ads->HandleProductsStateUpdated();
  EXPECT_FALSE(banners().bannerBackground()->activeSelf());
  EXPECT_FALSE(banners().bannerLoadingOrShowing());
  // Interstitials are refused from then on; reward videos still show.
  bool closed = false;
  ZQCore::Umbrella::Ads().ShowInterstitialAd("interstitial_gameover", [&closed] { closed = true; });
  EXPECT_TRUE(closed) << "answered at once";
  const auto noFill = analytics.Named("no_fill");
  // The assertion protects the call to back() below, which needs at least one event. The last
  // event is the one caused by the refused interstitial.
  ASSERT_FALSE(noFill.empty());
  EXPECT_EQ(TextOf(noFill.back().Find("app_ad_rejection_cause_system")), "ADS_NOT_ENABLED");
  // The provider is scripted to have a video ready and to reward it, so a missing result could
  // only come from ads being switched off. The result is compared right after the call, so it must
  // arrive before the call returns, and only once.
  provider->rewardedReady = true;
  provider->rewardedOutcome = FakeAdsProvider::ShowOutcome::Rewarded;
  std::vector<ZQAds::Ads::VideoResult> results;
  ZQCore::Umbrella::Ads().ShowRewardAd("shop", [&results](ZQAds::Ads::VideoResult r) { results.push_back(r); });
  EXPECT_EQ(results, std::vector<ZQAds::Ads::VideoResult>{ZQAds::Ads::VideoResult::Finished});
  EXPECT_EQ(provider->Count("ShowRewardedVideo"), 1);
}

}  // namespace
