// Impression records: the wrapper's JSON form, its load timing and the unique id it keeps.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ads/CoreAdImpressionData.h"
#include "ads/ISImpressionDataWrapper.h"
#include "common/TestWorld.h"

namespace {

using ZQAds::Ads::ISImpressionDataWrapper;
using AdInfo = Engine::Mediation::AdInfo;

// Everything in the sample is set except the segment name and the lifetime revenue, so the written
// form shows how an unset text and an unset number look.
AdInfo SampleInfo() {
  AdInfo info;
  info.auctionId = "a1";
  info.adUnit = "interstitial";
  info.country = "US";
  info.ab = "A";
  info.adNetwork = "net";
  info.instanceName = "inst";
  info.instanceId = "7";
  info.revenue = 0.25;
  info.precision = "BID";
  info.encryptedCPM = "x";
  return info;
}

// The expected text is compared character by character, so field order counts as well. The unset
// segment name appears as empty quotes, and the unset lifetime revenue leaves nothing between
// colon and comma. It has to change together with the sample record above.
constexpr const char* kSampleJson =
    R"({"auctionId":"a1","adUnit":"interstitial","country":"US","ab":"A","segmentName":"","adNetwork":"net",)"
    R"("instanceName":"inst","instanceId":"7","revenue":0.25,"precision":"BID","lifetimeRevenue":,"encryptedCPM":"x"})";

TEST(ImpressionRecords, LoadedAdWritesTheFixedFormWithAnAbsentNumberAsNothing) {
  Engine::Testing::World world;
  ISImpressionDataWrapper wrapper;
  wrapper.AdLoaded(SampleInfo());
  EXPECT_TRUE(wrapper.IsLoaded());
  EXPECT_EQ(wrapper.GetRevenue(), 0.25);
  EXPECT_EQ(wrapper.GetJsonRepresentation(), kSampleJson);
}

TEST(ImpressionRecords, TextsAreWrittenAsStoredAndNumbersInTheirShortestForm) {
  Engine::Testing::World world;
  ISImpressionDataWrapper wrapper;
  AdInfo info;
  info.auctionId = "say \"hi\"";
  info.revenue = 0.1;
  info.lifetimeRevenue = 12;
  wrapper.AdLoaded(info);
  const std::string json = wrapper.GetJsonRepresentation();
  // Quotes inside a text are copied as they are, with no backslash added.
  EXPECT_NE(json.find(R"("auctionId":"say "hi"")"), std::string::npos) << json;
  // The comma in the searched text marks the end of the number, so 0.1 written with extra digits
  // would not match. In the same way 12 must appear without a decimal part.
  EXPECT_NE(json.find(R"("revenue":0.1,)"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("lifetimeRevenue":12,)"), std::string::npos) << json;
}

TEST(ImpressionRecords, EmptyWrapperReportsTheMediatorError) {
  Engine::Testing::World world;
  ISImpressionDataWrapper wrapper;
  EXPECT_FALSE(wrapper.IsLoaded());
  EXPECT_FALSE(wrapper.GetRevenue());
  // With no ad loaded the text is a fixed error object rather than an empty form, while the
  // revenue is simply absent.
  EXPECT_EQ(wrapper.GetJsonRepresentation(), R"({"Error": "Mediator Json Empty for IronSource"})");
}

TEST(ImpressionRecords, LoadDurationLeavesOutTimeInTheBackground) {
  Engine::Testing::World world;
  ISImpressionDataWrapper wrapper;
  // Traced in milliseconds: the load starts at 1000000 and ends at 1032000, which is 32000 in all.
  // The pause from 1001000 to 1031000 takes away 30000 and leaves 2000.
  world.SetDeviceTime(1000000);
  wrapper.StartLoad();
  EXPECT_FALSE(wrapper.GetLoadDuration()) << "before completion";
  world.SetDeviceTime(1001000);
  wrapper.OnApplicationPause(true);
  world.SetDeviceTime(1031000);
  wrapper.OnApplicationPause(false);
  world.SetDeviceTime(1032000);
  wrapper.AdLoaded(SampleInfo());
  EXPECT_EQ(wrapper.GetLoadDuration(), 2000);
}

TEST(ImpressionRecords, ResumeWithoutAPauseLeavesTheLoadTimeAlone) {
  Engine::Testing::World world;
  ISImpressionDataWrapper wrapper;
  world.SetDeviceTime(1000000);
  wrapper.StartLoad();
  // A resume with no pause before it must subtract nothing. Afterwards the pause runs from 1001000
  // to 1003000, so 4000 from start to load less 2000 gives 2000. Counting the repeated resume
  // again would make the result smaller.
  wrapper.OnApplicationPause(false);  // the run's first focus gain
  world.SetDeviceTime(1001000);
  wrapper.OnApplicationPause(true);
  world.SetDeviceTime(1003000);
  wrapper.OnApplicationPause(false);
  wrapper.OnApplicationPause(false);  // counted once
  world.SetDeviceTime(1004000);
  wrapper.AdLoaded(SampleInfo());
  EXPECT_EQ(wrapper.GetLoadDuration(), 2000);
}

TEST(ImpressionRecords, LoadDurationIsAbsentWhenTheStartIsNotBeforeTheCompletion) {
  Engine::Testing::World world;
  ISImpressionDataWrapper loadedUnstarted;
  world.SetDeviceTime(1000000);
  loadedUnstarted.AdLoaded(SampleInfo());
  EXPECT_FALSE(loadedUnstarted.GetLoadDuration()) << "never started";

  // The clock does not move between start and load, and a length of zero is reported as absent and
  // not as 0. The start must be strictly earlier than the completion.
  ISImpressionDataWrapper sameMoment;
  sameMoment.StartLoad();
  sameMoment.AdLoaded(SampleInfo());
  EXPECT_FALSE(sameMoment.GetLoadDuration()) << "started at the completion";
}

TEST(ImpressionRecords, PaidImpressionKeepsTheUniqueIdOfTheLoad) {
  Engine::Testing::World world;
  ISImpressionDataWrapper wrapper;
  wrapper.AdLoaded(SampleInfo());
  const std::string id = wrapper.GetAdUniqueID();
  // 36 characters is the length of a UUID written with its hyphens.
  EXPECT_EQ(id.size(), 36u);
  AdInfo paid = SampleInfo();
  paid.revenue = 0.5;
  // The payment replaces the ad's data, as the new revenue shows, but the id belongs to the load
  // and stays.
  wrapper.AdPaid(paid);
  EXPECT_EQ(wrapper.GetAdUniqueID(), id);
  EXPECT_EQ(wrapper.GetRevenue(), 0.5);

  // The same sample gives a second wrapper a different id, so the id is not derived from the ad's
  // data.
  ISImpressionDataWrapper other;
  other.AdLoaded(SampleInfo());
  EXPECT_NE(other.GetAdUniqueID(), id);
}

TEST(ImpressionRecords, ImpressionDataIsReadFromItsWholeJsonText) {
  Engine::Testing::World world;
  Engine::Mediation::ImpressionData impression;
  // The country is given as a number on purpose. One field of the wrong type becomes absent while
  // the others are still read.
  impression.allData = R"({"auctionId":"a1","adUnit":"rewarded_video","revenue":0.003,"country":7})";
  impression.auctionId = "ignored: the text is what counts";
  ISImpressionDataWrapper wrapper;
  wrapper.AdLoaded(impression);
  ASSERT_TRUE(wrapper.GetImpressionData());
  EXPECT_EQ(wrapper.GetImpressionData()->auctionId, "a1");
  EXPECT_EQ(wrapper.GetImpressionData()->adUnit, "rewarded_video");
  EXPECT_FALSE(wrapper.GetImpressionData()->country) << "a number is not a text";
  EXPECT_EQ(wrapper.GetRevenue(), 0.003);

  // Text that cannot be parsed leaves the wrapper loaded but without a revenue. The 0.003 read
  // earlier must not remain as if it belonged to the new impression.
  impression.allData = "not json";
  wrapper.AdPaid(impression);
  EXPECT_TRUE(wrapper.IsLoaded());
  EXPECT_FALSE(wrapper.GetRevenue());
}

TEST(ImpressionRecords, DefaultCompetitorRecordWrapsTheJsonFormUnderTheMediator) {
  Engine::Testing::World world;
  ISImpressionDataWrapper wrapper;
  wrapper.AdLoaded(SampleInfo());
  const auto record = wrapper.GetCompetitorImpressionData();
  EXPECT_FALSE(record.CompetitorBestBid);
  EXPECT_FALSE(record.CompetitorName);
  // The wrapper's text is placed under the mediator's name as a bare object, without quotes around
  // it or escaping.
  EXPECT_EQ(record.AllCompetitorsAuctionResultJson, std::string(R"({"IronSource":)") + kSampleJson + "}");

  // Once a record has been set, it is returned in place of the default one. The braces fill it in
  // the order bid, competitor name, result text.
  wrapper.SetCompetitorImpressionData({0.5, "B", "{}"});
  EXPECT_EQ(wrapper.GetCompetitorImpressionData().CompetitorName, "B");
}

TEST(ImpressionRecords, AdImpressionKeepsItsConstructorOrder) {
  // The identifier and the location are both texts, so swapping them would still compile.
  // Different values make a changed order fail here.
  ZQAds::Ads::CoreAdImpressionData data("unit", std::nullopt, "menu", 0.5f);
  EXPECT_EQ(data.adUnitIdentifier, "unit");
  EXPECT_EQ(data.location, "menu");
  EXPECT_EQ(data.cost, 0.5f);
  EXPECT_FALSE(data.adUnitType());
  data.SetAdUnitType("reward");
  EXPECT_EQ(data.adUnitType(), "reward");
}

}  // namespace
