// The won level's stats panel (the coin award before any animation, the intro chosen by the
// double-coin item and by progress unlocks, the doubled bonus text, the car-unlock notice and the
// outro's hand-on) and the level-unlock popup, against the catalogue's level-3 car.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainScene.h"
#include "core/localisation/TextManager.h"
#include "core/services/IBaseBank.h"
#include "core/UmbrellaFakes.h"
#include "engine/Templates.h"
#include "frontend/CoinWidget.h"
#include "frontend/OwnershipFixture.h"
#include "frontend/SwervixProducts.h"
#include "gameplay/GameOverStats.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PopUpLevelUnlock.h"
#include "server/EconomyRecords.h"

namespace {

using namespace OwnershipTest;
using Product = std::shared_ptr<ZQServer::Requests::Product>;
// A power of two, so the steps add up exactly in floating point and a run ends on the frame that
// was meant.
constexpr double STEP = 1.0 / 64;

class RecordingBank : public CoreTest::FakeBank {
 public:
  void AddMoney(int64_t money, const std::string& context, const std::string&, const std::string&) override {
    // Keeps the amount and the context, as in "10 GAME_OVER_COINS", and ignores the other two
    // arguments.
    added.push_back(std::to_string(money) + " " + context);
  }
  std::optional<std::string> GetGameRewardCurrencyID() const override { return "coin"; }
  std::vector<std::string> added;
};

class GameOverStatsTest : public OwnershipFixture {
 protected:
  void SetUp() override {
    OwnershipFixture::SetUp();
    text = std::make_unique<ZQLocalisation::Localisation::TextManager>();
    // The texts and the bank are in place before the catalogue is answered. The umbrella gets bare
    // pointers, and the fixture owns both objects.
    text->Initialise("en");
    ZQCore::Umbrella::InitialiseLocalisationUmbrella(text.get());
    ZQCore::Umbrella::InitialiseGameCoreUmbrella(nullptr, nullptr, &bank);
    AnswerCatalogue();
  }
  void EndProcess() override {
    text.reset();
    OwnershipFixture::EndProcess();
  }
  void OwnDoubleCoins() {
    market->GetMutationHistoryManager()->DoInventoryTransaction(SwervixProducts::DOUBLE_COINS_INVENTORY_ITEM_CLIENT_ID, 1);
  }
  void AtLevel(int counter) {
    // Completes levels one by one until the counter is reached. It can raise the level but not
    // lower it, so a test has to ask for its levels in rising order.
    LevelManager& levels = *LevelManager::Instance();
    while (levels.GetCurrentLevel() < counter) levels.LevelComplete();
  }
  // The panel as the game-over screen makes it, with the bonus of the default settings.
  GameOverStats* Panel(CoinWidget* widget = nullptr) {
    Engine::GameObject* object = Engine::Templates::Instantiate(Swervix::App::GAME_OVER_STATS_TEMPLATE);
    auto* stats = object ? object->GetComponent<GameOverStats>() : nullptr;
    // Config credits the bonus at once, so each call of this helper adds an entry to the bank. The
    // callback notes which product the outro hands on.
    if (stats) stats->Config(0, 10, [this](Product product) { handedOn.push_back(product); }, widget);
    return stats;
  }

  std::unique_ptr<ZQLocalisation::Localisation::TextManager> text;
  RecordingBank bank;
  std::vector<Product> handedOn;
};

TEST_F(GameOverStatsTest, TheIntroFollowsTheDoubleCoinItemAndProgressUnlocks) {
  struct Case {
    // The cases with the item come last because it stays in the inventory once added; a case
    // without it could not follow them.
    bool doubled, cars;
    const char* intro;
  };
  const Case cases[] = {
      {false, false, GameOverStats::ANIM_GAMEOVERSTATSINTRO},
      {false, true, GameOverStats::ANIM_GAMEOVERSTATSINTROCARUNLOCKED},
      {true, false, GameOverStats::ANIM_GAMEOVERSTATSINTRODOUBLECOIN},  // owned from here on
      {true, true, GameOverStats::ANIM_GAMEOVERSTATSDOUBLECOININTROCARUNLOCKED},
  };
  WakeThemes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.intro);
    // Adds the item a single time, although two cases want it.
    if (c.doubled && !SwervixProducts::HasDoubleCoins()) OwnDoubleCoins();
    Customise().carsUnlockedByProgress = c.cars;
    GameOverStats* stats = Panel();
    ASSERT_NE(stats, nullptr);
    world().Frames(2, STEP);  // the start step, then the controller's first frame in the state
    EXPECT_EQ(stats->m_anim->GetCurrentAnim(), c.intro);
    Engine::Object::Destroy(stats->gameObject());
    // The old panel goes at the end of the frame, so a step is run before the next one is made.
    world().Step(STEP);
  }
}

TEST_F(GameOverStatsTest, TheBonusIsCreditedAtOnceAndShowsDoubledOnlyFromItsEvent) {
  WakeThemes();
  GameOverStats* plain = Panel();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(bank.added, std::vector<std::string>{"10 GAME_OVER_COINS"}) << "before any animation";
  Engine::Object::Destroy(plain->gameObject());
  world().Step(STEP);

  OwnDoubleCoins();
  // Drops the plain panel's entry, so that the next check sees the doubled credit alone.
  bank.added.clear();
  auto* widget = Engine::Templates::Instantiate(CoinWidget::TEMPLATE_PATH)->GetComponent<CoinWidget>();
  widget->Config(CoinWidget::BehaviourType::GAME_OVER_SCREEN, false);
  GameOverStats* stats = Panel(widget);
  ASSERT_NE(stats, nullptr);
  // The bank gets 2 x 10 = 20 straight away while the text still says 10; the number on screen
  // catches up later in the animation.
  EXPECT_EQ(bank.added, std::vector<std::string>{"20 GAME_OVER_COINS"});
  EXPECT_EQ(stats->m_levelBonusValueText->text(), "10");
  EXPECT_FALSE(stats->m_bonusCoinsRoot->activeSelf()) << "the row shows from the next frame";
  world().Step(STEP);
  world().Step(STEP);
  EXPECT_TRUE(stats->m_bonusCoinsRoot->activeSelf());
  // The coin widget is held back at first, so the balance that already includes the bonus does not
  // show before the animation reaches it.
  EXPECT_FALSE(widget->m_canUpdateVisuals);
  world().RunFor(0.6, STEP);
  EXPECT_TRUE(widget->m_canUpdateVisuals) << "AllowCoinWidgetToRefresh";
  EXPECT_EQ(stats->m_levelBonusValueText->text(), "10");
  // The two events come at different times: the widget is released within the first 0.6 seconds,
  // and the text doubles in the half second after that.
  world().RunFor(0.5, STEP);
  EXPECT_EQ(stats->m_levelBonusValueText->text(), "20") << "ShowDoubleAmount";
}

TEST_F(GameOverStatsTest, WithoutProgressUnlocksTheNoticeHidesAndTheOutroHandsOnNoCar) {
  WakeThemes();
  // Level 3 is the one at which the car would be due, so what holds it back here is the setting
  // alone.
  AtLevel(3);
  GameOverStats* stats = Panel();
  ASSERT_NE(stats, nullptr);
  world().Step(STEP);
  EXPECT_FALSE(stats->m_carUnlockAfterX->gameObject()->activeSelf());
  // Taken before the outro, which destroys the panel; the Ref then tests false.
  const Engine::Ref<Engine::GameObject> panel = stats->gameObject();
  stats->PlayOutro();
  world().RunFor(0.6, STEP);
  EXPECT_FALSE(panel) << "the outro ends the panel";
  ASSERT_EQ(handedOn.size(), 1u);
  // The hand-on happens even when there is no car, with a null product, so the receiver has to
  // accept null.
  EXPECT_EQ(handedOn[0], nullptr);
  for (const std::string& entry : InventoryJournal()) EXPECT_NE(entry, "07_Sports_Black 1");
}

TEST_F(GameOverStatsTest, TheNoticeCountsDownToTheLevelThreeCarAndGrantsItOnceAtThatLevel) {
  Customise().carsUnlockedByProgress = true;
  WakeThemes();
  AtLevel(1);
  GameOverStats* early = Panel();
  ASSERT_NE(early, nullptr);
  world().Step(STEP);
  ASSERT_TRUE(early->m_carUnlockAfterX->gameObject()->activeSelf());
  // The car is due at level 3 and the counter stands at 1, which leaves 2 levels.
  EXPECT_EQ(early->m_carUnlockAfterX->m_unlockText->text(), "Unlock in 2 levels");
  Engine::Object::Destroy(early->gameObject());
  world().Step(STEP);

  AtLevel(3);
  GameOverStats* stats = Panel();
  ASSERT_NE(stats, nullptr);
  world().Step(STEP);
  world().Step(STEP);
  EXPECT_EQ(stats->m_carUnlockAfterX->m_unlockText->text(), "Congratulations!");
  const std::vector<std::string> journal = InventoryJournal();
  // Exactly one entry, even though two panels have been shown and the second has run for several
  // frames.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "07_Sports_Black 1"), 1);
  EXPECT_TRUE(Owns("07_Sports_Black"));
  stats->PlayOutro();
  world().RunFor(0.6, STEP);
  ASSERT_EQ(handedOn.size(), 1u);
  ASSERT_NE(handedOn[0], nullptr);
  // The outro hands on the very car that was granted, in contrast to the null of the test above.
  EXPECT_EQ(handedOn[0]->clientID, "07_Sports_Black");
}

TEST_F(GameOverStatsTest, TheLevelUnlockPopupNamesTheRequirement) {
  auto* popup = Engine::Templates::Instantiate(PopUpLevelUnlock::PREFAB_NAME)->GetComponent<PopUpLevelUnlock>();
  ASSERT_NE(popup, nullptr);
  auto product = std::make_shared<ZQServer::Requests::Product>();
  // The popup reads the requirement from the extra data, which a new product is given here by
  // hand. No catalogue is needed.
  product->extraData = std::make_shared<ZQServer::Requests::Product::ExtraData>();
  product->extraData->levelUnlockRequirement = 3;
  popup->Config(product);
  EXPECT_EQ(popup->m_levelUnlockText->text(), "Unlocks at level 3");
}

}  // namespace
