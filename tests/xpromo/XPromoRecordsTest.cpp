// Cross-promotion ads: the testing rotation and its memory across restarts, the reset time, ML ads
// after a display, the lanes container and the impression record.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "core/savedata/SaveDataManager.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/TimeUtils.h"
#include "xpromo/BucketXPromo.h"
#include "xpromo/XPromoAd.h"
#include "xpromo/XPromoAdInfo.h"
#include "xpromo/XPromoLanesGroup.h"

namespace {

using ZQServer::Requests::XPromoCampaign;
using ZQServer::Requests::XPromoCreative;
using ZQXPromo::XPromoAd;
using ZQXPromo::XPromoLanesGroup;
using ZQXPromo::XPromoLaneType;
using AdType = ZQServer::Requests::XPromoCreativeExtensions::AdType;
using CampaignType = ZQServer::Requests::XPromoCampaignExtensions::CampaignType;

// Builds one campaign entry. The defaults matter: entries share the campaign ID "camp", so the ads
// built from them share one stored index, and the name is "t" plus the impression index, so a test
// can tell from the name which entry is current.
std::shared_ptr<XPromoCampaign> Entry(int index, const std::string& type = "testing", float probability = 0.5f,
                                      const std::string& campaignID = "camp") {
  auto entry = std::make_shared<XPromoCampaign>();
  entry->campaignID = campaignID;
  entry->type = type;
  entry->impressionIndex = index;
  entry->probability = probability;
  entry->maxBid = 0.25f;
  entry->tenjinCampaignName = "t" + std::to_string(index);
  return entry;
}

std::shared_ptr<XPromoCreative> Creative(const std::string& adType = "int") {
  auto creative = std::make_shared<XPromoCreative>();
  creative->objectID = "cr1";
  creative->adType = adType;
  creative->targetGameID = "game9";
  return creative;
}

// A save-data manager over the world's data folder.
class XPromoAdTest : public testing::Test {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override { m_saveData.reset(); }

  // The umbrella gets just the save data and nulls for the rest; the stored index that the tests
  // write through Core() goes by campaign ID.
  void Start() {
    m_saveData = std::make_unique<ZQCore::SaveData::SaveDataManager>();
    m_saveData->Initialise(nullptr);
    ZQCore::Umbrella::InitialiseCoreUmbrella(m_saveData.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, nullptr);
  }

  // The name is read before the display is reported, because reporting it moves a testing ad to
  // its next entry. The first item is thus the entry that was current on the call.
  static std::vector<std::string> Rotation(XPromoAd& ad, int displays) {
    std::vector<std::string> seen;
    for (int i = 0; i < displays; ++i) {
      seen.push_back(ad.Campaign()->tenjinCampaignName);
      ad.CampaignDisplayed();
    }
    return seen;
  }

  // Declared before the save data, so the world outlives it: members are destroyed in reverse
  // order, and TearDown frees the manager earlier still.
  Engine::Testing::World world;
  std::unique_ptr<ZQCore::SaveData::SaveDataManager> m_saveData;
};

TEST_F(XPromoAdTest, TestingEntriesRotateByImpressionIndexAndANewAdResumesWhereTheLastStopped) {
  XPromoAd ad(Creative(), {Entry(3), Entry(1), Entry(2)});
  // Entries given as 3, 1, 2 are sorted to 1, 2, 3. Four displays go round once and show t1 again,
  // which leaves position 1, the entry t2.
  EXPECT_EQ(Rotation(ad, 4), (std::vector<std::string>{"t1", "t2", "t3", "t1"}));
  EXPECT_EQ(ad.CampaignIndex(), 1);

  XPromoAd again(Creative(), {Entry(1), Entry(2), Entry(3)});
  EXPECT_EQ(again.Campaign()->tenjinCampaignName, "t2");
  // The test advances no device time, so the time kept for position 0 equals the present second
  // exactly.
  EXPECT_EQ(again.GetCampaignIndexTimestamp(0), ZQCore::Utils::TimeUtils::GetEpochTimeSeconds()) << "the display times are kept";
}

TEST_F(XPromoAdTest, EqualIndexesKeepReplyOrderAndAStoredIndexBeyondTheEntriesReadsAsZero) {
  auto first = Entry(1), second = Entry(1);
  first->tenjinCampaignName = "first";
  second->tenjinCampaignName = "second";
  XPromoAd ad(Creative(), {Entry(2), first, second});
  // Three displays of three entries bring the index back to 0. The two entries with index 1 come
  // in the order given, ahead of t2.
  EXPECT_EQ(Rotation(ad, 3), (std::vector<std::string>{"first", "second", "t2"}));

  // Three entries have positions 0 to 2, so a stored 5 points past the end; the ad must fall back
  // to its first entry instead of having no campaign.
  ZQCore::Umbrella::Core().SetInt(ZQXPromo::BucketXPromo::CAMPAIGN_INDEX, 5, "camp");
  XPromoAd shrunk(Creative(), {Entry(1), Entry(2), Entry(3)});
  ASSERT_NE(shrunk.Campaign(), nullptr);
  EXPECT_EQ(shrunk.Campaign()->tenjinCampaignName, "t1");
  EXPECT_FLOAT_EQ(shrunk.GetProbability(), 0.5f);
}

TEST_F(XPromoAdTest, ADisplayedTestingEntryWaitsTheResetTimeAndTheNextEntryIsEligibleAtOnce) {
  // Set on the class, not on an ad, so it holds for both ads below.
  XPromoAd::SetCampaignIndexResetTime(3600);
  // A "boost" entry rotates and waits as a testing one does. Its own campaign ID keeps its stored
  // index apart from that of the pair below. With one entry the index wraps from 0 to 0, so the ad
  // must wait for itself.
  XPromoAd single(Creative(), {Entry(0, "boost", 0.7f, "one")});
  EXPECT_FLOAT_EQ(single.GetProbability(), 0.7f);
  single.CampaignDisplayed();
  EXPECT_EQ(single.CampaignIndex(), 0);
  EXPECT_FLOAT_EQ(single.GetProbability(), 0);
  // One second short of 3600 still gives 0; the next second reaches the limit, which counts as
  // elapsed.
  world.AdvanceDeviceTime(3599);
  EXPECT_FLOAT_EQ(single.GetProbability(), 0);
  world.AdvanceDeviceTime(1);
  EXPECT_FLOAT_EQ(single.GetProbability(), 0.7f);

  // The wait belongs to an entry, not to the ad: after the display the index is 1, an entry not
  // yet shown, so its 0.9 holds at once.
  XPromoAd pair(Creative(), {Entry(0, "testing", 0.2f, "two"), Entry(1, "testing", 0.9f, "two")});
  pair.CampaignDisplayed();
  EXPECT_EQ(pair.CampaignIndex(), 1);
  EXPECT_FLOAT_EQ(pair.GetProbability(), 0.9f);
}

TEST_F(XPromoAdTest, AnMlAdStaysOnItsFirstEntryAndLosesItsBidAndPredictionsWhenDisplayed) {
  // Sorted by impression index the entries have probabilities 0.3 and 0.4. A stored 1 would lead
  // to 0.4 if it were read, so 0.3 below proves that it is not.
  ZQCore::Umbrella::Core().SetInt(ZQXPromo::BucketXPromo::CAMPAIGN_INDEX, 1, "camp");
  XPromoAd ad(Creative("rv"), {Entry(2, "ml", 0.4f), Entry(1, "ml", 0.3f)});
  EXPECT_FALSE(ad.IsTestingAd());
  EXPECT_EQ(ad.GetAdType(), AdType::REWARD);
  EXPECT_EQ(ad.CampaignIndex(), 0) << "ML ads read no stored index";
  EXPECT_FLOAT_EQ(ad.GetProbability(), 0.3f);
  ad.SetMlPredictValues(1.5f, 2.5f);
  ad.CampaignDisplayed();
  EXPECT_EQ(ad.CampaignIndex(), 0);
  // An ML display leaves no time stamp. It shows instead in the bid, which falls from 0.25 to 0,
  // and in the two cleared predictions.
  EXPECT_EQ(ad.GetCampaignIndexTimestamp(0), 0);
  EXPECT_FLOAT_EQ(ad.Campaign()->maxBid, 0);
  EXPECT_FALSE(ad.MlPredictValues().modelBid.has_value());
  EXPECT_FALSE(ad.MlPredictValues().pLTV.has_value());
}

TEST_F(XPromoAdTest, TheDebugTableAndTheImpressionRecordDescribeTheCurrentEntry) {
  auto ad = std::make_shared<XPromoAd>(Creative(), std::vector{Entry(4), Entry(7)});
  const ZQCore::Json::Table table = ad->GenerateHashTable();
  std::vector<std::string> keys;
  for (const auto& [key, value] : table) keys.push_back(key);
  // Comparing as a vector pins the order of the keys as well as their names.
  EXPECT_EQ(keys, (std::vector<std::string>{"campaign id", "campaigns", "index", "index timestamps",
                                            "current campaign", "creative"}));
  // The campaign rows are keyed by impression index, here 4 and 7, while the time stamps are keyed
  // by position, here 0 and 1.
  EXPECT_TRUE(table.Find("campaigns")->AsTable()->Contains("index 7"));
  EXPECT_TRUE(table.Find("index timestamps")->AsTable()->Contains("timestamp 1"));

  const ZQXPromo::XPromoAdInfo info(ad, "menu", "unit", true, 0.1f, 0.25f, 1.0f, std::nullopt, 3, "");
  EXPECT_EQ(info.appCreativeID, "cr1");
  EXPECT_EQ(info.campaignID, "camp");
  EXPECT_EQ(info.creativeTargetGameID, "game9");
  // A record without an ad is allowed; its campaign ID is then empty.
  const ZQXPromo::XPromoAdInfo bare(nullptr, "menu", "unit", false, 0, 0, std::nullopt, std::nullopt, 0, "");
  EXPECT_EQ(bare.campaignID, "");

  ZQCore::Umbrella::Core().SetInt(ZQXPromo::BucketXPromo::CAMPAIGN_INDEX, 0, "none");
  auto low = std::make_shared<XPromoAd>(Creative(), std::vector{Entry(0)});
  low->Campaign()->maxBid = 0.1f;
  // The comparer is true when the first ad bids less: 0.1 against 0.25. The reversed call must be
  // false for it to serve as an ordering.
  EXPECT_TRUE(XPromoAd::BidComparer{}(low, ad));
  EXPECT_FALSE(XPromoAd::BidComparer{}(ad, low));
}

TEST(XPromoLanesGroupTest, AddReplacesRemovingTheLastLaneDropsTheTypeAndAllItemsComeInLaneOrder) {
  XPromoLanesGroup<int> lanes;
  // Boost campaigns share the testing lane, so the 2 added next replaces this 1. Disabled
  // campaigns go to the UNKNOWN lane, which is why the 3 is read back from there.
  lanes.Add(AdType::REWARD, CampaignType::BOOST, 1);
  lanes.Add(AdType::REWARD, XPromoLaneType::TESTING, 2);
  lanes.Add(AdType::REWARD, CampaignType::DISABLED, 3);
  EXPECT_EQ(lanes.Get(AdType::REWARD, CampaignType::TESTING), 2);
  EXPECT_EQ(lanes.Get(AdType::REWARD, XPromoLaneType::UNKNOWN), 3);
  EXPECT_FALSE(lanes.ContainsCampaignType(AdType::REWARD, CampaignType::ML));

  const auto all = lanes.GetAllItemsOfAdType(AdType::REWARD);
  // The items are copied to a vector to compare their order. The empty ML lane is listed with no
  // value, not left out.
  std::vector<std::pair<XPromoLaneType, std::optional<int>>> items(all.begin(), all.end());
  EXPECT_EQ(items, (std::vector<std::pair<XPromoLaneType, std::optional<int>>>{
                       {XPromoLaneType::TESTING, 2}, {XPromoLaneType::ML, std::nullopt}, {XPromoLaneType::UNKNOWN, 3}}));

  lanes.Add(AdType::INTERSTITIAL, CampaignType::ML, 4);
  // Interstitial comes before reward although it was added later, so the order follows the ad type
  // and then the lane, not the order of adding.
  EXPECT_EQ(lanes.GetAllLanes(), (std::vector<int>{4, 2, 3}));

  // The UNKNOWN lane still holds 3, so the ad type stays; it goes when that lane is removed too.
  lanes.Remove(AdType::REWARD, CampaignType::TESTING);
  EXPECT_TRUE(lanes.ContainsAdType(AdType::REWARD));
  lanes.Remove(AdType::REWARD, XPromoLaneType::UNKNOWN);
  EXPECT_FALSE(lanes.ContainsAdType(AdType::REWARD));
  lanes.Remove(AdType::BANNER, XPromoLaneType::ML);  // absent: nothing happens
  // Without a lane the whole ad type is removed, which leaves the container empty.
  lanes.Remove(AdType::INTERSTITIAL);
  EXPECT_TRUE(lanes.GetAllLanes().empty());
}

}  // namespace
