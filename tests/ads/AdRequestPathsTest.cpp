// Interstitial and rewarded requests through the facade, the ads manager and the mediation adapter
// over the simulated SDK: what each step raises and reports, and that every request ends exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdEvents.h"
#include "ads/AdSystemBase.h"
#include "ads/AdsProviderBase.h"
#include "ads/MediationFixture.h"
#include "core/json/Value.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/AdsAccess.h"
#include "core/umbrella/CoreAccess.h"

namespace {

using ZQAds::Ads::AdEvents;
using ZQAds::Ads::AdSystemBase;
using ZQAds::Ads::VideoResult;
using ZQCore::Json::TextOf;

// A location that the fixture's settings know; an unknown one such as "nowhere" is refused before
// any ad is shown.
constexpr const char* kLocation = "interstitial_gameover";

// All listeners and callbacks write to one list, so a test can check the order between events and
// callbacks and not just that they came.
class AdRequestPathsTest : public AdsTest::MediationTest {
 protected:
  void SetUp() override {
    MediationTest::SetUp();
    // After one interstitial this holds back the next, so a test that wants a second one judged on
    // other grounds sets it to 0 first.
    settings.document->adSettings->interstitialGlobalCoolDown = 60000;
    // The default loads must be in place before StartAds, since the first loads are requested
    // during the frames that follow it.
    sdk->SetDefaultLoad(Format::Interstitial, LoadScript::Fill(0, 0.01));
    sdk->SetDefaultLoad(Format::Rewarded, LoadScript::Fill(0, 0.01));
    // The line includes how many SDK calls had been made by then, which lets a test prove that the
    // event came before the show call.
    AdEvents::OnFullscreenAdStartedEvent.Add(this, [this](const std::optional<std::string>& name) {
      heard.push_back("fullscreen started " + name.value_or("-") + " at call " + std::to_string(sdk->calls().size()));
    });
    AdEvents::AdStartedShow.Add(this, [this] { heard.push_back("AdStartedShow"); });
    AdEvents::AdFailedShow.Add(this, [this] { heard.push_back("AdFailedShow"); });
    AdEvents::InterstitialAdShown.Add(this,
                                      [this](const std::string& l) { heard.push_back("InterstitialAdShown " + l); });
    AdEvents::RewardAdShown.Add(this, [this](const std::string& l) { heard.push_back("RewardAdShown " + l); });
    AdEvents::AdShown.Add(this, [this](const std::string& l) { heard.push_back("AdShown " + l); });
    AdEvents::OnMediatorRevenuePaidEvent.Add(this, [this](const ZQAds::Ads::CoreMediatorImpressionData& record) {
      const auto format = record.AdFormat.value_or(ZQAds::Ads::AdFormat::NATIVE);
      heard.push_back("paid " + std::to_string(static_cast<int>(format)));
    });
    StartAds();
    world.Frames(3);  // the SDK completes and both formats fill
  }

  void ShowInterstitial(const std::string& location = kLocation) {
    ZQCore::Umbrella::Ads().ShowInterstitialAd(location, [this] { heard.push_back("interstitial callback"); });
  }
  // Results are logged as numbers: 3 is finished with the reward, 2 skipped, 1 failed without
  // internet and 0 any other failure.
  void ShowVideo(const std::string& location = "shop") {
    ZQCore::Umbrella::Ads().ShowRewardAd(location, [this](VideoResult result) {
      heard.push_back("video " + std::to_string(static_cast<int>(result)));
    });
  }
  int Heard(const std::string& line) const { return static_cast<int>(std::count(heard.begin(), heard.end(), line)); }
  // Counts load requests since the SDK was created, so tests compare with a count taken earlier.
  int Loads(const std::string& format) const {
    return static_cast<int>(std::count(sdk->calls().begin(), sdk->calls().end(), "load " + format));
  }
  // The types come in the order they were sent, so the result reads as the history of the
  // requests.
  std::vector<std::string> AdTypes(const std::string& event) const {
    std::vector<std::string> types;
    for (const auto& params : analytics.Named(event)) types.push_back(TextOf(params.Find("app_ad_type")));
    return types;
  }

  std::vector<std::string> heard;
};

TEST_F(AdRequestPathsTest, AnInterstitialFromShowToClose) {
  ShowScript show;
  show.payAt = 0.5;
  show.closeAt = 2;
  sdk->QueueShow(Format::Interstitial, show);
  const int loads = Loads("interstitial");
  // Taken before the request, this is both the count the start event must report and the index of
  // the first call made after it.
  const size_t calls = sdk->calls().size();
  ShowInterstitial();
  EXPECT_EQ(heard, std::vector<std::string>{"fullscreen started IronSource at call " + std::to_string(calls)})
      << "announced before the SDK is asked to show";
  ASSERT_GT(sdk->calls().size(), calls);
  EXPECT_EQ(sdk->calls()[calls], "show interstitial interstitial_gameover");
  EXPECT_TRUE(AdSystemBase::IsAdShowing());
  const auto shown = analytics.Named("ad_interstitial");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(TextOf(shown[0].Find("app_ad_type")), "shown");
  EXPECT_EQ(TextOf(shown[0].Find("app_ad_context")), "IronSource");
  EXPECT_EQ(TextOf(shown[0].Find("app_ad_location")), kLocation);
  EXPECT_EQ(shown[0].Find("app_ad_stack_count")->AsNumber(), 0);

  // The SDK reports the opening on a later step, not inside the show call, which is why the list
  // held a single line until now.
  world.Step();
  EXPECT_EQ(heard.back(), "AdStartedShow");
  // Reaches payAt. The paid analytics event must be followed by a flush, so that it is sent on
  // without waiting.
  world.RunFor(0.5);
  EXPECT_EQ(heard.back(), "paid 0");
  EXPECT_EQ(AdTypes("ad_impression_unified").back(), "paid");
  EXPECT_EQ(analytics.order.back(), "flush");
  // With the half second before it, this reaches closeAt at 2 seconds. The game's callback must
  // come last, after both shown events.
  world.RunFor(1.5);
  const std::vector<std::string> closing(heard.end() - 3, heard.end());
  EXPECT_EQ(closing, (std::vector<std::string>{"InterstitialAdShown interstitial_gameover",
                                               "AdShown interstitial_gameover", "interstitial callback"}));
  EXPECT_EQ(Heard("interstitial callback"), 1);
  EXPECT_EQ(AdTypes("ad_interstitial"), (std::vector<std::string>{"shown", "closed"}));
  EXPECT_EQ(ZQCore::Umbrella::Core().GetInt(ZQCore::SaveData::BucketUseStats::INTERSTITIALS_WATCHED, 0), 1);
  EXPECT_FALSE(AdSystemBase::IsAdShowing());
  EXPECT_EQ(Loads("interstitial"), loads + 1) << "a new load after the close";
  // Extra time in which a late or repeated report from the SDK could run the callback again.
  world.RunFor(5);
  EXPECT_EQ(Heard("interstitial callback"), 1);
}

TEST_F(AdRequestPathsTest, RefusalsAndNoFillAnswerAtOnce) {
  // An unknown location is refused inside the call: the callback has run before any frame passes,
  // and the cause is reported in the system field.
  ShowInterstitial("nowhere");
  EXPECT_EQ(Heard("interstitial callback"), 1);
  auto noFill = analytics.Named("no_fill");
  ASSERT_EQ(noFill.size(), 1u);
  EXPECT_EQ(TextOf(noFill[0].Find("app_ad_rejection_cause_system")), "LOCATION_NOT_FOUND");

  // Once the loaded ad is used up nothing fills: the request ends at once.
  sdk->SetDefaultLoad(Format::Interstitial, LoadScript::Never());
  // Without a cool-down, the third request can only be turned down because no ad is loaded, and
  // that cause is reported in the mediator field.
  settings.document->adSettings->interstitialGlobalCoolDown = 0;
  ShowScript quick;
  quick.closeAt = 0.1;
  quick.payAt = -1;
  // This show uses up the ad loaded during SetUp, and the load after it never fills.
  sdk->QueueShow(Format::Interstitial, quick);
  ShowInterstitial();
  world.RunFor(0.5);
  EXPECT_EQ(Heard("interstitial callback"), 2);
  // No time runs between this request and the check, so the callback must come from within the
  // call.
  ShowInterstitial();
  EXPECT_EQ(Heard("interstitial callback"), 3);
  noFill = analytics.Named("no_fill");
  ASSERT_EQ(noFill.size(), 2u);
  EXPECT_EQ(TextOf(noFill[1].Find("app_ad_rejection_cause_mediator")), "NO_FILL");
  EXPECT_FALSE(AdSystemBase::IsAdShowing());
}

// How a video ends, by what the SDK does after the show.
TEST_F(AdRequestPathsTest, VideoResults) {
  struct Case {
    const char* what;
    ShowScript show;
    std::vector<std::string> tail;
  };
  ShowScript rewarded;
  rewarded.rewardAt = 0.5;
  rewarded.closeAt = 1;
  // The same show with the reward switched off, so the close is all that tells the two apart.
  ShowScript skipped = rewarded;
  skipped.rewardAt = -1;
  // The order differs by outcome. A rewarded video raises its shown events before the game's
  // callback, while a skipped or failed one answers the game first. A skipped video still counts
  // as shown. Of the error codes, 520 gives the result for no internet and 3 the general failure.
  const Case cases[] = {
      {"rewarded then closed", rewarded, {"RewardAdShown shop", "AdShown shop", "video 3"}},
      {"closed alone", skipped, {"video 2", "RewardAdShown shop", "AdShown shop"}},
      {"no internet", ShowScript::Failing({520, "offline"}), {"video 1", "AdFailedShow"}},
      {"other failure", ShowScript::Failing({3, "expired"}), {"video 0", "AdFailedShow"}},
  };
  for (const Case& c : cases) {
    heard.clear();
    // The previous row used up its video, so this waits for the next load before showing again.
    ASSERT_TRUE(world.RunUntil([this] { return sdk->IsRewardedVideoAvailable(); })) << c.what;
    sdk->QueueShow(Format::Rewarded, c.show);
    ShowVideo();
    EXPECT_TRUE(AdSystemBase::IsAdShowing()) << c.what;
    world.RunFor(2);
    // Stops the test when the list is shorter than the tail, since the iterator below would
    // otherwise start before the beginning. Earlier lines, such as the fullscreen start, are not
    // compared.
    ASSERT_GE(heard.size(), c.tail.size()) << c.what;
    EXPECT_EQ(std::vector<std::string>(heard.end() - static_cast<long>(c.tail.size()), heard.end()), c.tail) << c.what;
    EXPECT_FALSE(AdSystemBase::IsAdShowing()) << c.what;
  }
  // Two entries for each row: every request is first reported as shown, then by how it ended.
  EXPECT_EQ(AdTypes("ad_reward"), (std::vector<std::string>{"shown", "rewarded", "shown", "skipped", "shown", "failed",
                                                             "shown", "failed"}));
  // Once the loaded video is used up nothing fills: Failed once, at once.
  sdk->SetDefaultLoad(Format::Rewarded, LoadScript::Never());
  sdk->QueueShow(Format::Rewarded, rewarded);
  ShowVideo();
  world.RunFor(2);
  ASSERT_FALSE(sdk->IsRewardedVideoAvailable());
  heard.clear();
  ShowVideo();
  // The list holds nothing but the result: with no video to show, neither a fullscreen start nor
  // AdFailedShow is raised.
  EXPECT_EQ(heard, std::vector<std::string>{"video 0"});
  EXPECT_FALSE(AdSystemBase::IsAdShowing());
  world.RunFor(2);
  EXPECT_EQ(Heard("video 0"), 1);
  EXPECT_EQ(TextOf(analytics.Named("no_fill").back().Find("app_ad_rejection_cause_mediator")), "NO_FILL");
}

TEST_F(AdRequestPathsTest, ASecondRequestWhileOneIsPendingIsAnsweredAtOnce) {
  ShowScript slow;
  // Three seconds keep the first ad open while the others are requested. The video uses the same
  // script and ends rewarded, as video 3.
  slow.closeAt = 3;
  sdk->QueueShow(Format::Interstitial, slow);
  sdk->QueueShow(Format::Rewarded, slow);
  ShowInterstitial();
  // Uses a callback of its own, so that the refused request and the pending one can be counted
  // apart.
  ZQCore::Umbrella::Ads().ShowInterstitialAd(kLocation, [this] { heard.push_back("second callback"); });
  EXPECT_EQ(Heard("second callback"), 1);
  EXPECT_EQ(TextOf(analytics.Named("no_fill").back().Find("app_ad_rejection_cause_system")), "AD_SHOWING_ALREADY");
  EXPECT_TRUE(AdSystemBase::IsAdShowing()) << "the first is untouched";
  world.RunFor(3.5);
  EXPECT_EQ(Heard("interstitial callback"), 1);
  EXPECT_EQ(Heard("second callback"), 1);

  // An interstitial refused while a video shows leaves the video's flag set.
  ShowVideo();
  ShowVideo();
  EXPECT_EQ(Heard("video 0"), 1) << "a second video is answered Failed at once";
  // Removes the cool-down, so that it cannot be what turns the interstitial away while the video
  // is open.
  settings.document->adSettings->interstitialGlobalCoolDown = 0;
  world.Step();
  ShowInterstitial();
  EXPECT_EQ(Heard("interstitial callback"), 2);
  // Both formats share this flag. If the refused interstitial cleared it, a further ad could start
  // on top of the video.
  EXPECT_TRUE(AdSystemBase::IsAdShowing());
  world.RunFor(4);
  EXPECT_EQ(Heard("video 3"), 1);
  EXPECT_FALSE(AdSystemBase::IsAdShowing());
}

TEST_F(AdRequestPathsTest, AFailureInsideTheShowCallEndsTheRequestOnce) {
  // The SDK now reports the failure before its show call returns, so the request must be fully set
  // up before that call is made. Callback and failure event are therefore already there without a
  // frame having passed.
  sdk->SetSynchronous(true);
  sdk->QueueShow(Format::Interstitial, ShowScript::Failing({3, "expired"}));
  ShowInterstitial();
  EXPECT_EQ(Heard("interstitial callback"), 1);
  EXPECT_EQ(Heard("AdFailedShow"), 1);
  EXPECT_FALSE(AdSystemBase::IsAdShowing());
  sdk->QueueShow(Format::Rewarded, ShowScript::Failing({3, "expired"}));
  ShowVideo();
  EXPECT_EQ(Heard("video 0"), 1);
  EXPECT_FALSE(AdSystemBase::IsAdShowing());
  // Time for a second report to arrive: code that ended the request again after the call would
  // raise the counts to 2.
  world.RunFor(2);
  EXPECT_EQ(Heard("interstitial callback"), 1);
  EXPECT_EQ(Heard("video 0"), 1);
}

}  // namespace
