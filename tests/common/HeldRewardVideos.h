#pragma once
// An ads service whose reward videos wait until the test answers them; each request is noted by its
// location. Put on a scene object and hand it to the facade.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ads/VideoResult.h"
#include "core/UmbrellaFakes.h"

namespace CommonTest {

class HeldRewardVideos : public CoreTest::FakeAdsManager {
 public:
  void ShowRewardAdAd(const std::string& location, std::function<void(ZQAds::Ads::VideoResult)> onFinished) override {
    videos.push_back(location);
    pending = std::move(onFinished);
  }
  void Answer(ZQAds::Ads::VideoResult result) {
    auto done = std::exchange(pending, nullptr);
    if (done) done(result);
  }

  std::vector<std::string> videos;
  std::function<void(ZQAds::Ads::VideoResult)> pending;
};

}  // namespace CommonTest
