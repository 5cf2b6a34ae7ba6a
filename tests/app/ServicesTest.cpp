// The composition root's creators: every service interface start-up builds has one, and the two that
// take arguments build what those arguments ask for.
#include <gtest/gtest.h>

#include <memory>

#include "ads/AdsManager.h"
#include "app/Services.h"
#include "common/TestWorld.h"
#include "core/services/Creators.h"
#include "core/services/IAdsManager.h"
#include "core/services/IAnalyticsManager.h"
#include "core/services/IAttributionManager.h"
#include "core/services/IBaseBank.h"
#include "core/services/IClientABTestSystem.h"
#include "core/services/ICrossPromotionDisplay.h"
#include "core/services/ICrossPromotionManager.h"
#include "core/services/IFacebookManager.h"
#include "core/services/IFirebaseManager.h"
#include "core/services/IGDPRManager.h"
#include "core/services/IGameSettingsManager.h"
#include "core/services/IMarketManager.h"
#include "core/services/IPlayerHandler.h"
#include "core/services/IProgressManager.h"
#include "core/services/IRatingsManager.h"
#include "core/services/IServer.h"
#include "core/services/ISurveyManager.h"
#include "core/services/IUseStatsManager.h"
#include "core/services/IXPromoManager.h"
#include "economy/BaseBank.h"
#include "engine/GameObject.h"

namespace {

using namespace ZQCore::Services;

// The type name goes into the message because each interface fails at this same source position;
// without it the report would not say which creator is missing.
template <class I>
void ExpectCreator() {
  EXPECT_TRUE(Creators::Has<I>()) << typeid(I).name();
}

// The comma fold calls ExpectCreator for each type from left to right. As that uses EXPECT, one
// missing creator does not hide the ones after it.
template <class... I>
void ExpectCreators() {
  (ExpectCreator<I>(), ...);
}

TEST(Services, EveryServiceInterfaceHasACreator) {
  Engine::Testing::World world;
  Swervix::App::RegisterServiceCreators();
  // The list is written by hand: a service interface added to start-up is checked here once it is
  // named in it.
  ExpectCreators<IAdsManager, IAnalyticsManager, IAttributionManager, IBaseBank, IClientABTestSystem,
                 ICrossPromotionDisplay, ICrossPromotionManager, IFacebookManager, IFirebaseManager,
                 IGDPRManager, IGameSettingsManager, IMarketManager, IPlayerHandler, IProgressManager,
                 IRatingsManager, IServer, ISurveyManager, IUseStatsManager, IXPromoManager>();

  EXPECT_NE(Creators::Create<IServer>(), nullptr);
  // Held in a local because the next creator takes a raw pointer to the server, which has to stay
  // alive while the manager is built and dropped.
  std::unique_ptr<IServer> server = Creators::Create<IServer>();
  EXPECT_NE(Creators::Create<IXPromoManager>(server.get()), nullptr);
}

// The cast checks the concrete class behind IBaseBank, since a non-null result alone would not
// show which bank was built. Each temporary bank lives until the end of its statement, so the
// pointer is still valid when compared. NONE falls back to the local bank.
TEST(Services, TheBankCreatorFollowsTheBankType) {
  Engine::Testing::World world;
  Swervix::App::RegisterServiceCreators();
  using ZQGameCore::BankType;
  EXPECT_NE(dynamic_cast<ZQGameCore::NimbaBank*>(Creators::Create<IBaseBank>(BankType::NIMBA_BANK).get()),
            nullptr);
  EXPECT_NE(dynamic_cast<ZQGameCore::LocalBank*>(Creators::Create<IBaseBank>(BankType::LOCAL_BANK).get()),
            nullptr);
  EXPECT_NE(dynamic_cast<ZQGameCore::LocalBank*>(Creators::Create<IBaseBank>(BankType::NONE).get()), nullptr);
}

TEST(Services, TheAdsCreatorAddsTheAdsManagerToItsObject) {
  Engine::Testing::World world;
  Swervix::App::RegisterServiceCreators();
  Engine::GameObject* host = Engine::GameObject::Create("AdsManager");
  // The creator takes the object by reference and returns a plain pointer to the component it put
  // there. The comparison below shows that this is the object's own AdsManager, not a second one
  // built elsewhere.
  IAdsManager* ads = Creators::Create<IAdsManager>(*host);
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(host->GetComponent<ZQAds::Ads::AdsManager>(), ads);
}

}  // namespace
