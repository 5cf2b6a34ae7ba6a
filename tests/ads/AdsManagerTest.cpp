// Without ad systems no ad shows, but every request still ends in its callback exactly once.
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "common/TestWorld.h"
#include "engine/GameObject.h"

namespace {

using ZQAds::Ads::AdsManager;
using ZQAds::Ads::VideoResult;

TEST(AdsManager, RequestsEndInTheirCallbackOnceWithoutAnAd) {
  Engine::Testing::World world;
  auto* ads = Engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
  EXPECT_FALSE(ads->CanShowInterstitial("menu", true));
  int finished = 0;
  ads->TryToShowInterstitial(
      "menu", [&] { ++finished; }, false);
  EXPECT_EQ(finished, 1);
  int rewarded = 0;
  VideoResult result = VideoResult::Finished;
  ads->ShowRewardAdAd("shop", [&](VideoResult r) {
    ++rewarded;
    result = r;
  });
  EXPECT_EQ(rewarded, 1);
  EXPECT_EQ(result, VideoResult::Failed);
  ads->TryToShowInterstitial("menu", nullptr, false);  // no callback: nothing to call
}

}  // namespace
