// The provider interface's defaults, its events and the lookup of provider names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsProviderBase.h"
#include "common/FakeAdsProvider.h"
#include "common/TestWorld.h"

namespace {

using ZQAds::Ads::AdsProviderBase;
using ZQAds::Ads::AdsProviderChecker;
using ZQAds::Testing::FakeAdsProvider;

// Only the abstract operations are filled in, so every other one shows its base behaviour.
class BareProvider : public AdsProviderBase {
 public:
  void SetBannersVisible(bool) override {}
  std::string GetProviderName() override { return "Bare"; }
  void ClearInterstitial() override {}
  std::optional<ZQAds::Ads::CoreMediatorImpressionData> GetCoreInterstitialImpressionData() override { return {}; }
  std::optional<ZQAds::Ads::CoreMediatorImpressionData> GetCoreRewardImpressionData() override { return {}; }
  std::optional<ZQAds::Ads::CoreMediatorImpressionData> GetCoreBannerImpressionData() override { return {}; }
  std::optional<ZQAds::Ads::CoreMediatorImpressionData> GetCoreNativeImpressionData() override { return {}; }
  void SetCompetitorDataInterstitial(ZQAds::Ads::CoreCompetitorImpressionData) override {}
  void SetCompetitorDataRewarded(ZQAds::Ads::CoreCompetitorImpressionData) override {}
  void SetCompetitorDataBanner(ZQAds::Ads::CoreCompetitorImpressionData) override {}
  void SetCompetitorDataNative(ZQAds::Ads::CoreCompetitorImpressionData) override {}
};

// Each row's call runs while the table is being built, so a row only compares stored results and
// its text names the failing call. A provider that overrides nothing reports interstitials and
// rewarded videos as ready but native ads as not ready, and it provides no format until one is
// dealt.
TEST(AdsProvider, BaseDefaults) {
  BareProvider provider;
  struct Case {
    const char* what;
    bool actual;
    bool expected;
  };
  const Case cases[] = {
      {"IsInterstitialReady", provider.IsInterstitialReady(), true},
      {"IsRewardedVideoAvailable", provider.IsRewardedVideoAvailable("loc"), true},
      {"IsNativeReady", provider.IsNativeReady(), false},
      {"IsNativeAdAvailable", provider.IsNativeAdAvailable("loc"), false},
      {"IsInterstitialPlacementCapped", provider.IsInterstitialPlacementCapped("loc"), false},
      {"IsProvidingInterstitials", provider.IsProvidingInterstitials(), false},
      {"IsProvidingRewardVideo", provider.IsProvidingRewardVideo(), false},
      {"IsProvidingBanner", provider.IsProvidingBanner(), false},
      {"IsProvidingNative", provider.IsProvidingNative(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
  EXPECT_EQ(provider.GetWaterfallIndex(), -1);
  // The status must exist even when there is nothing in it. The assertion stops the test before
  // the dereference below could touch an absent one.
  const auto status = provider.GetWaterfallStatusData();
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->empty());

  // One flag serves both shows, since either callback would set it and the test only wants to know
  // that neither ran.
  bool shown = false;
  provider.ShowInterstitial("loc", [&] { shown = true; });
  provider.ShowRewardedVideo("loc", [&] { shown = true; });
  EXPECT_FALSE(shown) << "the base starts no show";
}

// The first deal is checked alone, so a deal that set a neighbour's flag would show up in the
// combined condition that must be false. Only then are the other three dealt and checked together.
TEST(AdsProvider, EachDealSetsItsOwnFlag) {
  BareProvider provider;
  provider.DealInterstial();
  EXPECT_TRUE(provider.IsProvidingInterstitials());
  EXPECT_FALSE(provider.IsProvidingRewardVideo() || provider.IsProvidingBanner() || provider.IsProvidingNative());
  provider.DealRewards();
  provider.DealBanners();
  provider.DealNatives();
  EXPECT_TRUE(provider.IsProvidingRewardVideo() && provider.IsProvidingBanner() && provider.IsProvidingNative());
}

// Two different objects with the same name match, so the comparison is by name and not by address.
// A null matches only another null, whichever side it stands on.
TEST(AdsProvider, NamesMatchTreatsNullAsANullName) {
  FakeAdsProvider a("A"), sameName("A"), b("B");
  EXPECT_TRUE(AdsProviderBase::DoProvidersNamesMatch(nullptr, nullptr));
  EXPECT_FALSE(AdsProviderBase::DoProvidersNamesMatch(&a, nullptr));
  EXPECT_FALSE(AdsProviderBase::DoProvidersNamesMatch(nullptr, &a));
  EXPECT_TRUE(AdsProviderBase::DoProvidersNamesMatch(&a, &sameName));
  EXPECT_FALSE(AdsProviderBase::DoProvidersNamesMatch(&a, &b));
}

TEST(AdsProvider, StaticEventReachesListenersOnlyWhileThereAreSome) {
  Engine::Testing::World world;
  FakeAdsProvider provider("A");
  provider.rewardedOutcome = FakeAdsProvider::ShowOutcome::Fails;
  provider.ShowRewardedVideo("loc", nullptr);  // no listener: nothing to reach, nothing breaks
  std::vector<std::string> failures;
  // The address of this variable is the listener's key and its value is never read. Add and Remove
  // must be given the same address.
  const int key = 0;
  // The listener writes into a local vector through a reference, so it has to be removed before
  // that vector goes out of scope.
  AdsProviderBase::OnRewardedVideoAdShowFailedEvent.Add(
      &key, [&](int code, const std::string& text) { failures.push_back(std::to_string(code) + " " + text); });
  provider.ShowRewardedVideo("loc", nullptr);
  // The one entry comes from the second show. The first ran before the listener was added, and the
  // third runs after its removal and must leave the size at 1.
  EXPECT_EQ(failures, std::vector<std::string>{"1 show failed"});
  AdsProviderBase::OnRewardedVideoAdShowFailedEvent.Remove(&key);
  provider.ShowRewardedVideo("loc", nullptr);
  EXPECT_EQ(failures.size(), 1u);
}

class ProviderLookup : public ::testing::Test {
 protected:
  // The returned pointer is the very object the lookup will hand out, so a test can count the
  // calls made on it afterwards.
  std::shared_ptr<FakeAdsProvider> Add(const std::string& name) {
    auto provider = std::make_shared<FakeAdsProvider>(name);
    AdsProviderBase::AddProjectProvider(FakeAdsProvider::FactoryFor(provider));
    return provider;
  }

  // The callback fills a local vector by reference and the vector is returned straight away, so
  // this works only because the lookup answers before it returns. Names are copied out inside the
  // callback because the checker empties its list afterwards.
  std::vector<std::string> Resolve(std::vector<std::string> names) {
    std::vector<std::string> resolved;
    checker.GetAvailableProvider(std::move(names), [&](const AdsProviderChecker::Providers& providers) {
      for (const auto& provider : providers) resolved.push_back(provider->GetProviderName());
    });
    return resolved;
  }

  // Members are built in this order and destroyed in reverse, so the world exists before the
  // checker and outlives it.
  Engine::Testing::World world;
  AdsProviderChecker checker;
};

// The answer follows the order of the request and not of registration: B comes first although A
// was added first. The lower-case "a" finds nothing because case counts, and unknown names are
// dropped without a log line. Each provider is initialised once, as the second request names
// neither.
TEST_F(ProviderLookup, ResolvesNamesInOrderExactlyAndSkipsUnknownOnes) {
  auto a = Add("A");
  auto b = Add("B");
  EXPECT_EQ(Resolve({"B", "Unknown", "a", "A"}), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(Resolve({"Unknown"}), std::vector<std::string>{});
  EXPECT_TRUE(checker.providersToUse().empty()) << "the result list is emptied after the callback";
  EXPECT_TRUE(world.logLines().empty());
  EXPECT_EQ(a->Count("Init(null)"), 1);
  EXPECT_EQ(b->Count("Init(null)"), 1);
}

// The factory counts its own calls, which shows that two separate lookups share one made object.
// Duplicates in a request are kept, so {"A", "A"} yields two entries pointing at the same
// provider.
TEST_F(ProviderLookup, OneInstancePerClassForEverySystemAndTwiceListedMeansTwoInits) {
  int made = 0;
  auto shared = std::make_shared<FakeAdsProvider>("A");
  AdsProviderBase::AddProjectProvider([&] {
    ++made;
    return shared;
  });
  // Raw pointers are enough for comparing identity, since the shared pointer above keeps the
  // object alive to the end of the test.
  std::vector<AdsProviderBase*> first, second;
  checker.GetAvailableProvider({"A", "A"}, [&](const AdsProviderChecker::Providers& providers) {
    for (const auto& provider : providers) first.push_back(provider.get());
  });
  checker.GetAvailableProvider({"A"}, [&](const AdsProviderChecker::Providers& providers) {
    for (const auto& provider : providers) second.push_back(provider.get());
  });
  EXPECT_EQ(made, 1) << "the project's providers are made once";
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0], first[1]);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0], first[0]);
  // Initialisation runs per listed entry and not per object: two from the first request and one
  // from the second make 3.
  EXPECT_EQ(shared->Count("Init(null)"), 3);
}

TEST(ProviderRegistry, StartsWithoutAddedClasses) {
  Engine::Testing::World world;
  // Other providers may be listed here, so the loop only rejects the name the other tests
  // register. It can catch a leftover only when such a test ran earlier in the same process.
  for (const auto& provider : AdsProviderBase::GetAllProjectProviders()) {
    EXPECT_NE(provider->GetProviderName(), "A") << "a class added by another test survived its world";
  }
}

}  // namespace
