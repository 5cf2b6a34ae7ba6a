// The ad-mediation SDK stand-in: calls recorded in order, callbacks from the next frame, delays in
// real time (also at time scale 0), the synchronous mode, and a fresh simulation for every world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/MediationSdk.h"
#include "engine/Time.h"

namespace {

using Engine::Mediation::Format;
using Engine::Mediation::LoadScript;
using Engine::Mediation::ShowScript;

// The fixture subscribes to the simulated SDK and writes each callback as one line into heard, so
// a test can compare results in order. A test scripts the outcome first with QueueLoad or
// QueueShow, then makes the SDK call, then moves the world forward until the scripted time has
// come. Callbacks are held back to a later frame unless synchronous mode is on. The world is a
// member and exists before SetUp runs, which is what makes the simulation available there. The
// last two tests do without the fixture, as one needs no world and the other needs two.
class MediationSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sdk = Engine::Mediation::Simulated();
    ASSERT_NE(sdk, nullptr);
    auto& cb = sdk->callbacks();
    // The first argument is the owner key under which a listener is registered, and
    // Multicast::Remove takes the same key.
    cb.interstitialReady.Add(this, [this](const Engine::Mediation::AdInfo& info) {
      heard.push_back("ready " + info.adUnit.value_or("?"));
    });
    cb.interstitialLoadFailed.Add(this, [this](const Engine::Mediation::Error& e) {
      heard.push_back("failed " + e.ToString());
    });
    cb.interstitialOpened.Add(this, [this](const Engine::Mediation::AdInfo&) { heard.push_back("opened"); });
    cb.interstitialClosed.Add(this, [this](const Engine::Mediation::AdInfo&) { heard.push_back("closed"); });
    cb.interstitialShowFailed.Add(this, [this](const Engine::Mediation::Error& e, const Engine::Mediation::AdInfo&) {
      heard.push_back("show failed " + e.ToString());
    });
    cb.impressionDataReady.Add(this, [this](const Engine::Mediation::ImpressionData& data) {
      heard.push_back("paid " + data.allData.value_or(""));
    });
    cb.rewarded.Add(this, [this](const Engine::Mediation::Placement& p, const Engine::Mediation::AdInfo&) {
      heard.push_back("rewarded " + p.name);
    });
    cb.rewardedClosed.Add(this, [this](const Engine::Mediation::AdInfo&) { heard.push_back("rv closed"); });
  }

  Engine::Testing::World world;
  Engine::Mediation::SimulatedSdk* sdk = nullptr;
  std::vector<std::string> heard;
};

TEST_F(MediationSdkTest, RecordsCallsInOrderAndAnswersFromTheNextFrame) {
  // The script is queued before the load that will use it, and it does not show up in calls().
  sdk->QueueLoad(Format::Interstitial, LoadScript::Fill());
  sdk->ShouldTrackNetworkState(true);
  sdk->SetManualLoadRewardedVideo(true);
  sdk->Init(std::nullopt, {"rewardedvideo", "interstitial", "banner"});
  sdk->LoadInterstitial();
  EXPECT_EQ(sdk->calls(), (std::vector<std::string>{"track network state on", "manual rewarded loading on",
                                                    "init rewardedvideo,interstitial,banner", "load interstitial"}));
  // Init was given std::nullopt in place of a key.
  EXPECT_FALSE(sdk->keyGiven());
  EXPECT_TRUE(heard.empty()) << "nothing inside the call";
  world.Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"ready interstitial"}));
}

TEST_F(MediationSdkTest, DelaysCountRealTimeAlsoAtTimeScaleZero) {
  Engine::Time::SetTimeScale(0);
  sdk->QueueLoad(Format::Interstitial, LoadScript::Fail({509, "no fill"}, 1.0));
  sdk->LoadInterstitial();
  // The failure is due after 1.0 s: 0.95 s is too early, and the further 0.1 s brings the total to
  // 1.05 s.
  world.RunFor(0.95);
  EXPECT_TRUE(heard.empty());
  world.RunFor(0.1);
  EXPECT_EQ(heard, (std::vector<std::string>{"failed 509: no fill"}));
  // A load with no script never answers.
  sdk->LoadInterstitial();
  world.RunFor(5);
  EXPECT_EQ(heard.size(), 1u);
  Engine::Time::SetTimeScale(1);
}

TEST_F(MediationSdkTest, AShowOpensPaysAndClosesAtItsTimes) {
  // The first argument is the delay and the second the revenue, which comes back in the paid
  // callback as 0.5.
  sdk->QueueLoad(Format::Interstitial, LoadScript::Fill(0, 0.5));
  sdk->LoadInterstitial();
  world.Step();
  ShowScript show;
  show.payAt = 3;  // after the close
  show.closeAt = 2;
  sdk->QueueShow(Format::Interstitial, show);
  sdk->ShowInterstitial("loc");
  world.Step();
  EXPECT_EQ(heard.back(), "opened");
  // Payment is set later than the close, so "closed" must still be the last line here. The next
  // 1.05 s pass the 3 s mark and bring the fourth line, after ready, opened and closed.
  world.RunFor(2);
  EXPECT_EQ(heard.back(), "closed");
  world.RunFor(1.05);
  ASSERT_EQ(heard.size(), 4u);
  // The data is JSON text, so the test looks for single fields and does not depend on their order.
  EXPECT_NE(heard.back().find("\"adUnit\":\"interstitial\""), std::string::npos) << heard.back();
  EXPECT_NE(heard.back().find("\"revenue\":0.5"), std::string::npos) << heard.back();

  sdk->QueueShow(Format::Interstitial, ShowScript::Failing({3, "expired"}));
  sdk->ShowInterstitial("loc");
  world.Step();
  EXPECT_EQ(heard.back(), "show failed 3: expired");
}

TEST_F(MediationSdkTest, RewardedAvailabilityAndRewardAfterTheClose) {
  EXPECT_FALSE(sdk->IsRewardedVideoAvailable());
  sdk->QueueLoad(Format::Rewarded, LoadScript::Fill());
  sdk->LoadRewardedVideo();
  world.Step();
  EXPECT_TRUE(sdk->IsRewardedVideoAvailable());
  ShowScript show;
  show.closeAt = 1;
  // The reward comes 0.25 s after the close, so code that listens must not take the close as the
  // final word on the reward.
  show.rewardAt = 1.25;
  // A negative time leaves the event out: no paid line is heard.
  show.payAt = -1;
  sdk->QueueShow(Format::Rewarded, show);
  sdk->ShowRewardedVideo("rv");
  EXPECT_FALSE(sdk->IsRewardedVideoAvailable()) << "a shown video is used up";
  world.RunFor(1.5);
  EXPECT_EQ(heard, (std::vector<std::string>{"rv closed", "rewarded rv"}));
}

TEST_F(MediationSdkTest, SynchronousModeAnswersInsideTheCall) {
  sdk->SetSynchronous(true);
  sdk->QueueShow(Format::Interstitial, ShowScript::Failing({3, "expired"}));
  sdk->ShowInterstitial("loc");
  // No step is made between the show and this check.
  EXPECT_EQ(heard, (std::vector<std::string>{"show failed 3: expired"}));
}

TEST_F(MediationSdkTest, BannerStateIsReadable) {
  sdk->QueueLoad(Format::Banner, LoadScript::Fill());
  sdk->LoadBanner(Engine::Mediation::BannerPosition::Top);
  EXPECT_FALSE(sdk->bannerLoaded());
  world.Step();
  // A loaded banner is visible without a separate show call.
  EXPECT_TRUE(sdk->bannerVisible());
  sdk->HideBanner();
  EXPECT_FALSE(sdk->bannerVisible());
  sdk->DestroyBanner();
  EXPECT_FALSE(sdk->bannerLoaded());
  // The position survives DestroyBanner.
  EXPECT_EQ(sdk->bannerPosition(), Engine::Mediation::BannerPosition::Top);
}

TEST(MediationCallbacksTest, AListenerRemovedDuringACallIsNotCalled) {
  Engine::Mediation::Multicast<int> callback;
  std::vector<std::string> heard;
  int second = 0;
  callback.Add(&heard, [&](int value) {
    heard.push_back("first " + std::to_string(value));
    // Both changes are made while Fire is running. The removed listener must be skipped although
    // its turn had not come, and the one added must not be called in this same round.
    callback.Remove(&second);
    callback.Add(&heard, [&](int v) { heard.push_back("late " + std::to_string(v)); });
  });
  callback.Add(&second, [&](int value) { heard.push_back("second " + std::to_string(value)); });
  callback.Fire(1);
  EXPECT_EQ(heard, std::vector<std::string>{"first 1"});
  // Both "first" and "late" are registered under &heard, so one Remove clears them together and
  // leaves the callback empty.
  callback.Remove(&heard);
  EXPECT_TRUE(callback.empty());
}

// Scripts and recorded calls do not outlive their world.
TEST(MediationSdkWorldTest, EachWorldStartsAFreshSimulation) {
  {
    Engine::Testing::World world;
    // A default load would answer any number of loads, so if it leaked into the next world, ready
    // would be counted there.
    Engine::Mediation::Simulated()->SetDefaultLoad(Format::Interstitial, LoadScript::Fill());
    Engine::Mediation::Sdk().LoadInterstitial();
  }
  Engine::Testing::World world;
  EXPECT_TRUE(Engine::Mediation::Simulated()->calls().empty());
  int ready = 0;
  Engine::Mediation::Sdk().callbacks().interstitialReady.Add(&ready,
                                                             [&ready](const Engine::Mediation::AdInfo&) { ++ready; });
  Engine::Mediation::Sdk().LoadInterstitial();
  world.RunFor(1);
  EXPECT_EQ(ready, 0);
}

}  // namespace
