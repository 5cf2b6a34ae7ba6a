// The service facade itself: registration, first registration wins, and its reset between worlds.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "common/TestWorld.h"
#include "core/UmbrellaFakes.h"
#include "core/services/Creators.h"
#include "core/umbrella/AdsAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameCoreAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/ServerAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/GameObject.h"

namespace CoreTest {
namespace {

using Engine::GameObject;
using Engine::Testing::World;
using ZQCore::Umbrella;
using ZQCore::Services::Creators;
using Entry = ZQCore::Umbrella::Entry;

// Each registration is made with null services, so the test also shows that an entry counts as
// registered because its function was called, not because a usable service was given.
TEST(Umbrella, AnEntryIsRegisteredByItsOwnRegistrationOnly) {
  World world;
  // Pairs an entry with the call that should register it. The order of the list matters to the
  // loop below, which registers the cases one after another in the same world.
  struct Case {
    Entry entry;
    std::function<void()> registration;
  };
  const std::vector<Case> cases = {
      {Entry::Ads, [] { Umbrella::InitialiseAdsUmbrella(nullptr); }},
      {Entry::Analytics, [] { Umbrella::InitialiseAnalyticsUmbrella(nullptr); }},
      {Entry::Attribution, [] { Umbrella::InitialiseAttributionUmbrella(nullptr); }},
      {Entry::Audio, [] { Umbrella::InitialiseAudioUmbrella(nullptr); }},
      {Entry::Core,
       [] {
         Umbrella::InitialiseCoreUmbrella(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr);
       }},
      {Entry::CrossPromotion, [] { Umbrella::InitialiseCrossPromotionUmbrella(nullptr, nullptr); }},
      {Entry::GameCore, [] { Umbrella::InitialiseGameCoreUmbrella(nullptr, nullptr, nullptr); }},
      {Entry::GameSettings, [] { Umbrella::InitialiseGameSettingsUmbrella(nullptr); }},
      {Entry::GDPR, [] { Umbrella::InitialiseGDPRUmbrella(nullptr); }},
      {Entry::Haptics, [] { Umbrella::InitialiseHapticsUmbrella(nullptr); }},
      {Entry::Localisation, [] { Umbrella::InitialiseLocalisationUmbrella(nullptr); }},
      {Entry::Market, [] { Umbrella::InitialiseMarketUmbrella(nullptr); }},
      {Entry::Rating, [] { Umbrella::InitialiseRatingUmbrella(nullptr); }},
      {Entry::Server, [] { Umbrella::InitialiseServerUmbrella(nullptr, nullptr, nullptr); }},
  };
  // Touching every access object first: existing is not being registered.
  Umbrella::Ads();
  Umbrella::Core();
  Umbrella::Server();
  // Before registration i, the entries from i onward must still be unregistered, so a registration
  // that also marked a later entry would fail in the next round. With 14 cases, the first round
  // checks all 14 and the last only Server. Entries before i are skipped because they are already
  // registered.
  for (size_t i = 0; i < cases.size(); ++i) {
    for (size_t j = i; j < cases.size(); ++j)
      EXPECT_FALSE(Umbrella::IsRegistered(cases[j].entry)) << i << " " << j;
    cases[i].registration();
    EXPECT_TRUE(Umbrella::IsRegistered(cases[i].entry)) << i;
  }
}

// Each part registers two fakes for one entry, uses the facade, and checks that the first fake got
// the calls and the second got none.
TEST(Umbrella, TheFirstRegistrationOfAnEntryWins) {
  World world;
  FakeServer firstServer, secondServer;
  FakeClientAB firstAB, secondAB;
  Umbrella::InitialiseServerUmbrella(&firstServer, &firstAB, nullptr);
  Umbrella::InitialiseServerUmbrella(&secondServer, &secondAB, nullptr);
  Umbrella::Server().WriteOutCache();
  Umbrella::Server().GetClientABGroupIDFromTestID("t");
  // One call each: WriteOutCache goes to the server and the group lookup to the AB system, so both
  // services of the first registration are kept together.
  EXPECT_EQ(firstServer.calls.size(), 1u);
  EXPECT_EQ(firstAB.calls.size(), 1u);
  EXPECT_TRUE(secondServer.calls.empty());
  EXPECT_TRUE(secondAB.calls.empty());

  FakeMarket firstMarket, secondMarket;
  Umbrella::InitialiseMarketUmbrella(&firstMarket);
  Umbrella::InitialiseMarketUmbrella(&secondMarket);
  Umbrella::Market().ShowIAPS();
  Umbrella::Market().Deprecated().GetInventoryCategoryCode("c");
  EXPECT_EQ(firstMarket.calls.size(), 2u) << "the market access and its legacy access keep the first market";
  EXPECT_TRUE(secondMarket.calls.empty());

  // Ads managers are added as components to game objects instead of being local variables like the
  // other fakes. The two hosts share a name, so the test keeps the pointers that AddComponent
  // returns.
  auto* firstAds = GameObject::Create("AdsManager")->AddComponent<FakeAdsManager>();
  auto* secondAds = GameObject::Create("AdsManager")->AddComponent<FakeAdsManager>();
  Umbrella::InitialiseAdsUmbrella(firstAds);
  Umbrella::InitialiseAdsUmbrella(secondAds);
  Umbrella::Ads().SetBannerSizeToRegular();
  EXPECT_EQ(firstAds->calls.size(), 1u);
  EXPECT_TRUE(secondAds->calls.empty());

  int surveysMade = 0;
  // Has to be set before the entry is registered, because registration is what asks for the
  // survey. The counter is captured by reference and shows how often that happened.
  Creators::Set<ZQCore::Services::ISurveyManager>([&surveysMade] {
    ++surveysMade;
    return std::make_unique<FakeSurvey>();
  });
  FakeProgress firstProgress, secondProgress;
  Umbrella::InitialiseGameCoreUmbrella(nullptr, &firstProgress, nullptr);
  Umbrella::InitialiseGameCoreUmbrella(nullptr, &secondProgress, nullptr);
  EXPECT_EQ(Umbrella::GameCore().ProgressManager().GetCurrentLevel(), 11);
  Umbrella::GameCore().ProgressManager().OverrideLevel(3);
  // Reading the level leaves no line, as the getter in FakeProgress does not record, so the one
  // call is OverrideLevel(3).
  EXPECT_EQ(firstProgress.calls.size(), 1u);
  EXPECT_TRUE(secondProgress.calls.empty());
  EXPECT_EQ(surveysMade, 1) << "a second registration makes no second survey";
}

TEST(Umbrella, TheGameCoreEntryMakesAndOwnsTheSurveyAndHoldsTheBank) {
  World world;
  // A plain pointer to look at the survey after its ownership has moved to the facade. It stays
  // null if the creator is never run, which the ASSERT below catches before the pointer is used.
  FakeSurvey* made = nullptr;
  Creators::Set<ZQCore::Services::ISurveyManager>([&made] {
    auto survey = std::make_unique<FakeSurvey>();
    made = survey.get();
    return survey;
  });
  FakeBank bank;
  // The bank access can be reached before registration and then holds null, so the later match
  // with &bank is due to the registration.
  EXPECT_EQ(Umbrella::GameCore().Bank().BaseBank(), nullptr);
  Umbrella::InitialiseGameCoreUmbrella(nullptr, nullptr, &bank);
  EXPECT_EQ(Umbrella::GameCore().Bank().BaseBank(), &bank);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(Umbrella::GameCore().CanShowSurvey());
  Umbrella::GameCore().ShowSurvey(true);
  EXPECT_EQ(made->calls, (std::vector<std::string>{"CanShowSurvey()", "ShowSurvey(true)"}));
}

TEST(Umbrella, RegistrationsAndCreatorsDoNotOutliveTheirWorld) {
  // Declared outside both worlds, so it is still there to be inspected after the first world has
  // ended.
  FakeServer server;
  {
    World world;
    Creators::Set<ZQCore::Services::ISurveyManager>([] { return std::make_unique<FakeSurvey>(); });
    Umbrella::InitialiseServerUmbrella(&server, nullptr, nullptr);
    // Without this check the test could pass for the wrong reason: a registration that never took
    // effect would also be missing in the second world.
    ASSERT_TRUE(Umbrella::IsRegistered(Entry::Server));
  }
  World world;
  EXPECT_FALSE(Umbrella::IsRegistered(Entry::Server));
  EXPECT_FALSE(Creators::Has<ZQCore::Services::ISurveyManager>());
  Umbrella::Server().GetGameSegmentId();
  EXPECT_TRUE(server.calls.empty());
}

// Covers both forms of Create: one that makes a free-standing service and one that takes the game
// object which is to carry the component. Either gives null while no creator is set.
TEST(Creators, CreateAnswersNullUntilACreatorIsSet) {
  World world;
  using ZQCore::Services::IAdsManager;
  using ZQCore::Services::ISurveyManager;
  EXPECT_EQ(Creators::Create<ISurveyManager>(), nullptr);
  GameObject* host = GameObject::Create("AdsManager");
  EXPECT_EQ(Creators::Create<IAdsManager>(*host), nullptr);

  Creators::Set<IAdsManager>(
      [](GameObject& object) -> IAdsManager* { return object.AddComponent<FakeAdsManager>(); });
  IAdsManager* ads = Creators::Create<IAdsManager>(*host);
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(host->GetComponent<IAdsManager>(), ads) << "the creator adds the component to the given object";
}

}  // namespace
}  // namespace CoreTest
