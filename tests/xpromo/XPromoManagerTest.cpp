// The cross-promotion manager's intake: the campaign request and when it is made, the filing of a
// reply's campaigns into lanes, the replies that leave the lanes alone, the device memory test and the
// player's lifetime value.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdEvents.h"
#include "core/UmbrellaFakes.h"
#include "core/utils/JSON.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "server/EndpointRecorder.h"
#include "server/ResponseObjectHandler.h"
#include "server/ServerEvents.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"
#include "xpromo/XPromoManager.h"

namespace {

using ZQServer::Requests::XPromoCampaign;
using ZQServer::Requests::XPromoCreative;
using ZQServer::Requests::XPromoStruct;
using ZQXPromo::XPromoLaneType;
using ZQXPromo::XPromoManager;
using AdType = ZQServer::Requests::XPromoCreativeExtensions::AdType;
using Handler = std::shared_ptr<ZQServer::Server::ResponseObjectHandler>;

template <class T>
std::shared_ptr<T> Read(const std::string& json) {
  auto record = std::make_shared<T>();
  record->ParseResponse(*JSON::JsonDecode(json).AsTable(), true);
  return record;
}

// Writes one campaign entry. The id doubles as the tenjin campaign name, which is what Lane
// prints, so expected lines can be read straight from the ids. The index decides the place in the
// rotation.
std::string Entry(const std::string& id, const std::string& campaign, int index, const std::string& creative,
                  const std::string& type = "testing") {
  return R"({"object_id": ")" + id + R"(", "object_type": "xpromo_campaign", "xpromo_campaign_id": ")" + campaign +
         R"(", "xpromo_creative_id": ")" + creative + R"(", "campaign_type": ")" + type +
         R"(", "tenjin_campaign_name": ")" + id + R"(", "xpromo_campaign_impression_index": )" +
         std::to_string(index) + "}";
}

// Builds the reply's struct from finished entries. Without a weighted list the key is left out
// entirely, which is a different input from an empty list.
std::shared_ptr<XPromoStruct> Struct(const std::vector<std::string>& ordered,
                                     const std::optional<std::vector<std::string>>& weighted = std::nullopt,
                                     float ltv = 0) {
  auto join = [](const std::vector<std::string>& entries) {
    std::string text;
    // The comma is added only once text is non-empty, so no entries give "[]".
    for (const auto& entry : entries) text += (text.empty() ? "" : ",") + entry;
    return "[" + text + "]";
  };
  std::string json = R"({"object_id": "xs", "object_type": "xpromo_struct", "current_ltv": )" + std::to_string(ltv) +
                     R"(, "ordered_campaigns": )" + join(ordered);
  if (weighted) json += R"(, "weighted_campaigns": )" + join(*weighted);
  return Read<XPromoStruct>(json + "}");
}

// A creative with no stages: enough for filing campaigns into lanes, which needs its id, name and
// ad type.
std::shared_ptr<XPromoCreative> Creative(const std::string& id, const std::string& name, const std::string& adType = "int") {
  return Read<XPromoCreative>(R"({"object_id": ")" + id + R"(", "object_type": "xpromo_creative", "name": ")" + name +
                              R"(", "ad_type": ")" + adType + R"("})");
}

// What a lane holds: per ad, its creative's name and its entries in rotation order.
std::vector<std::string> Lane(const XPromoManager& manager, AdType adType, XPromoLaneType lane = XPromoLaneType::TESTING) {
  std::vector<std::string> lines;
  // An absent lane reads like an empty one here. Tests that care about the difference call Get
  // themselves.
  for (const auto& ad : manager.AllAds().Get(adType, lane).value_or(XPromoManager::AdList{})) {
    std::string line = ad->Creative()->name + ":";
    for (const auto& entry : ad->Campaigns()) line += " " + entry->tenjinCampaignName;
    lines.push_back(line);
  }
  return lines;
}

// Drives a manager whose back-end calls land in a recorder, so a test can inspect a request and
// then invoke its callbacks by hand.
class XPromoManagerTest : public ServerTest::RecorderFixture {
 protected:
  void SetUp() override {
    RecorderFixture::SetUp();
    ZQCore::Umbrella::InitialiseGameSettingsUmbrella(&remote);
  }

  // Replaces the whole settings document but raises no event. The manager reacts when the test
  // sends the update event or calls CheckDeviceRequirements.
  void Settings(bool enabled, int memory = 0, int resetTime = 0) {
    remote.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    remote.document->xPromoSettings = std::make_shared<ZQGameSettings::GameSettings::XPromoSettings>();
    remote.document->xPromoSettings->enableXPromo = enabled;
    remote.document->xPromoSettings->systemMemorySize = memory;
    remote.document->xPromoSettings->testingAdsResetTime = resetTime;
  }

  // Puts one ad in the interstitial testing lane and checks that it arrived. Without that check, a
  // later test for an emptied lane could pass on a lane that was never filled.
  void Filled() {
    manager.InitializeXPromoAds(Struct({Entry("a", "X", 0, "c1")}), {Creative("c1", "one")});
    ASSERT_EQ(Lane(manager, AdType::INTERSTITIAL).size(), 1u);
  }

  // Declared before the manager, so it outlives it.
  CoreTest::FakeGameSettings remote;
  XPromoManager manager{&recorder};
};

TEST_F(XPromoManagerTest, CampaignsAreGroupedByIdUnderTheFirstEntrysCreativeAndRotateByIndex) {
  // Campaign X gets A1 with index 2 from the ordered list and A2 with index 1 from the weighted
  // list. A1 comes first, so its creative c1 names the ad, and sorting by index then gives "first:
  // A2 A1". The second creative with id c1 is ignored, or the name would be "duplicate". The
  // reward creative has no campaign and makes no ad.
  manager.InitializeXPromoAds(
      Struct({Entry("A1", "X", 2, "c1"), Entry("B1", "Y", 0, "c3")}, std::vector{Entry("A2", "X", 1, "c2")}),
      {Creative("c1", "first"), Creative("c2", "second"), Creative("c3", "third"), Creative("c1", "duplicate"),
       Creative("rv", "reward", "rv")});
  EXPECT_EQ(Lane(manager, AdType::INTERSTITIAL), (std::vector<std::string>{"first: A2 A1", "third: B1"}));
  // A2 came from the weighted list but its type is "testing", so it didn't go to the ML lane: the
  // campaign type picks the lane, not the list.
  EXPECT_TRUE(Lane(manager, AdType::INTERSTITIAL, XPromoLaneType::ML).empty());
  for (AdType type : {AdType::REWARD, AdType::BANNER, AdType::BIG_BANNER}) {
    // An empty list and a missing one differ here: has_value is true even for ad types that
    // received no campaign.
    EXPECT_TRUE(manager.AllAds().Get(type, XPromoLaneType::ML).has_value()) << "every type gets empty lists";
  }
}

TEST_F(XPromoManagerTest, GroupsWithoutTheirCreativeOrWhoseFirstSortedEntryIsDisabledAreDropped) {
  // M is dropped because its first entry names a missing creative, although m2 has a valid one. D
  // arrives as d2, d1 but sorts to d1, d2, and the leading d1 is "paused", so the group goes. L
  // sits in the ordered list yet lands in the ML lane through its type. Only K remains for
  // interstitials.
  manager.InitializeXPromoAds(Struct({Entry("m1", "M", 0, "missing"), Entry("m2", "M", 1, "c1"),
                                      Entry("d2", "D", 2, "c1"), Entry("d1", "D", 1, "c1", "paused"),
                                      Entry("ml", "L", 0, "rv", "ml"), Entry("ok", "K", 0, "c1")}),
                              {Creative("c1", "kept"), Creative("rv", "reward", "rv")});
  EXPECT_EQ(Lane(manager, AdType::INTERSTITIAL), (std::vector<std::string>{"kept: ok"}));
  EXPECT_EQ(Lane(manager, AdType::REWARD, XPromoLaneType::ML), (std::vector<std::string>{"reward: ml"}));
}

TEST_F(XPromoManagerTest, AReplyWithoutTheStructEmptiesTheLanesAndFailedOrCachedRepliesLeaveThem) {
  Settings(true);
  ZQGameSettings::GameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
  auto request = TakeOne();
  EXPECT_EQ(request.request.endpoint, "xpromo/query");
  EXPECT_EQ(request.request.method, "GET");
  const ZQCore::Json::Value* version = request.request.requestData.args.Find("quorvo_sdk_version");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(*version, ZQCore::Json::Value("6.0.6"));
  // Zero is the cache timeout the manager must pass with this request.
  EXPECT_EQ(request.cacheTimeout, 0);

  // Filled after the request went out, so there is something for the callbacks to keep or to
  // clear.
  Filled();
  request.error({});
  EXPECT_EQ(Lane(manager, AdType::INTERSTITIAL).size(), 1u);
  // The cache callback gets the same kind of empty handler as the finished one below. The lanes
  // survive here and are emptied there, so it's the callback that makes the difference, not the
  // content.
  request.cache(std::make_shared<ZQServer::Server::ResponseObjectHandler>());
  EXPECT_EQ(Lane(manager, AdType::INTERSTITIAL).size(), 1u);
  request.finished(std::make_shared<ZQServer::Server::ResponseObjectHandler>());
  EXPECT_TRUE(Lane(manager, AdType::INTERSTITIAL).empty());
}

TEST_F(XPromoManagerTest, NoRequestWhileDisabledAndBeforeThePlayerOneFollowsEachNewPlayer) {
  // The document is still null at this point, so this also covers an update that arrives before
  // any settings exist.
  ZQGameSettings::GameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();  // no settings
  Settings(false);
  ZQGameSettings::GameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
  EXPECT_TRUE(recorder.queued.empty());

  // With no player id the two updates below must be held back rather than sent or lost.
  recorder.auth.authPlayerId.clear();
  Settings(true, 0, 3600);
  ZQGameSettings::GameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
  ZQGameSettings::GameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
  EXPECT_TRUE(recorder.queued.empty());
  // The reset time takes effect with the update itself, without waiting for a player.
  EXPECT_EQ(ZQXPromo::XPromoAd::CampaignIndexResetTime(), 3600);

  // Releases both held requests. The recorder doesn't join duplicates, so two are seen, and the
  // comparison of their arguments shows that they are identical.
  ZQServer::Events::ServerEvents::SendNewPlayerEvent(nullptr);
  // One per update; the back-end queue joins identical requests into one.
  ASSERT_EQ(recorder.queued.size(), 2u);
  EXPECT_EQ(recorder.queued[0].request.endpoint, "xpromo/query");
  EXPECT_EQ(recorder.queued[1].request.requestData.args, recorder.queued[0].request.requestData.args);
}

TEST_F(XPromoManagerTest, TheDeviceNeedsTheSettingsMemory) {
  // Before any check has run, the device counts as supported.
  EXPECT_TRUE(manager.IsDeviceSupported());
  struct Case {
    int memory;
    bool supported;
  };
  // The limit is inclusive. Against a required 1024, a device with 1023 fails and one with exactly
  // 1024 passes.
  for (const Case& c : {Case{1023, false}, Case{1024, true}, Case{4096, true}}) {
    Engine::Application::SetSystemMemorySize(c.memory);
    // Cross-promotion is switched off here, which shows that the memory test doesn't depend on the
    // enable flag.
    Settings(false, 1024);
    manager.CheckDeviceRequirements();
    EXPECT_EQ(manager.IsDeviceSupported(), c.supported) << c.memory;
  }
  // Without a settings document there is no memory requirement to fail, so the device passes,
  // while the feature itself reads as disabled.
  remote.document.reset();
  manager.CheckDeviceRequirements();
  EXPECT_TRUE(manager.IsDeviceSupported());
  EXPECT_FALSE(manager.IsXPromoEnabled());
}

TEST_F(XPromoManagerTest, PaidImpressionsRaiseTheLifetimeValueOverTheBackEndsOne) {
  manager.InitializeXPromoAds(Struct({}, std::nullopt, 1.5f), {});
  EXPECT_FLOAT_EQ(manager.GetCurrentLtv(), 1.5f);
  // The middle impression has no revenue and must add nothing, so the sum is 0.002 + 0.003 =
  // 0.005.
  for (std::optional<double> revenue : {std::optional<double>(0.002), std::optional<double>(), std::optional(0.003)}) {
    ZQAds::Ads::CoreMediatorImpressionData paid;
    paid.Revenue = revenue;
    ZQAds::Ads::AdEvents::SendMediatorRevenuePaidEvent(paid);
  }
  // Compared with a tolerance because neither the revenues nor their float sum can be represented
  // exactly.
  EXPECT_NEAR(manager.GetCurrentLtv() - 1.5f, 0.005f, 1e-6f);
  // A new struct replaces the back end's share, 1.5 by 2.0, but keeps the revenue gathered on the
  // device: 2.0 + 0.005 = 2.005. Clearing that revenue on a reply would give 2.0.
  manager.InitializeXPromoAds(Struct({}, std::nullopt, 2.0f), {});
  EXPECT_NEAR(manager.GetCurrentLtv(), 2.005f, 1e-6f);
}

}  // namespace
