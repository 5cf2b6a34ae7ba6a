// Reward videos and banners through the facade, the ads manager and the mediation adapter over the
// simulated SDK: the blocker covers the wait for a late video, and the banner stays up for the
// adapter's own interstitial but goes down for a cross-promotion one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdEvents.h"
#include "ads/AdSystemBase.h"
#include "ads/MediationFixture.h"
#include "ads/RewardAdBlocker.h"
#include "core/umbrella/AdsAccess.h"
#include "engine/Time.h"

namespace {

using ZQAds::Ads::AdEvents;
using ZQAds::Ads::AdSystemBase;
using ZQAds::Ads::VideoResult;

// Plays ads on simulated time: a test scripts what the SDK will load and show, calls Start(),
// makes requests through the umbrella facade, then advances the world and checks callbacks,
// blocker and showing state. Load scripts and blocker settings go in before Start(). Video results
// and the start event go into one list, so comparing it checks their order as well as their
// number.
class StandInAdsTest : public AdsTest::MediationTest {
 protected:
  // The interface is used without a null check, so it has to exist once StartAds() returns.
  void Start() {
    StartAds();
    Engine::Object::FindObjectOfType<ZQAds::Interface::AdsInterface>()->m_prefabRewardAdBlocker =
        ZQAds::UI::RewardAdBlocker::TEMPLATE_PATH;
    world.Frames(3);
  }
  double Now() const { return Engine::Time::realtimeSinceStartupAsDouble(); }
  // Walks back from the newest call; calls() and callTimes() share indices. Testing i before the
  // decrement reaches index 0 without wrapping and skips an empty list. Returns -1 when the call
  // was never made.
  double LastCall(const std::string& call) const {
    for (size_t i = sdk->calls().size(); i-- > 0;) {
      if (sdk->calls()[i] == call) return sdk->callTimes()[i];
    }
    return -1;
  }
  bool BlockerUp() const { return Engine::Object::FindObjectOfType<ZQAds::UI::RewardAdBlocker>() != nullptr; }

  std::vector<std::string> heard;
};

TEST_F(StandInAdsTest, TheBlockerCoversTheWaitForAVideoThatLoadsASecondAfterTheRequest) {
  auto blocker = std::make_shared<ZQGameSettings::GameSettings::RewardAdBlockerSettings>();
  blocker->enabled = true;
  blocker->duration = 5000;
  blocker->retryInterval = 1000;
  blocker->overtimeToKill = 1000;
  settings.document->adSettings->rewardAdBlockerSettings = blocker;
  // One load fills after 3 s and later ones never do, so the video can only come from the first
  // request.
  sdk->QueueLoad(Format::Rewarded, LoadScript::Fill(3, 0.01));
  sdk->SetDefaultLoad(Format::Rewarded, LoadScript::Never());
  ShowScript show;
  show.rewardAt = 1;
  show.closeAt = 2;
  sdk->QueueShow(Format::Rewarded, show);
  Start();
  const double load = LastCall("load rewarded");
  ASSERT_GE(load, 0);
  // Asking 2 s into the 3 s load leaves 1 s of waiting, the figure checked against asked below.
  world.RunUntil([&] { return Now() >= load + 2; });
  const double asked = Now();
  ZQCore::Umbrella::Ads().ShowRewardAd("continue", [this](VideoResult result) {
    heard.push_back("video " + std::to_string(static_cast<int>(result)));
  });
  // Samples the blocker inside the event, because one step later it is expected to be gone.
  AdEvents::AdStartedShow.Add(this, [this] { heard.push_back(std::string("started, blocker ") + (BlockerUp() ? "up" : "gone")); });
  ASSERT_TRUE(BlockerUp());
  EXPECT_FALSE(AdSystemBase::IsAdShowing());
  ASSERT_TRUE(world.RunUntil([this] { return !heard.empty(); }, 5 * 64));
  EXPECT_NEAR(Now() - asked, 1, 2.5 / 64) << "the video starts as soon as it has loaded";
  EXPECT_TRUE(AdSystemBase::IsAdShowing());
  world.Step();
  EXPECT_FALSE(BlockerUp());
  // Runs past the close at 2 s, so a stray extra callback would show in the list.
  world.RunFor(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"started, blocker up", "video 3"}));
  EXPECT_FALSE(AdSystemBase::IsAdShowing());
  EXPECT_FALSE(BlockerUp());
}

// The 6 s are duration plus overtimeToKill, 5000 + 1000 ms. Running for 7 s leaves time for a
// repeated answer to be caught.
TEST_F(StandInAdsTest, WithTheBlockerANoFillEndsFailedAfterSixSeconds) {
  auto blocker = std::make_shared<ZQGameSettings::GameSettings::RewardAdBlockerSettings>();
  blocker->enabled = true;
  blocker->duration = 5000;
  blocker->retryInterval = 1000;
  blocker->overtimeToKill = 1000;
  settings.document->adSettings->rewardAdBlockerSettings = blocker;
  Start();
  const double asked = Now();
  double answered = -1;
  ZQCore::Umbrella::Ads().ShowRewardAd("continue", [&](VideoResult result) {
    heard.push_back("video " + std::to_string(static_cast<int>(result)));
    answered = Now();
  });
  world.RunFor(7);
  EXPECT_EQ(heard, std::vector<std::string>{"video 0"});
  EXPECT_NEAR(answered - asked, 6, 1.5 / 64);
  EXPECT_FALSE(BlockerUp());
  EXPECT_FALSE(AdSystemBase::IsAdShowing());
}

TEST_F(StandInAdsTest, TheBannerStaysForTheAdaptersInterstitialAndReturnsAfterACrossPromotionOne) {
  sdk->SetDefaultLoad(Format::Banner, LoadScript::Fill(0.5, 0.01));
  sdk->SetDefaultLoad(Format::Interstitial, LoadScript::Fill(0, 0.01));
  AddLocation("interstitial_gameover");
  Start();
  ZQCore::Umbrella::Ads().SetBannerAdsEnabled(true);
  // The banner has to be up first, or the checks that it stays would prove nothing.
  ASSERT_TRUE(world.RunUntil([this] { return sdk->bannerVisible(); }, 5 * 64));

  bool closed = false;
  ZQCore::Umbrella::Ads().ShowInterstitialAd("interstitial_gameover", [&closed] { closed = true; });
  ASSERT_TRUE(AdSystemBase::IsAdShowing());
  world.RunFor(1);
  EXPECT_TRUE(sdk->bannerVisible()) << "the same provider's interstitial leaves it";
  ASSERT_TRUE(world.RunUntil([&closed] { return closed; }, 5 * 64));
  EXPECT_TRUE(sdk->bannerVisible());
  EXPECT_FALSE(AdSystemBase::IsAdShowing());

  // Sent directly, with no ad type. The next check runs without a step, so the banner must drop
  // during this call.
  AdEvents::SendFullscreenAdStartedEvent(std::nullopt);
  EXPECT_FALSE(sdk->bannerVisible()) << "a cross-promotion ad takes it down";
  world.RunFor(1);
  AdEvents::SendFullscreenAdFinishedEvent(ZQAds::AdType::INTERSTITIAL);
  ASSERT_TRUE(world.RunUntil([this] { return sdk->bannerVisible(); }, 5 * 64)) << "and it is back after";
}

}  // namespace
