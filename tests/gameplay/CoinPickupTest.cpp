// Coins on the track: the spawner's coins with their spin, the car's touch that credits the pickup
// value (doubled with the double-coin item), the burst and the coin's end 2 s later.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/UmbrellaFakes.h"
#include "core/services/IBaseBank.h"
#include "engine/Collision.h"
#include "engine/Rigidbody.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "frontend/SwervixProducts.h"
#include "gameplay/Car.h"
#include "gameplay/CoinPickup.h"
#include "gameplay/CoinSpawnerGroup.h"
#include "gameplay/GameFixture.h"
#include "settings/GameSettings.h"

namespace {

using Engine::Vector3;
using ZQCore::Umbrella;
// A sixty-fourth is exact in binary, so summed step times carry no rounding: 1.5 s is 96 steps to
// the last bit. The fixture's FRAME of 1/60 has no such exact sum.
constexpr double STEP = 1.0 / 64;

class RecordingBank : public CoreTest::FakeBank {
 public:
  // Notes the amount and context as one string, such as "1 COLLECTED_COIN", so a test can compare
  // the whole list and catch a second credit as well as a wrong one.
  void AddMoney(int64_t money, const std::string& context, const std::string&, const std::string&) override {
    added.push_back(std::to_string(money) + " " + context);
  }
  std::optional<std::string> GetGameRewardCurrencyID() const override { return "coin"; }
  std::vector<std::string> added;
};

// A market whose player owns the double-coin item.
class DoubleCoinsMarket : public CoreTest::FakeMarket {
 public:
  InventoryItem GetInventoryItemWithClientID(const std::string& id) override {
    // Ownership is answered by a non-null item, so an empty one will do. Other ids get null even
    // while `owns` is set.
    return owns && id == SwervixProducts::DOUBLE_COINS_INVENTORY_ITEM_CLIENT_ID
               ? std::make_shared<ZQServer::Requests::InventoryItem>()
               : nullptr;
  }
  bool owns = false;
};

class CoinPickupTest : public GameTest::GameFixture {
 protected:
  // Called from the base SetUp, not from a constructor, so this override is the one that runs and
  // `market` already exists.
  ZQCore::Services::IMarketManager* MakeMarket() override { return &market; }
  void SetUp() override {
    // The base SetUp comes first because it builds the world and the rest of the facade; the bank
    // and the settings are added to that.
    GameFixture::SetUp();
    Umbrella::InitialiseGameCoreUmbrella(nullptr, nullptr, &bank);
    Umbrella::InitialiseGameSettingsUmbrella(&settings);
  }
  static Car* MakeCar(Vector3 position) { return GameTest::MakeWeightlessCar(position); }
  Engine::GameObject* MakeCoin(Vector3 at) {
    Engine::GameObject* coin = Engine::Templates::Instantiate("Track/CoinPickup");
    coin->transform()->SetPosition(at);
    return coin;
  }
  // Moves the car into (or out of) a volume and lets the physics see it.
  void MoveCar(Car* car, Vector3 to) {
    car->GetRigidbody()->SetPosition(to);
    world().Frames(2);
  }
  // Without a call to this the document stays null, and the tests then expect the default credit
  // of 1.
  void PickupValue(int value) {
    settings.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    settings.document->inGameSettings->pickupCoinValue = value;
  }

  // The facade gets plain pointers to these three. They belong to the fixture object, which
  // outlives TearDown, so they are still there while the world is taken apart.
  RecordingBank bank;
  CoreTest::FakeGameSettings settings;
  DoubleCoinsMarket market;
};

// The car begins 30 units away, so the coin has its start step before anything touches it. With no
// settings document and no double-coin item the credit is the default 1.
TEST_F(CoinPickupTest, ATouchCreditsOnceHidesTheCoinShowsTheBurstAndEndsTheCoinTwoSecondsLater) {
  Engine::GameObject* object = MakeCoin({0, 0, 0});
  auto* coin = object->GetComponent<CoinPickup>();
  ASSERT_NE(coin, nullptr);
  EXPECT_FALSE(coin->m_collectParticleSystem->activeSelf());
  Car* car = MakeCar({30, 0, 0});
  world().Step(STEP);
  MoveCar(car, {0, 0, 0});
  EXPECT_EQ(bank.added, std::vector<std::string>{"1 COLLECTED_COIN"});
  EXPECT_FALSE(coin->m_coin->activeSelf());
  EXPECT_TRUE(coin->m_collectParticleSystem->activeSelf());
  const GameTest::RecordingAudio::Played* played = audio().Find("COLLECT_COIN");
  ASSERT_NE(played, nullptr);
  EXPECT_TRUE(played->oneShot);
  EXPECT_FLOAT_EQ(played->volume, 2);
  EXPECT_EQ(played->channel, 2);
  EXPECT_FLOAT_EQ(played->pitch, 1);

  // Out and back in within the 2 s: the coin is spent.
  MoveCar(car, {30, 0, 0});
  MoveCar(car, {0, 0, 0});
  EXPECT_EQ(bank.added.size(), 1u);

  // The handle turns false once the object is destroyed; the plain pointer would dangle and could
  // not be tested.
  const Engine::Ref<Engine::GameObject> handle = object;
  // These two runs bracket the end of the coin: 1.5 s and the few frames already spent are still
  // short of 2 s, and 1.5 + 0.6 = 2.1 s is past it.
  world().RunFor(1.5, STEP);
  EXPECT_TRUE(handle) << "the collected coin stays, invisible, for 2 s";
  world().RunFor(0.6, STEP);
  EXPECT_FALSE(handle);
}

TEST_F(CoinPickupTest, TheCreditFollowsTheSettingsValueTheDoubleCoinItemAndATagWithoutACoin) {
  struct Case {
    const char* name;
    int value;
    bool doubled;
    bool bareTag;
    const char* credit;
  };
  // A value of 0 means no settings document at all, not a document that says 0. The second row
  // doubles the default: 1 becomes 2.
  const Case cases[] = {
      {"default value", 0, false, false, "1 COLLECTED_COIN"},
      {"double-coin item", 0, true, false, "2 COLLECTED_COIN"},
      {"settings value", 3, false, false, "3 COLLECTED_COIN"},
      {"tagged object without a coin", 0, false, true, "1 COLLECTED_COIN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bank.added.clear();
    settings.document.reset();
    if (c.value) PickupValue(c.value);
    market.owns = c.doubled;
    Engine::GameObject* volume;
    // A trigger that has the coin's tag but no CoinPickup component, so the value cannot come from
    // a coin object; the touch must still credit the default.
    if (c.bareTag) {
      volume = Engine::GameObject::Create("Tagged");
      volume->SetTag(CoinPickup::TAG);
      auto* box = volume->AddComponent<Engine::BoxCollider>();
      box->SetSize({1, 1, 1});
      box->SetTrigger(true);
    } else {
      volume = MakeCoin({0, 0, 0});
    }
    Car* car = MakeCar({30, 0, 0});
    world().Step(STEP);
    MoveCar(car, {0, 0, 0});
    EXPECT_EQ(bank.added, std::vector<std::string>{c.credit});
    // Both objects go before the next row, and the step lets the destruction take effect. A car or
    // volume left at the origin would touch the next row's objects.
    Engine::Object::Destroy(car->gameObject());
    Engine::Object::Destroy(volume);
    world().Step(STEP);
  }
}

TEST_F(CoinPickupTest, ACollectedCoinWhoseSectionIsSwitchedOffIsGoneWithinTwoSeconds) {
  Engine::GameObject* section = Engine::GameObject::Create("Section");
  Engine::GameObject* object = MakeCoin({0, 0, 0});
  object->transform()->SetParent(section->transform(), true);
  Car* car = MakeCar({30, 0, 0});
  world().Step(STEP);
  MoveCar(car, {0, 0, 0});
  ASSERT_TRUE(object->GetComponent<CoinPickup>()->collected());
  const Engine::Ref<Engine::GameObject> handle = object;
  // The coin goes inactive along with its parent while its 2 s are still running, so its removal
  // must not depend on the coin itself staying active.
  section->SetActive(false);
  world().RunFor(2.0, STEP);
  EXPECT_FALSE(handle);
  EXPECT_EQ(bank.added.size(), 1u);
}

// The coins at (1, 2) and (2, 1) lie equally far from the origin, √5 ≈ 2.24 across the ground, and
// must share a phase. The third is 1 away and must differ.
TEST_F(CoinPickupTest, TheSpinStartsFromTheDistanceAndTurnsAtTheSpeedKeepingThePitch) {
  Engine::GameObject* a = MakeCoin({1, 0.6f, 2});
  Engine::GameObject* b = MakeCoin({2, 0.6f, 1});
  Engine::GameObject* c = MakeCoin({0, 0.6f, 1});
  auto yaw = [](Engine::GameObject* object) {
    return object->GetComponent<CoinPickup>()->m_coin->transform()->rotation() * Vector3::right();
  };
  world().Step(STEP);  // the start step, then one frame of spin
  const Vector3 ya = yaw(a), yb = yaw(b), yc = yaw(c);
  EXPECT_NEAR(ya.x, yb.x, 1e-4f);
  EXPECT_NEAR(ya.z, yb.z, 1e-4f);
  EXPECT_GT(std::abs(ya.x - yc.x) + std::abs(ya.z - yc.z), 1e-2f) << "another distance, another phase";

  auto* pickup = a->GetComponent<CoinPickup>();
  const Engine::Quaternion before = pickup->m_coin->transform()->localRotation();
  world().Step(STEP);
  // The turn is multiplied on the left, so it goes about the parent's upright axis and keeps the
  // tilt the coin was built with. On the right it would go about the coin's own axis.
  const Engine::Quaternion turned = Engine::Quaternion::Euler(0, pickup->m_rotationSpeed * float(STEP), 0) * before;
  const Vector3 expected = turned * Vector3::right();
  const Vector3 actual = pickup->m_coin->transform()->localRotation() * Vector3::right();
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << "the coin stands as it was built";
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

}  // namespace
