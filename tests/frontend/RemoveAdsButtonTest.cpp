// The remove-ads button follows the no-ads ownership: before its first frame and on every
// products-fetched event, also while hidden, and hears nothing once destroyed.
#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "core/UmbrellaFakes.h"
#include "core/umbrella/Umbrella.h"
#include "economy/MarketEvents.h"
#include "engine/GameObject.h"
#include "frontend/RemoveAdsButton.h"

namespace {

// Ownership is a plain field on a fake market, so a test flips it and then either places a new
// button or sends the products-fetched event. The fixture registers that market before a button
// exists, and Place steps the world once before handing the button back.
class OwnedNoAds : public CoreTest::FakeMarket {
 public:
  bool HasPurchasedNoAds() override { return owned; }
  bool owned = false;
};

class RemoveAdsButtonTest : public ::testing::Test {
 protected:
  void SetUp() override { ZQCore::Umbrella::InitialiseMarketUmbrella(&market); }
  Engine::GameObject* Place() {
    Engine::GameObject* object = Engine::GameObject::Create("RemoveAdsButton");
    object->AddComponent<RemoveAdsButton>();
    world.Step();
    return object;
  }
  OwnedNoAds market;
  Engine::Testing::World world;
};

TEST_F(RemoveAdsButtonTest, ShownExactlyWhileTheNoAdsItemIsNotOwned) {
  for (bool owned : {false, true}) {
    SCOPED_TRACE(owned);
    // Set before Place, with no event sent, so the button has to ask the market by itself as it
    // comes up.
    market.owned = owned;
    EXPECT_EQ(Place()->activeSelf(), !owned) << "before its first frame";
  }
}

TEST_F(RemoveAdsButtonTest, HidesAsSoonAsTheMarketReportsNoAdsOwnedAndShowsAgainWhenNot) {
  Engine::GameObject* button = Place();
  ASSERT_TRUE(button->activeSelf());
  market.owned = true;
  ZQMarket::MarketEvents::SendProductsFetchedEvent();
  EXPECT_FALSE(button->activeSelf());
  market.owned = false;
  ZQMarket::MarketEvents::SendProductsFetchedEvent();
  EXPECT_TRUE(button->activeSelf()) << "a hidden button still listens";
}

TEST_F(RemoveAdsButtonTest, ADestroyedButtonStopsListening) {
  Engine::GameObject* button = Place();
  // Taken after Place, so the button's own subscription is in the number and a drop of exactly one
  // is its removal.
  const size_t listeners = ZQMarket::MarketEvents::ProductsFetched.size();
  Engine::Object::Destroy(button);
  world.Step();
  EXPECT_EQ(ZQMarket::MarketEvents::ProductsFetched.size(), listeners - 1);
  // A listener left behind would run here on a destroyed object.
  ZQMarket::MarketEvents::SendProductsFetchedEvent();
}

}  // namespace
