#pragma once
// A world for the cross-promotion counters: save data over the world's data folder,
// a recording back-end client with player "p1", a player handler that gives the country, and
// helpers that make cross-promotion ads and their impression records.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/UmbrellaFakes.h"
#include "core/savedata/SaveDataManager.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "server/EndpointRecorder.h"
#include "server/XPromoRecords.h"
#include "xpromo/XPromoAd.h"
#include "xpromo/XPromoAdInfo.h"
#include "xpromo/XPromoBucketLLE.h"

namespace CountersTest {

// 2025-01-01 00:00 UTC, a Wednesday.
inline constexpr int64_t WEDNESDAY = 1735689600000;
inline constexpr int64_t DAY = 86'400'000;

inline std::shared_ptr<ZQXPromo::XPromoAd> Ad(const std::string& creativeID, bool rewarded = false,
                                              const std::string& campaignID = "camp1") {
  auto creative = std::make_shared<ZQServer::Requests::XPromoCreative>();
  creative->objectID = creativeID;
  creative->adType = rewarded ? "rv" : "int";
  creative->targetGameID = "game9";
  auto entry = std::make_shared<ZQServer::Requests::XPromoCampaign>();
  entry->creativeID = creativeID;
  entry->campaignID = campaignID;
  entry->type = "ml";
  entry->maxBid = 0.25f;
  return std::make_shared<ZQXPromo::XPromoAd>(creative, std::vector{entry});
}

inline std::shared_ptr<ZQXPromo::XPromoAdInfo> Info(const std::shared_ptr<ZQXPromo::XPromoAd>& ad,
                                                    const std::string& unit = "") {
  return std::make_shared<ZQXPromo::XPromoAdInfo>(ad, "level_end", "unique-1", false, 0.5f, 0.25f, std::nullopt,
                                                  std::nullopt, 0, unit);
}

class Fixture : public ServerTest::RecorderFixture {
 protected:
  // The facade takes each entry once per world: the player handler goes in with the recorder.
  void SetUp() override {
    recorder.auth.authPlayerId = "p1";
    ZQCore::Umbrella::InitialiseServerUmbrella(&recorder, nullptr, &player);
    world.SetDeviceTime(WEDNESDAY + 10 * 3'600'000);
    saveData = std::make_unique<ZQCore::SaveData::SaveDataManager>();
    saveData->Initialise(nullptr);
    ZQCore::Umbrella::InitialiseCoreUmbrella(saveData.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, nullptr);
  }
  void TearDown() override { saveData.reset(); }

  // No counters saved, as on a first start.
  void ClearCounters() {
    ZQCore::Umbrella::Core().DeleteKey(ZQXPromo::XPromoBucketLLE::IMPRESSIONS_COUNTER);
    ZQCore::Umbrella::Core().DeleteKey(ZQXPromo::XPromoBucketLLE::PLAYER_CREATIVES_COUNTER);
    ZQCore::Umbrella::Core().DeleteKey(ZQXPromo::XPromoBucketLLE::LAST_STORED_DAY);
  }

  CoreTest::FakePlayerHandler player;
  std::unique_ptr<ZQCore::SaveData::SaveDataManager> saveData;
};

}  // namespace CountersTest
