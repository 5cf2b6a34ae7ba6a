// Attribution custom events: active-play minutes, the idle reset, cumulative ad revenue, level and
// ad events, and what the settings' list lets through.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdEvents.h"
#include "ads/AdSystemBase.h"
#include "ads/AdsProviderBase.h"
#include "analytics/AppsFlyerEvents.h"
#include "analytics/AppsFlyerEventsManager.h"
#include "analytics/ConsentFixture.h"
#include "engine/AttributionSdk.h"
#include "engine/Input.h"
#include "frontend/GameCoreEvents.h"

namespace {

// The start events need an impression to carry. None of its values appear in the expected
// attribution events.
ZQAds::Ads::CoreAdImpressionData Opened() { return {"imp-1", std::nullopt, "location", 0.01f}; }

using ZQAttribution::Attribution::AppsFlyerActionsDispatcher;
using ZQAttribution::Attribution::AppsFlyerEvents;
using Manager = ZQAttribution::Attribution::AppsFlyerEventsManager;
using Format = Manager::ImpressionFormat;
namespace Sdk = Engine::AttributionSdk;
using Entry = ZQGameSettings::GameSettings::CustomEventSettings;

// Puts a recording SDK behind the attribution code and starts with an empty list of allowed
// events, so a test names with Allow exactly those that may go out.
class Milestones : public ConsentTest::Fixture {
 public:
  void SetUp() override {
    Fixture::SetUp();
    sdk = std::make_shared<Sdk::SimulatedAttributionSdk>();
    Sdk::SetSdk(sdk);
    // The manager reads the player's level through the umbrella, and the level test sets it in
    // this progress object.
    ZQCore::Umbrella::InitialiseGameCoreUmbrella(nullptr, &progress, nullptr);
    settings.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    record = std::make_shared<ZQGameSettings::GameSettings::GameSettings::AppsFlyerAttributionSettings>();
    record->customEventSettings.emplace();
    settings.document->appsFlyerAttributionSettings = record;
    // Collects the names announced to the game's own listeners, so that tests can compare them
    // with what the SDK was handed.
    AppsFlyerEvents::AppsFlyerRegisteredEvent.Add(
        this, [this](const std::string& name, const std::map<std::string, std::string>&) { registered.push_back(name); });
  }

  // Appends to the record that the settings document shares. The name is matched in its template
  // form, with {0} still in it, and the values are the marks at which such an event may be sent.
  void Allow(const std::string& name, std::vector<int32_t> values = {}, bool enabled = true) {
    auto entry = std::make_shared<Entry>();
    entry->eventName = name;
    entry->enabled = enabled;
    entry->eventValues = std::move(values);
    record->customEventSettings->push_back(entry);
  }
  // Builds the manager in place once the test has filled in its settings. It subscribes to the ad
  // and level events, so nothing sent before this call is seen.
  Manager& Make() {
    manager.emplace();
    return *manager;
  }
  // The events handed to the SDK, as "name {k=v}".
  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    for (const auto& [name, parameters] : sdk->events()) out.push_back(name + " " + Sdk::Describe(parameters));
    return out;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& [name, parameters] : sdk->events()) out.push_back(name);
    return out;
  }
  // The mediator's name decides the number that the revenue log shows: the default gives 3.
  static Manager::PaidImpression Paid(Format format, std::optional<double> revenue, std::string mediator = "Mopwell") {
    return {format, revenue, "net", std::move(mediator)};
  }

  std::shared_ptr<Sdk::SimulatedAttributionSdk> sdk;
  // The same object that the settings document points to, so a change made here is seen by the
  // code under test.
  std::shared_ptr<ZQGameSettings::GameSettings::GameSettings::AppsFlyerAttributionSettings> record;
  AnalyticsTest::Progress progress;
  std::vector<std::string> registered;
  std::optional<Manager> manager;  // before the world goes: its routines stop with the helper
};

TEST_F(Milestones, ActivePlayMinutesAreSentForTheListedMarksOnly) {
  // Marks are in minutes and take the place of {0} in the name, which gives af_1mins_gameplay and
  // af_5mins_gameplay.
  Allow("af_{0}mins_gameplay", {1, 5});
  Make();
  // Half a second short of the first minute; the next second takes the count to 60.5 s.
  world().RunFor(59.5, 0.25);
  EXPECT_TRUE(Names().empty());
  world().RunFor(1, 0.25);
  EXPECT_EQ(Names(), std::vector<std::string>{"af_1mins_gameplay"});
  // Brings the total to 300.5 s. Minutes 2, 3 and 4 go by without an event, because they are not
  // among the listed values.
  world().RunFor(240, 0.25);
  EXPECT_EQ(Names(), (std::vector<std::string>{"af_1mins_gameplay", "af_5mins_gameplay"}));
  EXPECT_EQ(registered, Names());
}

TEST_F(Milestones, AdsAndPausesKeepOrResetTheCount) {
  Allow("af_{0}mins_gameplay", {1});
  Make();
  world().RunFor(30, 0.25);
  // The count stands still while an ad shows: after 30 s of play and 30 s of ad it is still 30.
  ZQAds::Ads::AdSystemBase::SetIsAdShowing(true);
  world().RunFor(30, 0.25);
  manager->DoOnApplicationPause(true);  // while an ad shows: kept
  EXPECT_EQ(manager->gameplayTime(), 30);
  ZQAds::Ads::AdSystemBase::SetIsAdShowing(false);
  // The same pause without an ad on screen sets the count back to zero.
  manager->DoOnApplicationPause(true);
  EXPECT_EQ(manager->gameplayTime(), 0);
}

TEST_F(Milestones, AnIdlePlayerStartsTheCountAgain) {
  record->idleThresholdSeconds = 20;
  Make();
  // One second below the idle threshold, so the count is still running.
  world().RunFor(19, 0.25);
  EXPECT_GT(manager->gameplayTime(), 0);
  // 20.5 s without input in total. The reset comes at the 20 s threshold, so at most the last
  // moments are counted anew.
  world().RunFor(1.5, 0.25);
  EXPECT_LE(manager->gameplayTime(), 1);

  // A touch every 10 s keeps it.
  for (int i = 0; i < 6; ++i) {
    // Each press restarts the idle time, and 10 s between presses stays below the threshold of 20
    // s.
    Engine::Input::PressPointer(0, 10, 10);
    world().RunFor(10, 0.25);
  }
  // A lower bound, since the count is kept in steps and need not equal the 60 s exactly. A reset
  // on the way would leave far less.
  EXPECT_GE(manager->gameplayTime(), 58);
}

TEST_F(Milestones, CumulativeRevenueSendsEachCentsThresholdAsOftenAsItIsReached) {
  Allow("af_{0}c_ads", {5, 10});
  // Lets impressions through to the SDK's ad revenue module; the test after this one leaves it
  // out.
  Make().SetCanLogAdRevenue(true);
  manager->OnMediatorRevenuePaid(Paid(Format::Interstitial, 0.125));  // 12.5 cents round to 12
  // 12 cents hold the 5-cent threshold twice and the 10-cent one once. The events come grouped by
  // threshold, in the order of the list.
  EXPECT_EQ(Names(), (std::vector<std::string>{"af_5c_ads", "af_5c_ads", "af_10c_ads"}));
  manager->OnMediatorRevenuePaid(Paid(Format::Rewarded, 0.075));  // 20 cents
  // The total is now 20 cents, which makes four times 5 and two times 10. Two and one of these
  // were sent before, so two and one are new.
  EXPECT_EQ(Names(), (std::vector<std::string>{"af_5c_ads", "af_5c_ads", "af_10c_ads", "af_5c_ads", "af_5c_ads",
                                               "af_10c_ads"}));
  // A banner is logged to the revenue module but not counted; an impression without revenue neither.
  manager->OnMediatorRevenuePaid(Paid(Format::Banner, 1.0, "brightline"));
  manager->OnMediatorRevenuePaid(Paid(Format::Interstitial, std::nullopt, "nothing-like-it"));
  // Just 0.125 and 0.075. The banner's whole dollar is left out, and so is the impression that has
  // no revenue.
  EXPECT_DOUBLE_EQ(manager->totalRevenue(), 0.2);
  std::vector<std::string> revenue;
  for (const auto& call : sdk->calls()) {
    // A match at position 0 means that the text starts with "ad revenue", which leaves out the
    // SDK's other calls.
    if (call.rfind("ad revenue", 0) == 0) revenue.push_back(call);
  }
  // The number after the network follows the mediator: 3 for Mopwell, 1 for brightline, 2 for a
  // name that isn't recognised. Missing revenue is logged as 0.
  EXPECT_EQ(revenue, (std::vector<std::string>{"ad revenue net 3 0.125 USD {}", "ad revenue net 3 0.075 USD {}",
                                               "ad revenue net 1 1 USD {}", "ad revenue net 2 0 USD {}"}));
  // Each log queues an action for the dispatcher, which nothing creates.
  world().Frames(3);
  EXPECT_EQ(AppsFlyerActionsDispatcher::QueuedCount(), 4u);
}

TEST_F(Milestones, WithoutTheSettingTheRevenueIsNotLogged) {
  Allow("af_{0}c_ads", {});
  // No call to SetCanLogAdRevenue follows, so revenue logging keeps its default, which is off.
  Make();
  manager->OnMediatorRevenuePaid(Paid(Format::Interstitial, 0.5));
  // A missing impression is ignored as a whole, unlike one that is present but has no revenue.
  manager->OnMediatorRevenuePaid(std::nullopt);
  EXPECT_TRUE(sdk->calls().empty());
}

TEST_F(Milestones, ACompletedLevelSendsTheLevelAchievedAndItsMarkOnce) {
  Allow("af_level_achieved");
  Allow("af_level{0}_completed", {5});
  Make();
  // The stored level has already moved on when the event arrives. The level reported as achieved
  // is therefore 5 - 1 = 4, while the mark is compared with 5 itself.
  progress.level = 5;  // after the advance
  ZQGameCore::GameCoreEvents::SendLevelCompletedEvent();
  // The level has not changed since the first event. The achieved event goes out again, but the
  // mark for level 5 does not.
  ZQGameCore::GameCoreEvents::SendLevelCompletedEvent();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"af_level_achieved {af_level=4}", "af_level5_completed {}",
                                              "af_level_achieved {af_level=4}"}));
  // Called directly, it reports the given level without subtracting one, and adds the score with
  // eight decimals.
  manager->SendLevelAchievedEvent(2, 1.5f);
  EXPECT_EQ(Sent().back(), "af_level_achieved {af_level=2,af_score=1.50000000}");
}

TEST_F(Milestones, AdEventsCarryTheirTypeAndCurrency) {
  Allow("af_ad_view");
  Allow("af_ad_click");
  Make();
  manager->OnInterstitialShown();
  manager->OnInterstitialClicked();
  manager->OnRewardedVideoStarted();
  manager->OnRewardedVideoClicked();
  // A second start is sent again: ad events have no once-only rule like that of the level marks.
  manager->OnRewardedVideoStarted();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"af_ad_view {af_adrev_ad_type=interstitial,af_currency=USD}",
                                              "af_ad_click {af_adrev_ad_type=interstitial,af_currency=USD}",
                                              "af_ad_view {af_adrev_ad_type=reward,af_currency=USD}",
                                              "af_ad_click {af_adrev_ad_type=reward,af_currency=USD}",
                                              "af_ad_view {af_adrev_ad_type=reward,af_currency=USD}"}));
  EXPECT_EQ(registered, Names());
}

TEST_F(Milestones, TheProviderEventsAndTheAdHubsPaidImpressionsReachTheManager) {
  using ZQAds::Ads::AdFormat;
  using ZQAds::Ads::AdsProviderBase;
  Allow("af_ad_view");
  Allow("af_ad_click");
  Allow("af_{0}c_ads", {10});
  Make().SetCanLogAdRevenue(true);
  // Sent through the providers' static events and not by calling the manager, which tests the
  // subscriptions made when it was built.
  AdsProviderBase::OnInterstitialAdShowSucceededEvent.Send();
  AdsProviderBase::OnInterstitialAdStartedEvent.Send(Opened());  // the view is the show's success, not its start
  AdsProviderBase::OnInterstitialAdClickedEvent.Send("interstitial_gameover");
  // For rewarded video the start is what counts as the view, whereas for interstitials the start
  // above sent nothing.
  AdsProviderBase::OnRewardedVideoAdStartedEvent.Send(Opened());
  AdsProviderBase::OnRewardedVideoAdClickedEvent.Send("free_coins");
  EXPECT_EQ(Sent(), (std::vector<std::string>{"af_ad_view {af_adrev_ad_type=interstitial,af_currency=USD}",
                                              "af_ad_click {af_adrev_ad_type=interstitial,af_currency=USD}",
                                              "af_ad_view {af_adrev_ad_type=reward,af_currency=USD}",
                                              "af_ad_click {af_adrev_ad_type=reward,af_currency=USD}"}));

  // Only interstitial and rewarded records count; every record is logged with its networks.
  struct Case {
    // Empty stands for an impression whose format the mediator did not report.
    std::optional<AdFormat> format;
    std::string mediator;
  };
  for (const Case& c : {Case{AdFormat::INTERSTITIAL, "mopwell"}, Case{AdFormat::REWARD, "stellar"},
                        Case{AdFormat::BANNER, "Bright"}, Case{AdFormat::MREC, "x"}, Case{AdFormat::NATIVE, "x"},
                        Case{std::nullopt, "x"}}) {
    ZQAds::Ads::AdEvents::SendMediatorRevenuePaidEvent(
        ZQAds::Ads::CoreMediatorImpressionData("id", c.format, "", "", 0.05, "{}", c.mediator, "net-" + c.mediator));
  }
  // Six impressions of 0.05 were sent, but just the interstitial and the rewarded one count. They
  // make 10 cents, enough for one af_10c_ads.
  EXPECT_DOUBLE_EQ(manager->totalRevenue(), 0.1);
  EXPECT_EQ(Names().back(), "af_10c_ads");
  std::vector<std::string> revenue;
  for (const auto& call : sdk->calls()) {
    if (call.rfind("ad revenue", 0) == 0) revenue.push_back(call);
  }
  // Mediator names are matched without regard to case at least for the first letter: "Bright"
  // gives 1 here as "brightline" did before. The unknown "x" gives 2 whatever the format.
  EXPECT_EQ(revenue, (std::vector<std::string>{
                         "ad revenue net-mopwell 3 0.05 USD {}", "ad revenue net-stellar 4 0.05 USD {}",
                         "ad revenue net-Bright 1 0.05 USD {}", "ad revenue net-x 2 0.05 USD {}",
                         "ad revenue net-x 2 0.05 USD {}", "ad revenue net-x 2 0.05 USD {}"}));

  const size_t sent = sdk->events().size();
  // Destroying the manager must take its listeners off the static events, or the two sends below
  // would call into an object that is gone.
  manager.reset();
  AdsProviderBase::OnInterstitialAdShowSucceededEvent.Send();
  // A rewarded impression of a whole dollar would pass the 10-cent threshold many times over if
  // anyone were still counting.
  ZQAds::Ads::AdEvents::SendMediatorRevenuePaidEvent(
      ZQAds::Ads::CoreMediatorImpressionData("id", AdFormat::REWARD, "", "", 1.0, "{}", "m", "n"));
  EXPECT_EQ(sdk->events().size(), sent) << "the manager's listeners go with it";
}

TEST_F(Milestones, ADisabledOrMissingEntrySendsNothing) {
  // Listed but switched off, which has the same effect as not being listed.
  Allow("af_ad_view", {}, false);
  Allow("af_level_achieved");
  Make();
  manager->OnInterstitialShown();
  manager->SendAppsFlyerEvent("not_listed", std::nullopt, 0);
  // The template has no entry, so the mark given with it makes no difference.
  manager->SendAppsFlyerEvent("af_level{0}_completed", std::nullopt, 3);
  // The document is looked up when an event is sent. Without one, even the entry allowed above no
  // longer lets its event through.
  settings.document = nullptr;
  manager->SendAppsFlyerEvent("af_level_achieved", std::nullopt, 0);
  EXPECT_TRUE(sdk->events().empty());
  EXPECT_TRUE(registered.empty());
}

}  // namespace
