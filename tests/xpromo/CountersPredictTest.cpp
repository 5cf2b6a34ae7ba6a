// The prediction request: its payload (keys, order, wire kinds, values), how it is queued, and what
// its reply does to the ML ads.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CountersFixture.h"
#include "engine/HttpFake.h"
#include "server/ResponseObjectHandler.h"
#include "server/ServerObjectFactory.h"
#include "server/TestRecords.h"
#include "xpromo/LowLatencyClientWriteStructure.h"
#include "xpromo/XPromoLowLatencyRequests.h"
#include "xpromo/XPromoManager.h"
#include "xpromo/XPromoRequests.h"

namespace {

using CountersTest::Ad;
using CountersTest::Info;
using Engine::Http::FakeReply;
using ZQCore::Json::Kind;
using ZQCore::Json::Table;
using ZQCore::Json::Value;
using ZQXPromo::LowLatencyClientReadStructure;
using ZQXPromo::LowLatencyClientWriteStructure;
using ZQXPromo::XPromoLaneType;
using ZQXPromo::XPromoManager;
using ZQXPromo::XPromoPredictWriteRequest;
using AdType = ZQServer::Requests::XPromoCreativeExtensions::AdType;

// Checks a prediction from its payload to the effect of its answer. The first test builds the
// request straight on a store and a mirror, with no manager, so that each value can be derived
// from known counts. The others let the manager trigger predictions through reads, campaigns and
// load events, then answer them by calling the callbacks that the recorder kept. Only one
// prediction runs at a time, so each must end before the next can be queued, and the in-progress
// mark is checked after each outcome.
constexpr const char* BASE = "https://counters.example:743/";

// The payload's keys, in order, as the service reads them.
std::vector<std::string> PredictKeys() {
  // The parts add up to the 80 keys the test expects: 9 here, 16 impression counts, 2 per
  // creative, 16 click counts, 2 per creative, 28 rates and 7 at the end.
  std::vector<std::string> keys{"player_idfv", "game_device_model", "day", "minute", "app_user_ltv",
                                "ad_unit", "app_ad_location", "app_ad_no_fill", "cost"};
  const std::vector<std::string> four{"pellar_interstitial", "pellar_reward", "mopub_interstitial", "mopub_reward"};
  // Adds one key per source for a single suffix, for example "previous_mopub_reward_clicks_game".
  auto counts = [&](const std::string& kind, const std::string& suffix) {
    for (const auto& source : four) keys.push_back("previous_" + source + "_" + kind + suffix);
  };
  // The suffix is the outer loop, so the four sources of one suffix stand together; swapping the
  // loops would give the same keys in another order and fail the comparison.
  for (const char* suffix : {"", "_game", "_game_day", "_session"}) counts("impressions", suffix);
  keys.insert(keys.end(), {"previous_pellar_interstitial_impressions_creative", "previous_pellar_reward_impressions_creative"});
  for (const char* suffix : {"", "_game", "_game_day", "_session"}) counts("clicks", suffix);
  keys.insert(keys.end(), {"previous_pellar_interstitial_clicks_creative", "previous_pellar_reward_clicks_creative"});
  // For the rates the suffix follows the whole rate name, as in "previous_pellar_ctr_session",
  // with seven rates to each suffix.
  for (const char* suffix : {"", "_game", "_game_day", "_session"}) {
    for (const char* rate : {"pellar_interstitial_ctr", "pellar_reward_ctr", "pellar_ctr", "mopub_interstitial_ctr",
                             "mopub_reward_ctr", "mopub_ctr", "ctr"}) {
      keys.push_back(std::string("previous_") + rate + suffix);
    }
  }
  // Per-creative rates and the ipm rates exist only for the pellar source, so these keys are
  // listed out instead of being built from all four sources.
  keys.insert(keys.end(), {"previous_pellar_interstitial_ctr_creative", "previous_pellar_reward_ctr_creative",
                           "previous_pellar_ctr_creative", "previous_pellar_interstitial_ipm_session",
                           "previous_pellar_reward_ipm_session", "previous_pellar_ipm_session", "quorvo_sdk_version"});
  return keys;
}

class CountersPredict : public CountersTest::Fixture {
 protected:
  // Only the counters service is scripted here. Predictions go through the recorder, so they stay
  // unanswered until a test calls finished or error.
  void SetUp() override {
    Fixture::SetUp();
    ASSERT_TRUE(ZQXPromo::XPromoLowLatencyRequests::SetServiceAddresses(BASE, BASE));
    world.http().Script(std::string(BASE) + "*", FakeReply::Status(200, "{}"));
    world.http().Script(std::string(BASE) + "read", FakeReply::Status(200, R"({"player": {"ltv": "1.5"}})"));
  }

  // Returns copies in queue order. A test must call it again after each trigger, since an earlier
  // result does not grow.
  std::vector<ServerTest::RecordingServer::Queued> Predictions() {
    std::vector<ServerTest::RecordingServer::Queued> found;
    for (auto& queued : recorder.queued) {
      if (queued.request.endpoint == "xpromo/predict") found.push_back(queued);
    }
    return found;
  }

  // Two ML interstitials, of campaigns "mlA" and "mlB".
  void FillMlAds(XPromoManager& manager) {
    auto setup = std::make_shared<ZQServer::Requests::XPromoStruct>();
    std::vector<std::shared_ptr<ZQServer::Requests::XPromoCampaign>> entries;
    std::vector<std::shared_ptr<ZQServer::Requests::XPromoCreative>> creatives;
    for (const char* id : {"A", "B"}) {
      // For "A" this gives creative "crA" in campaign "mlA"; the ids differ so that a hit can be
      // matched to one ad, and both bids start at 0.25.
      auto ad = Ad(std::string("cr") + id, false, std::string("ml") + id);
      entries.push_back(ad->Campaigns()[0]);
      creatives.push_back(ad->Creative());
    }
    // The manager gets campaigns and creatives as separate lists, so each campaign must find its
    // creative by the id that Ad() gave to both.
    setup->orderedCampaigns = entries;
    manager.InitializeXPromoAds(setup, creatives);
  }
};

TEST_F(CountersPredict, ThePayloadCarriesItsKeysInOrderWithTheirWireKinds) {
  LowLatencyClientReadStructure mirror;
  LowLatencyClientWriteStructure store(nullptr, &mirror, "s1");
  XPromoPredictWriteRequest request(nullptr, &store);
  // The mirror has no Player yet, and without one there is no payload at all.
  EXPECT_EQ(request.GetDataForPredictRequest("reward", std::nullopt, false, 0, std::nullopt), std::nullopt);

  // Creates the Player the payload needs and leaves one mediation interstitial on it, which
  // appears below as previous_mopub_interstitial_impressions = 1.
  mirror.SetMediatorImpressions(false);
  // The numbers are chosen for the ipm rates, session impressions divided by 1000: 1500 gives 1.5,
  // 500 gives 0.5, and together they give 2.0.
  for (int i = 0; i < 1500; ++i) store.AddImpressionXPromo(*Info(Ad("c1"), "interstitial"));
  for (int i = 0; i < 500; ++i) store.AddImpressionXPromo(*Info(Ad("c2", true), "reward"));
  // One click over all 2000 impressions makes the session rate 0.0005, and over c2's own 500 it
  // makes 0.002.
  store.AddClick("reward", "c2");
  const auto payload = request.GetDataForPredictRequest("reward", std::nullopt, false, 0, std::nullopt);
  ASSERT_TRUE(payload);

  // The table keeps insertion order, so walking it shows the order in which the request wrote its
  // keys.
  std::vector<std::string> keys;
  for (const auto& [key, value] : *payload) keys.push_back(key);
  EXPECT_EQ(keys, PredictKeys());
  EXPECT_EQ(keys.size(), 80u);

  // The literals follow the wire kind of each key, which differs even between related rows: the
  // game impressions are the integer 500, the day and creative ones the float 500. The time 10:00
  // on a Wednesday gives day 3 and minute 10 * 60 = 600. With no creative named, the creative rate
  // is 0, although the creative count still holds the one counted last.
  const std::vector<std::pair<std::string, Value>> values = {
      {"previous_pellar_interstitial_ipm_session", Value(1.5f)},
      {"previous_pellar_reward_ipm_session", Value(0.5f)},
      {"previous_pellar_ipm_session", Value(2.0f)},
      {"previous_pellar_reward_clicks_game", Value(1.0f)},
      {"previous_pellar_interstitial_clicks_game", Value(0)},
      {"previous_pellar_reward_impressions_game", Value(500)},
      {"previous_pellar_reward_impressions_game_day", Value(500.0f)},
      {"previous_pellar_reward_impressions_creative", Value(500.0f)},
      {"previous_mopub_interstitial_impressions", Value(1)},
      {"previous_pellar_ctr_session", Value(0.0005f)},
      {"app_ad_no_fill", Value(1)},
      {"cost", Value(0.0f)},
      {"app_ad_location", Value("")},
      {"ad_unit", Value("reward")},
      {"day", Value(3)},
      {"minute", Value(600)},
      {"previous_pellar_ctr_creative", Value(0.0f)},
      {"quorvo_sdk_version", Value("6.0.6")},
  };
  for (const auto& [key, expected] : values) EXPECT_EQ(*payload->Find(key), expected) << key;

  // With a creative and a no-fill the creative's rates and the flag follow.
  const auto forCreative = request.GetDataForPredictRequest("reward", "menu", true, 0.25, "c2");
  // Naming c2 brings in its own rate: 1 click / 500 impressions = 0.002.
  EXPECT_EQ(*forCreative->Find("previous_pellar_reward_ctr_creative"), Value(0.002f));
  EXPECT_EQ(*forCreative->Find("app_ad_no_fill"), Value(0));
  EXPECT_EQ(*forCreative->Find("cost"), Value(0.25f));
  EXPECT_EQ(*forCreative->Find("app_ad_location"), Value("menu"));
}

TEST_F(CountersPredict, TheManagersPredictionIsQueuedForcedAndSetsTheMlBids) {
  XPromoManager manager(&recorder);
  FillMlAds(manager);
  world.Frames(3);
  // The read must have arrived by now, so that the campaigns on the next line are the last
  // condition and ask for an interstitial prediction.
  ASSERT_TRUE(manager.CountersManager().ReceivedReadRequest());
  manager.GetXPromoFromServerSuccess(nullptr);
  FillMlAds(manager);

  auto queued = Predictions();
  // The ads were filled in twice, yet only one prediction was queued.
  ASSERT_EQ(queued.size(), 1u);
  const auto& request = queued[0].request;
  EXPECT_EQ(request.method, "POST");
  // Caching is switched off in two places, on the request itself and on its queue entry, so both
  // are checked.
  EXPECT_TRUE(request.forceDoRequest);
  EXPECT_FALSE(request.cacheToDisk);
  EXPECT_FALSE(queued[0].cache);
  const Table& args = request.requestData.args;
  EXPECT_EQ(*args.Find("ad_unit"), Value("interstitial"));
  EXPECT_EQ(*args.Find("app_ad_no_fill"), Value(1));
  EXPECT_EQ(*args.Find("cost"), Value(0.0f));
  EXPECT_EQ(*args.Find("previous_pellar_interstitial_ctr_creative"), Value(0.0f));
  EXPECT_EQ(*args.Find("quorvo_sdk_version"), Value("6.0.6"));
  EXPECT_TRUE(manager.CountersManager().PredictRequestInProgress());

  // A reply without hits changes no bid and ends the request.
  queued[0].finished(std::make_shared<ZQServer::Server::ResponseObjectHandler>());
  EXPECT_FALSE(manager.CountersManager().PredictRequestInProgress());
  // Taken once; its entries are the manager's own ad objects, so the bids set by the later reply
  // show through it.
  const auto ml = *manager.AllAds().Get(AdType::INTERSTITIAL, XPromoLaneType::ML);
  EXPECT_EQ(ml[0]->Campaign()->maxBid, 0.25f);
  EXPECT_FALSE(manager.PreselectedAds().Get(AdType::INTERSTITIAL, XPromoLaneType::ML));

  // With hits the bids change and the highest becomes the ML preselection; an unknown campaign is skipped.
  ZQAds::Ads::AdsProviderBase::OnInterstitialAdLoadEvent.Send();
  queued = Predictions();
  // The load could queue a second prediction only because the first had ended.
  ASSERT_EQ(queued.size(), 2u);
  // The type must be registered before the reply is built, since the hits are made into objects by
  // their "object_type".
  ZQServer::Server::ServerObjectFactory::RegisterType<ZQServer::Requests::XPromoPredict>("xpromo_predict_creative");
  queued[1].finished(std::make_shared<ZQServer::Server::ResponseObjectHandler>(ServerTest::Data(R"({"hits": {
      "p1": {"object_type": "xpromo_predict_creative", "object_id": "p1", "app_creative_campaign_id": "mlA",
             "bid": 2, "model_bid": 1, "ltv": 3, "ad_type": "int"},
      "p2": {"object_type": "xpromo_predict_creative", "object_id": "p2", "app_creative_campaign_id": "none",
             "bid": 9, "ad_type": "int"},
      "p3": {"object_type": "xpromo_predict_creative", "object_id": "p3", "app_creative_campaign_id": "mlB",
             "bid": 3, "model_bid": 1.5, "ltv": 3, "ad_type": "int"}},
      "order": ["p1", "p2", "p3"]})"), ZQServer::Server::ResponseObjectHandler::CacheRef{}));
  // Of the bids 2, 9 and 3, the 9 belongs to campaign "none", which no ad has. That leaves mlA at
  // 2 and mlB at 3, so mlB is preselected.
  EXPECT_EQ(ml[0]->Campaign()->maxBid, 2.0f);
  EXPECT_EQ(ml[1]->Campaign()->maxBid, 3.0f);
  EXPECT_EQ(ml[1]->MlPredictValues().modelBid, 1.5f);
  EXPECT_EQ(*manager.PreselectedAds().Get(AdType::INTERSTITIAL, XPromoLaneType::ML), ml[1]);

  // An error ends the request too.
  ZQAds::Ads::AdsProviderBase::OnRewardedAdLoadEvent.Send();
  queued = Predictions();
  ASSERT_EQ(queued.size(), 3u);
  queued[2].error(Table{{"code", 500}});
  EXPECT_FALSE(manager.CountersManager().PredictRequestInProgress());
}

TEST_F(CountersPredict, WithoutAPlayerOrWithFrozenRequestsThePredictionEndsAtOnce) {
  // This answer has no "player" entry, so the read completes but leaves the mirror without a
  // Player.
  world.http().Script(std::string(BASE) + "read", FakeReply::Status(200, "{}"));
  XPromoManager manager(&recorder);
  world.Frames(3);
  manager.GetXPromoFromServerSuccess(nullptr);
  // The trigger was there, but without a Player there is no payload; nothing is queued, and the
  // mark must not stay set or it would block later predictions.
  EXPECT_TRUE(Predictions().empty());
  EXPECT_FALSE(manager.CountersManager().PredictRequestInProgress());

  // A Player from a count; the queue is frozen and drops the request.
  ZQAds::Ads::AdsProviderBase::OnInterstitialAdStartedEvent.Send(ZQAds::Ads::CoreAdImpressionData("id", std::nullopt, "l", 0));
  recorder.auth.freezeRequests = true;
  ZQAds::Ads::AdsProviderBase::OnInterstitialAdLoadEvent.Send();
  // The recorder lists the request even though it is frozen, so the drop shows only in the mark
  // being cleared.
  EXPECT_EQ(Predictions().size(), 1u);
  EXPECT_FALSE(manager.CountersManager().PredictRequestInProgress());

  // Not frozen, one that waits for its answer keeps the mark.
  recorder.auth.freezeRequests = false;
  ZQAds::Ads::AdsProviderBase::OnInterstitialAdLoadEvent.Send();
  EXPECT_EQ(Predictions().size(), 2u);
  // Nothing has called finished or error on this request, so it still counts as in flight.
  EXPECT_TRUE(manager.CountersManager().PredictRequestInProgress());
}

}  // namespace
