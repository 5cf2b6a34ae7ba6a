// The game-over screen on the main scene: the win's result panel with its award and close, the
// fall's offer of one last chance (coins or a rewarded video, within its countdown), its expiry, the
// automatic exits and their interstitials, the slow-down rule, the fails each way home counts, and
// the ambient cross-promotion holders of the win and of the start screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/UmbrellaFakes.h"
#include "core/interface/CoreUIInterface.h"
#include "core/ui/DefaultTemplates.h"
#include "core/ui/PopUpInfo.h"
#include "core/umbrella/CoreAccess.h"
#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "frontend/MenuObserver.h"
#include "frontend/ScreenManager.h"
#include "frontend/SlowDownPowerUp.h"
#include "frontend/StartScreen.h"
#include "frontend/SwervixProducts.h"
#include "frontend/SwervixScreenManager.h"
#include "gameplay/Car.h"
#include "gameplay/GameBuckets.h"
#include "gameplay/GameEvents.h"
#include "gameplay/GameFixture.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameOverLevelDisplay.h"
#include "gameplay/GameOverStats.h"
#include "gameplay/GameOverUI.h"
#include "gameplay/GameScreen.h"
#include "gameplay/LevelManager.h"
#include "gameplay/ScoreManager.h"
#include "server/EconomyRecords.h"
#include "settings/GameSettings.h"

namespace {

using ZQAds::Ads::VideoResult;
using ZQCore::Umbrella;
using Document = ZQGameSettings::GameSettings::GameSettings;
// 1/64 s is exact in binary, so runs such as 0.75 s (48 steps) or 5.5 s (352 steps) end just where
// the timings below expect them.
constexpr double STEP = 1.0 / 64;

// Interstitials and videos held until a test answers them.
class ScriptedAds : public CoreTest::FakeAdsManager {
 public:
  // Saying yes each time leaves the decision to the screen: an interstitial that is not requested
  // was not wanted, rather than unavailable.
  bool CanShowInterstitial(const std::string&, bool) override { return true; }
  void TryToShowInterstitial(const std::string& location, std::function<void()> onFinished, bool) override {
    // The location is noted at the request and the callback is kept, so a test can look at the
    // screen while the ad is still "showing". A later request replaces the kept callback.
    interstitials.push_back(location);
    interstitialDone = std::move(onFinished);
  }
  void ShowRewardAdAd(const std::string& location, std::function<void(VideoResult)> onFinished) override {
    videos.push_back(location);
    videoDone = std::move(onFinished);
  }
  void FinishInterstitial() {
    // The slot is emptied before the call, so a callback that asks for another ad does not have
    // its new request wiped, and finishing twice runs the callback once.
    auto done = std::exchange(interstitialDone, nullptr);
    if (done) done();
  }
  void FinishVideo(VideoResult result) {
    // Same order as for the interstitial: take the callback out, then run it. With no video
    // pending this does nothing.
    auto done = std::exchange(videoDone, nullptr);
    if (done) done(result);
  }
  std::vector<std::string> interstitials, videos;
  std::function<void()> interstitialDone;
  std::function<void(VideoResult)> videoDone;
};

// A coin balance that the bank and the transactions move.
class CoinMarket : public CoreTest::FakeMarket {
 public:
  int GetBalanceForCurrency(const std::string&) override { return balance; }
  // The amount is signed, so spending 40 arrives as -40 and is noted as "-40 one last chance". The
  // balance is not checked here; refusing a purchase is up to the caller.
  void DoCurrencyTransaction(const std::string&, int amount, const std::string& description) override {
    balance += amount;
    transactions.push_back(std::to_string(amount) + " " + description);
  }
  InventoryItem GetInventoryItemWithClientID(const std::string&) override { return nullptr; }
  bool TryToShowSpecialOfferAtLocation(const std::string& location, bool allow) override {
    // The flag becomes part of the note, so a test that looks for the bare location also checks
    // that the offer was not allowed over popups. Returning false reports that no offer was shown.
    offers.push_back(location + (allow ? " over popups" : ""));
    return false;
  }
  int balance = 0;
  std::vector<std::string> transactions, offers;
};

// Credits land in the same balance that the market's transactions move, so award and spending are
// seen in one number. It keeps a reference, so the market has to outlive it.
class CoinBank : public CoreTest::FakeBank {
 public:
  explicit CoinBank(CoinMarket& market) : market_(market) {}
  void AddMoney(int64_t money, const std::string& context, const std::string&, const std::string&) override {
    market_.balance += static_cast<int>(money);
    credits.push_back(std::to_string(money) + " " + context);
  }
  std::optional<std::string> GetGameRewardCurrencyID() const override { return "coin"; }
  std::vector<std::string> credits;

 private:
  CoinMarket& market_;
};

// The containers the screens ask the display to fill.
class AmbientDisplay : public CoreTest::FakeCrossPromotionDisplay {
 public:
  bool TryShowCrossPromotionAmbient(Engine::Transform* container) override {
    // Held as a Ref, since the containers belong to screens that may be destroyed before a test
    // looks at the list.
    containers.emplace_back(container);
    return true;
  }
  std::vector<Engine::Ref<Engine::Transform>> containers;
};

class GameOverTest : public GameTest::GameFixture {
 protected:
  ZQCore::Services::IMarketManager* MakeMarket() override { return &market; }
  void SetUp() override {
    // The world must exist before the objects below are created in it, and the base SetUp also
    // sets up the facade and the core UI that the following lines add to.
    GameFixture::SetUp();
    Umbrella::InitialiseGameSettingsUmbrella(&settings);
    Umbrella::InitialiseRatingUmbrella(&ratings);
    Umbrella::InitialiseGameCoreUmbrella(nullptr, nullptr, &bank);
    // The ads service is a component in the world, so this pointer is good until StopWorld;
    // Restart gets a new one, with empty request lists, by running SetUp again.
    ads = Engine::GameObject::Create("Ads")->AddComponent<ScriptedAds>();
    Umbrella::InitialiseAdsUmbrella(ads);
    auto* canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    auto* ui = Engine::GameObject::Create("CoreUIInterface")->AddComponent<ZQCore::Interface::CoreUIInterface>();
    // The core UI needs a canvas and a template before it can open the information popup, which
    // several tests look up with InfoPopup.
    ui->m_canvas = canvas;
    ui->m_infoPopUpTemplate = ZQCore::DefaultTemplates::INFO_POPUP;
    coreUI().Initialise(ui);
    // The last chance and the slow-down offer both need a connection, so each test starts online
    // and the offline ones switch it off later.
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // A new document holds the default settings, and a test changes just the fields it is about.
    // Being replaced here, it also forgets the previous case's values after a Restart.
    settings.document = std::make_shared<Document>();
  }
  // A fresh process for the next case of a table.
  void Restart() {
    // The market and bank belong to the fixture and survive the world, so their records are
    // emptied by hand. What lives in the world or is rebuilt by SetUp needs no clearing.
    StopWorld();
    market.balance = 0;
    market.transactions.clear();
    market.offers.clear();
    bank.credits.clear();
    SetUp();
  }
  SwervixServerObject::InGameSettings& InGame() { return *settings.document->inGameSettings; }
  SwervixServerObject::GameOverSettings& GameOver() { return *settings.document->gameOverSettings; }
  ZQCore::CoreAccess& core() { return Umbrella::Core(); }
  int Fails() { return core().GetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 0); }

  // The race on the main scene, then the screen the level loop pushes at its end.
  void StartRace() {
    // Set before the load, because LoadMainScene already steps the first frame and with it the
    // scene's start-up.
    Engine::PlayerPrefs::SetInt(GameManager::FTUE_REPEAT_COUNT, 1);
    LoadMainScene();
    world().Step(FRAME);
    // A failed ASSERT here leaves this helper but not the test that called it; Open reports the
    // consequence through its null screen check.
    auto* start = dynamic_cast<StartScreen*>(Top());
    ASSERT_NE(start, nullptr);
    start->OnPlayPressed();
    // The play hands over to the race once the start screen's "Open" animation has ended.
    for (int i = 0; i < 600 && !dynamic_cast<GameScreen*>(Top()); ++i) world().Step(STEP);
    // The loop above gives up after 600 steps, a little over 9 s, so a hand-over that does not
    // happen fails here instead of hanging.
    ASSERT_NE(dynamic_cast<GameScreen*>(Top()), nullptr);
  }
  // Starts a race if the scene has no game yet, so a test may call it several times in one world
  // or prepare the race itself first. The result may be null; callers assert on it before use.
  GameOverUI* Open(bool won, int fellOff = 40) {
    if (!game()) StartRace();
    // The share has to be in the level manager before Config, since the screen's texts and bar are
    // made from it.
    LevelManager::Instance()->SetFellOffPercent(fellOff);
    auto* screen = dynamic_cast<GameOverUI*>(SwervixScreenManager::PushScreen(SwervixScreenManager::Screen::GAME_OVER_UI, false));
    EXPECT_NE(screen, nullptr);
    if (screen) screen->Config(won, 1000);
    // One step so that the screen's own start runs before the test looks at it. Timings in the
    // tests therefore begin one step after the push.
    world().Step(STEP);
    return screen;
  }
  static UI::Screen* Top() { return UI::ScreenManager::Instance()->GetCurrentScreen(); }
  // Being on top is not enough: the stack must hold the start screen alone, so a race or game-over
  // screen left underneath counts as a failure.
  bool Home() { return UI::ScreenManager::Instance()->GetScreenStackCount() == 1 && dynamic_cast<StartScreen*>(Top()); }
  ZQCore::PopUpInfo* InfoPopup() { return Engine::Object::FindObjectOfType<ZQCore::PopUpInfo>(); }
  int Uses() { return core().GetInt(BucketProgress::NUMBER_OF_ONE_LAST_CHANCE_USED, 0); }

  CoreTest::FakeGameSettings settings;
  CoreTest::FakeRatings ratings;
  CoinMarket market;
  // Declared after `market`, whose reference it takes; members are built in this order.
  CoinBank bank{market};
  ScriptedAds* ads = nullptr;
  AmbientDisplay display;  // the facade's only when a test says so
};

TEST_F(GameOverTest, CostAndPaymentFollowTheUsesAndABalanceAboveTheCost) {
  struct Case {
    int costSetting, uses, balance;
    int cost;
    bool coins;
  };
  // The cost is multiplied by the setting again for each use: 40 with no use, 40 × 40 = 1600 after
  // one. 100000 × 100000 is 10,000,000,000, above INT_MAX, hence the clamp. A cost of 0 is not
  // paid with coins, whatever the balance.
  const Case cases[] = {
      {0, 0, 100, 0, false},           // the default: always a video
      {40, 0, 40, 40, false},          // a balance equal to the cost is not enough
      {40, 0, 41, 40, true},           //
      {40, 1, 5000, 1600, true},       // the second last chance of a level
      {100000, 1, 5000, INT_MAX, false},  // far beyond int: clamped
      {-3, 0, 100, 0, false},          // a negative cost costs nothing
  };
  StartRace();
  // One race serves the whole table: cost and payment are static and work from the settings, the
  // use count and the balance at each call, so changing those three is enough.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.costSetting);
    InGame().oneLastChanceCoinCost = c.costSetting;
    core().SetInt(BucketProgress::NUMBER_OF_ONE_LAST_CHANCE_USED, c.uses);
    market.balance = c.balance;
    EXPECT_EQ(GameOverUI::OneLastChanceCost(), c.cost);
    EXPECT_EQ(GameOverUI::PaysWithCoins(c.cost), c.coins);
  }
}

TEST_F(GameOverTest, AvailabilityNeedsTheNetworkAUseLeftAndTheShareReached) {
  StartRace();
  EXPECT_TRUE(GameOverUI::IsOneLastChanceAvailable()) << "the defaults offer one per level";
  core().SetInt(BucketProgress::NUMBER_OF_ONE_LAST_CHANCE_USED, 1);
  EXPECT_FALSE(GameOverUI::IsOneLastChanceAvailable()) << "granted once this game";
  // Each condition is put back before the next is broken, so every refusal has a single cause.
  // Without this reset the following checks would pass because of the used-up chance.
  core().SetInt(BucketProgress::NUMBER_OF_ONE_LAST_CHANCE_USED, 0);
  InGame().numberOfOneLastChancePerLevel = 0;
  EXPECT_FALSE(GameOverUI::IsOneLastChanceAvailable());
  InGame().numberOfOneLastChancePerLevel = 1;
  InGame().percentLevelCompleteForOneLastChance = 10;
  EXPECT_FALSE(GameOverUI::IsOneLastChanceAvailable()) << "the car is on the start line";
  InGame().percentLevelCompleteForOneLastChance = 0;
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
  EXPECT_FALSE(GameOverUI::IsOneLastChanceAvailable());
}

TEST_F(GameOverTest, ACoinLastChanceTakesTheCostOnceAndPutsTheCarBackInTheRace) {
  // 41 is the smallest balance that pays for 40, since the balance has to be above the cost. That
  // selects the coin icon and leaves 41 - 40 = 1 at the end.
  InGame().oneLastChanceCoinCost = 40;
  market.balance = 41;
  ScoreManager::Instance();  // made by the scene; the score before the last chance is kept below
  GameOverUI* screen = Open(false, 37);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->m_oneLastChanceCoinIcon->activeSelf());
  EXPECT_FALSE(screen->m_oneLastChanceVideoIcon->activeSelf());
  EXPECT_FALSE(screen->m_oneLastChanceFreeVideoIcon->activeSelf());
  EXPECT_EQ(screen->m_oneLastChanceCoinText->text(), "40");
  EXPECT_EQ(screen->m_levelLosePercentageText->text(), "Level failed: 37% done");
  // Gives the in animation time to end, so that the countdown and its looping tick have begun and
  // the accept comes during the offer.
  world().RunFor(1, STEP);
  const GameTest::RecordingAudio::Played* ticking = audio().Find("TICKING_LOOP");
  ASSERT_NE(ticking, nullptr);
  EXPECT_EQ(ticking->channel, 5);
  EXPECT_TRUE(ticking->looping);
  EXPECT_TRUE(ticking->force);

  // The first press answers the offer. The second accept must not charge again and the decline
  // must not send the player home.
  screen->OnOneLastChancePressed();
  screen->OnOneLastChancePressed();
  screen->OnOneLastChanceNoThanksPressed();
  EXPECT_EQ(market.transactions, std::vector<std::string>{"-40 one last chance"});
  EXPECT_EQ(market.balance, 1);
  EXPECT_TRUE(screen->offerAnswered());
  world().RunFor(1, STEP);  // "lastChanceYesOut"
  EXPECT_NE(dynamic_cast<GameScreen*>(Top()), nullptr) << "popped back to the race";
  EXPECT_EQ(Uses(), 1);
  // The share of the first fall is kept for the race that goes on, and the fall is not counted as
  // a fail because the level has not ended.
  EXPECT_EQ(LevelManager::Instance()->GetFellOffPercentBeforeOneLastChance(), 37);
  EXPECT_EQ(Fails(), 0);
  EXPECT_TRUE(ads->videos.empty());
  EXPECT_EQ(Engine::Time::timeScale(), 1);
}

TEST_F(GameOverTest, OnlyAFinishedVideoGrantsAndTheHaltedCountdownWaits) {
  struct Case {
    VideoResult result;
    const char* popup;  // the information popup's body; null for none
  };
  // Null means that no popup may appear. An empty string means that one must appear, but its text
  // is not compared.
  const Case cases[] = {
      {VideoResult::Finished, nullptr},
      {VideoResult::Failed, "No video is available right now. Please try again later."},
      {VideoResult::FailedNoInternet, ""},
      {VideoResult::Skipped, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.result));
    // Compares addresses to find the first row, which uses the world that SetUp has just made;
    // each later row gets a fresh one.
    if (&c != cases) Restart();
    GameOverUI* screen = Open(false);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->m_oneLastChanceVideoIcon->activeSelf());
    world().RunFor(1, STEP);
    screen->OnOneLastChancePressed();
    EXPECT_EQ(ads->videos, std::vector<std::string>{"one_last_chance"});
    ads->FinishVideo(c.result);
    // Long enough for a running countdown to expire and take the player home, so finding the same
    // screen still on top shows that it was halted.
    world().RunFor(8, STEP);  // past the countdown's 5 s
    if (c.result == VideoResult::Finished) {
      EXPECT_NE(dynamic_cast<GameScreen*>(Top()), nullptr);
      EXPECT_EQ(Uses(), 1);
      continue;
    }
    EXPECT_EQ(Top(), screen) << "the countdown halted: no expiry";
    // After a failed or skipped video the offer is still open: no use is counted and the player
    // may choose again.
    EXPECT_FALSE(screen->offerAnswered());
    EXPECT_EQ(Uses(), 0);
    ZQCore::PopUpInfo* popup = InfoPopup();
    if (!c.popup) {
      EXPECT_EQ(popup, nullptr);
    } else {
      ASSERT_NE(popup, nullptr);
      if (*c.popup) {
        EXPECT_EQ(popup->m_bodyText->text(), c.popup);
      }
    }
    EXPECT_TRUE(market.transactions.empty()) << "no coins on the video path";
  }
}

TEST_F(GameOverTest, OfflineTheVideoAcceptShowsTheInformationPopupAndTheCountdownRunsOn) {
  GameOverUI* screen = Open(false);
  ASSERT_NE(screen, nullptr);
  world().RunFor(1, STEP);
  // The connection goes after the offer was made, since a screen opened offline would have no last
  // chance to accept.
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
  screen->OnOneLastChancePressed();
  EXPECT_NE(InfoPopup(), nullptr);
  EXPECT_TRUE(ads->videos.empty());
  EXPECT_FALSE(screen->offerAnswered());
  // Together with the second before, 7 s have passed, more than the in animation and the 5 s
  // countdown. Unlike a requested video, the refused accept must not halt it.
  world().RunFor(6, STEP);
  EXPECT_TRUE(Home()) << "the countdown expired";
}

TEST_F(GameOverTest, AVideoThatEndsAfterTheScreenHasGoneCallsNothing) {
  GameOverUI* screen = Open(false);
  ASSERT_NE(screen, nullptr);
  world().RunFor(1, STEP);
  screen->OnOneLastChancePressed();
  // The decline comes while the video is pending, so the screen is gone when the ad's callback,
  // still held by ScriptedAds, is run below.
  screen->OnOneLastChanceNoThanksPressed();
  world().Step(STEP);
  ASSERT_TRUE(Home());
  ads->FinishVideo(VideoResult::Finished);
  world().Step(STEP);
  EXPECT_TRUE(Home());
  // A finished video normally grants the chance; here there is no game-over screen left to grant
  // it to, so no use may be counted.
  EXPECT_EQ(Uses(), 0);
}

TEST_F(GameOverTest, ExpiryRestoresTimeAndLeavesOrGoesOnByItsFlags) {
  struct Case {
    bool autoHome, autoRestart;
    const char* interstitial;  // requested 0.5 s after the out animation; null: the leave at once
  };
  // With both flags set, going home wins over restarting, as the last row shows.
  const Case cases[] = {
      {false, false, nullptr},
      {true, false, "interstitial_gameover_auto_home"},
      {false, true, "interstitial_gameover_auto_restart"},
      {true, true, "interstitial_gameover_auto_home"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.autoHome) + std::to_string(c.autoRestart));
    if (&c != cases) Restart();
    GameOver().noOneLastChanceAutoHome = c.autoHome;
    GameOver().noOneLastChanceAutoRestartGame = c.autoRestart;
    GameOverUI* screen = Open(false);
    ASSERT_NE(screen, nullptr);
    // Slow motion is left on, as if the fall were still playing. 5.5 s would be just 0.0275 s of
    // scaled time, so the countdown ends in this run because it goes by real time.
    Engine::Time::SetTimeScale(0.005f);
    Engine::Time::SetFixedDeltaTime(0.0001f);
    world().RunFor(5.5, STEP);  // "lastChanceIn", then the 5 s "Timer"
    ASSERT_TRUE(screen->offerAnswered());
    // Both values were changed above, so finding the defaults shows that the expiry put them back.
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_EQ(Engine::Time::fixedDeltaTime(), game()->DefaultFixedDeltaTime());
    EXPECT_NE(audio().Find("TICKING_FINISHED"), nullptr);
    world().RunFor(1.25, STEP);  // "lastChanceNoOut", then 0.5 s
    if (c.interstitial) {
      EXPECT_EQ(ads->interstitials, std::vector<std::string>{c.interstitial});
    }
    // The two exits treat the ad differently: home is reached while the interstitial is still
    // pending, whereas the restart happens when its callback runs. Leaving for home counts a fail,
    // restarting does not.
    if (c.autoRestart && !c.autoHome) {
      EXPECT_EQ(Top(), screen) << "the restart waits for the ads service";
      ads->FinishInterstitial();
      EXPECT_NE(dynamic_cast<GameScreen*>(Top()), nullptr);
      EXPECT_EQ(Fails(), 0);
    } else {
      EXPECT_TRUE(Home());
      EXPECT_EQ(Fails(), 1);
    }
  }
}

TEST_F(GameOverTest, WithoutALastChanceTheFlagsLeaveAfterASecondOrThePanelWaitsForTheDecline) {
  struct Case {
    bool autoHome, autoRestart;
    const char* interstitial;
    int fails;  // the fall counted 1 already
  };
  // Every row starts with 1 fail. Going home, automatically or by the decline, adds one and makes
  // 2; restarting the level leaves it at 1.
  const Case cases[] = {
      {false, false, nullptr, 2},
      {true, false, "interstitial_gameover_auto_home", 2},
      {false, true, "interstitial_gameover_auto_restart", 1},
      {true, true, "interstitial_gameover_auto_home", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.autoHome) + std::to_string(c.autoRestart));
    if (&c != cases) Restart();
    InGame().numberOfOneLastChancePerLevel = 0;
    GameOver().noOneLastChanceAutoHome = c.autoHome;
    GameOver().noOneLastChanceAutoRestartGame = c.autoRestart;
    core().SetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 1);
    GameOverUI* screen = Open(false);
    ASSERT_NE(screen, nullptr);
    // The automatic exit comes after one second: nothing at 0.9 s, and the request is there at 1.1
    // s.
    world().RunFor(0.9, STEP);
    EXPECT_TRUE(ads->interstitials.empty());
    world().RunFor(0.2, STEP);
    if (!c.interstitial) {
      EXPECT_TRUE(screen->waitingForDecline());
      // With no last chance offered the accept has to be inert: it may neither take coins nor
      // start a video, and the decline must still work afterwards.
      screen->OnOneLastChancePressed();
      EXPECT_TRUE(market.transactions.empty());
      EXPECT_TRUE(ads->videos.empty()) << "no offer, no accept";
      screen->OnOneLastChanceNoThanksPressed();
      EXPECT_NE(audio().Find("AUDIO_SFX_NOT_NOW"), nullptr);
    } else {
      EXPECT_EQ(ads->interstitials, std::vector<std::string>{c.interstitial});
    }
    if (c.autoRestart && !c.autoHome) {
      EXPECT_EQ(Top(), screen);
      // The race so far has been counted already, so the restart is measured as one more play than
      // now.
      const int plays = useStats().plays;
      ads->FinishInterstitial();
      EXPECT_NE(dynamic_cast<GameScreen*>(Top()), nullptr);
      EXPECT_EQ(useStats().plays, plays + 1);
      ASSERT_NE(car(), nullptr) << "a new car from the equipped template";
      world().Step(STEP);
    } else {
      EXPECT_TRUE(Home());
    }
    EXPECT_EQ(Fails(), c.fails);
  }
}

TEST_F(GameOverTest, ALostLevelShowsItsOwnNumberAndTheShareReachedAtMostNinetyNine) {
  struct Case {
    int fellOff;
    const char* text;
    float fill;
  };
  // The second row checks the cap: even a fall at 100% is shown as 99%, in the text and in the bar
  // alike, because a lost level is not complete.
  const Case cases[] = {{45, "Level failed: 45% done", 0.45f}, {100, "Level failed: 99% done", 0.99f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fellOff);
    if (&c != cases) Restart();
    GameOverUI* screen = Open(false, c.fellOff);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_levelLosePercentageText->text(), c.text);
    GameOverLevelDisplay* bar = screen->m_gameoverLevelDisplay.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(bar->m_barVisual->fillAmount(), c.fill);
    // The level number is shown one higher than it is stored, so the lost level reads level + 1
    // and the next one level + 2.
    const int level = LevelManager::Instance()->GetCurrentLevel();
    EXPECT_EQ(bar->m_currentLevel->text(), std::to_string(level + 1)) << "the lost level's own number";
    EXPECT_EQ(bar->m_nextLevel->text(), std::to_string(level + 2));
    // The marker moves along a bar 700 wide, centred on 0: a fill of 0.45 puts it at -350 + 315 =
    // -35, and 0.99 at 343.
    EXPECT_NEAR(bar->m_barVisuals->localPosition().x, -350 + c.fill * 700, 1e-3f);
  }
}

TEST_F(GameOverTest, AWinCreditsTheBonusCountsTheChallengeAndItsCloseLeavesOnceThroughTheOutro) {
  ScoreManager* score = nullptr;
  GameOverUI* screen = Open(true);
  ASSERT_NE(screen, nullptr);
  score = ScoreManager::Instance();
  // Gives the score something to lose, so that the 0 after the close proves a reset.
  score->GiveScore(30);
  // The default bonus of 10 is credited as the screen opens, once, without waiting for the close.
  EXPECT_EQ(bank.credits, std::vector<std::string>{"10 GAME_OVER_COINS"});
  EXPECT_EQ(std::count(market.offers.begin(), market.offers.end(), "location_game_over"), 1);
  EXPECT_EQ(screen->m_titleText->text(), "Level complete!");
  EXPECT_TRUE(screen->m_gameOverUI->activeSelf());
  EXPECT_FALSE(screen->m_oneLastChanceUI->activeSelf());
  EXPECT_EQ(core().GetInt(BucketProgress::CHLLENGES_COMPLETED, 0), 1);
  const auto& fired = MenuObserver::Instance()->GetFiredTrigger(MenuObserver::Triggers::COMPLETED_CHALLENGE);
  ASSERT_TRUE(fired);
  EXPECT_EQ(fired->value, 1);
  ASSERT_TRUE(screen->m_gameOverStats);
  world().Step(STEP);  // the panel's start step
  EXPECT_FALSE(screen->m_gameOverStats->m_carUnlockAfterX->gameObject()->activeSelf()) << "no progress unlocks";

  // The product the notice granted reaches the start screen.
  auto car = std::make_shared<ZQServer::Requests::Product>();
  // Planted by hand, as no car is unlocked in this test. What matters is that the very same
  // product reaches the start screen as the one to scroll to.
  screen->m_gameOverStats->m_carUnlockAfterX->m_nextProductToGive = car;
  Engine::Time::SetTimeScale(0.005f);
  // The second press falls within the outro and must neither ask for another interstitial nor
  // leave twice.
  screen->OnClosePressed();
  screen->OnClosePressed();
  EXPECT_EQ(ads->interstitials, std::vector<std::string>{"interstitial_gameover"});
  EXPECT_EQ(Top(), screen) << "the outro plays first";
  world().RunFor(0.6, STEP);  // the outro's 0.5 s in real time
  // The interstitial's callback has not been run, so the way home does not wait for the ad.
  ASSERT_TRUE(Home());
  EXPECT_EQ(dynamic_cast<StartScreen*>(Top())->GetAutoScrollProduct(), car);
  EXPECT_EQ(score->GetScore(), 0);
  EXPECT_EQ(Engine::Time::timeScale(), 1);
  EXPECT_EQ(Fails(), 0);
  EXPECT_EQ(ads->interstitials.size(), 1u);
}

// Leaving for the start screen turns the automatic theme list on after a win only.
TEST_F(GameOverTest, TheAutomaticThemeMovesOnAfterAWinOnly) {
  for (const bool won : {false, true}) {
    SCOPED_TRACE(won ? "won" : "lost");
    if (won) Restart();
    // A reference into the document, so filling it in changes the settings themselves. It is taken
    // after Restart, which replaces the whole document.
    auto& customise = settings.document->customiseScreenGameSettings;
    if (!customise) customise = std::make_shared<SwervixServerObject::CustomiseScreenGameSettings>();
    customise->autoEquipThemes = true;
    customise->autoEquipThemeList = std::vector<std::string>{"Theme_Sunset_Orange", "Theme_Neon_Purple"};
    customise->autoThemeEveryXLevels = 1;
    // Sends the lost case straight to the panel that waits for the decline, with no countdown to
    // sit through.
    InGame().numberOfOneLastChancePerLevel = 0;
    GameOverUI* screen = Open(won);
    ASSERT_NE(screen, nullptr);
    if (won) {
      screen->OnClosePressed();
      world().RunFor(0.6, STEP);
    } else {
      world().RunFor(1.1, STEP);
      ASSERT_TRUE(screen->waitingForDecline());
      screen->OnOneLastChanceNoThanksPressed();
    }
    ASSERT_TRUE(Home());
    // -1 is the fallback for an index that was never stored, so the loss must leave it unwritten,
    // while the win moves it to 1.
    EXPECT_EQ(core().GetInt(BucketSwervixTheme::CURRENT_AUTO_THEME_INDEX, -1), won ? 1 : -1);
  }
}

TEST_F(GameOverTest, TheStartScreenAndAWonLevelEachHandTheDisplayOneHolderUnderTheirContainer) {
  // Registered before the scene loads, because the start screen asks for its ambient during its
  // start-up.
  Umbrella::InitialiseCrossPromotionUmbrella(nullptr, &display);
  // One holder under `container`, the one the display was asked to fill last, and empty: the
  // display puts its widget there.
  const auto expectHolder = [&](Engine::GameObject* container) {
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->transform()->childCount(), 1);
    Engine::Transform* holder = container->transform()->GetChild(0);
    ASSERT_FALSE(display.containers.empty());
    EXPECT_EQ(display.containers.back().Get(), holder);
    EXPECT_EQ(holder->childCount(), 0);
  };
  // The race is started by hand instead of through StartRace, so the start screen can be checked
  // before play is pressed. Open then finds the game present and does not start another.
  Engine::PlayerPrefs::SetInt(GameManager::FTUE_REPEAT_COUNT, 1);
  LoadMainScene();
  world().Step(FRAME);
  auto* start = dynamic_cast<StartScreen*>(Top());
  ASSERT_NE(start, nullptr);
  ASSERT_EQ(display.containers.size(), 1u);
  expectHolder(start->m_crossPromoAmbientContainer.Get());
  start->OnPlayPressed();
  world().Step(STEP);

  GameOverUI* won = Open(true);
  ASSERT_NE(won, nullptr);
  // The count covers the whole test: one request from the start screen and one from the win, with
  // no repeats in between.
  ASSERT_EQ(display.containers.size(), 2u);
  expectHolder(won->m_crossPromoAmbientContainer.Get());
}

TEST_F(GameOverTest, AFallAsksForNoAmbient) {
  Umbrella::InitialiseCrossPromotionUmbrella(nullptr, &display);
  StartRace();
  // The start screen has already made its own request, so the fall is measured against this count
  // and not against zero.
  const size_t startScreens = display.containers.size();
  ASSERT_NE(Open(false), nullptr);
  world().RunFor(0.5, STEP);
  EXPECT_EQ(display.containers.size(), startScreens);
}

TEST_F(GameOverTest, TheSlowDownOfferComesAtItsFailCountThenEveryYCountedAttempts) {
  struct Case {
    const char* name;
    bool enabled, online, active;
    int showAfterX, everyY;
    std::vector<int> fails;   // at each game-over screen
    std::vector<bool> shown;  // the offer at each
  };
  // In the first row the offer comes at 3 fails and again at 3 + 3 = 6. The last three rows each
  // spoil one condition: the setting, the connection, or the power-up not being active yet.
  const Case cases[] = {
      {"first at 3 then every third", true, true, false, 3, 3, {2, 3, 4, 5, 6, 7}, {false, true, false, false, true, false}},
      {"never again with 0", true, true, false, 0, 0, {0, 1, 2}, {true, false, false}},
      {"every counted attempt with -1", true, true, false, 1, -1, {1, 2, 3}, {true, true, true}},
      {"disabled", false, true, false, 0, 1, {5}, {false}},
      {"offline", true, false, false, 0, 1, {5}, {false}},
      {"already active", true, true, true, 0, 1, {5}, {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != cases) Restart();
    InGame().numberOfOneLastChancePerLevel = 0;
    GameOver().showSlowDownLevelPopUp = c.enabled;
    GameOver().slowDownShowAfterX = c.showAfterX;
    GameOver().slowDownShowAfterXEveryY = c.everyY;
    GameOver().slowDownPowerUpTitle = "SlowDownPowerUp.TitleNeedHelp";
    core().SetBool(BucketProgress::SLOW_DOWN_POWER_UP_ACTIVE, c.active);
    if (!c.online) Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    // The screens of one row share a world, so what the rule remembers about earlier offers
    // carries over from one to the next. Restart clears it between rows.
    for (size_t i = 0; i < c.fails.size(); ++i) {
      SCOPED_TRACE(i);
      // Written before each screen, so the row's own numbers decide and not whatever the previous
      // pass left behind.
      core().SetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, c.fails[i]);
      GameOverUI* screen = Open(false);
      ASSERT_NE(screen, nullptr);
      world().RunFor(0.75, STEP);  // past "NoLastChanceIn" and its second, uncounted check
      EXPECT_EQ(screen->m_slowDownPowerUp->gameObject()->activeSelf(), c.shown[i]);
      if (c.shown[i]) {
        EXPECT_EQ(screen->m_slowDownPowerUp->m_percentComplete->text(), "Slow the level down by 40%");
        EXPECT_FALSE(screen->m_slowDownPowerUp->m_title->text().empty());
      }
      // Clears the stack directly rather than through the screen's own exit, so no decline or
      // automatic exit interferes with the next pass.
      SwervixScreenManager::ReplaceAllScreens(SwervixScreenManager::Screen::START_SCREEN);
      world().Step(STEP);
    }
  }
}

TEST_F(GameOverTest, MissingSettingsShowNoSlowDownAndLeaveNoAutomaticExit) {
  StartRace();  // a new game clears the uses
  settings.document.reset();
  core().SetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 10);
  // Set after StartRace, or it would be cleared. One use spends the default one per level, so the
  // screen has no last chance to offer.
  core().SetInt(BucketProgress::NUMBER_OF_ONE_LAST_CHANCE_USED, 1);
  GameOverUI* screen = Open(false);
  ASSERT_NE(screen, nullptr);
  // Twice the one-second delay after which an automatic exit would have asked for its
  // interstitial.
  world().RunFor(2, STEP);
  EXPECT_FALSE(screen->m_slowDownPowerUp->gameObject()->activeSelf());
  EXPECT_TRUE(screen->waitingForDecline());
  EXPECT_TRUE(ads->interstitials.empty());
}

TEST_F(GameOverTest, TheSlowDownRewardHidesTheOfferAndRestartsOrGoesHomeHalfASecondLater) {
  for (const bool restart : {false, true}) {
    SCOPED_TRACE(restart);
    if (restart) Restart();
    InGame().numberOfOneLastChancePerLevel = 0;
    GameOver().showSlowDownLevelPopUp = true;
    // Without the offer both flags together would lead home. Here the second pass has both set and
    // must restart, which shows that this one is ignored.
    GameOver().noOneLastChanceAutoHome = true;  // not consulted after the offer
    GameOver().noOneLastChanceAutoRestartGame = restart;
    GameOverUI* screen = Open(false);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->m_slowDownPowerUp->gameObject()->activeSelf());
    // Sent directly in place of earning the reward. The offer must be hidden by the time the call
    // returns, as no step is run before the check.
    GameEvents::SendSlowDownActive();
    EXPECT_FALSE(screen->m_slowDownPowerUp->gameObject()->activeSelf());
    // The delay is half a second: no request after 0.4 s, one after 0.6 s.
    world().RunFor(0.4, STEP);
    EXPECT_TRUE(ads->interstitials.empty());
    world().RunFor(0.2, STEP);
    EXPECT_EQ(ads->interstitials, std::vector<std::string>{restart ? "interstitial_gameover_auto_restart"
                                                                   : "interstitial_gameover_auto_home"});
  }
}

}  // namespace
