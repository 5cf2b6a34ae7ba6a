#pragma once
// One cross-promotion creative with the entries of one campaign id, sorted by impression index.
// Testing ads rotate through their entries and remember the rotation and each entry's last display
// on this device; ML ads stay on their first entry. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/json/Value.h"
#include "server/XPromoRecords.h"

namespace ZQXPromo {

class XPromoAd {
 public:
  using Campaign_t = std::shared_ptr<ZQServer::Requests::XPromoCampaign>;
  using Creative_t = std::shared_ptr<ZQServer::Requests::XPromoCreative>;
  using CampaignType = ZQServer::Requests::XPromoCampaignExtensions::CampaignType;
  using AdType = ZQServer::Requests::XPromoCreativeExtensions::AdType;

  struct MLPredictValues {
    std::optional<float> modelBid;
    std::optional<float> pLTV;
  };

  // Orders ads by their current entry's max bid, ads without a current entry first.
  struct BidComparer {
    bool operator()(const std::shared_ptr<XPromoAd>& a, const std::shared_ptr<XPromoAd>& b) const;
  };

  // Seconds a displayed testing entry stays ineligible; set at every settings update.
  static int CampaignIndexResetTime() { return s_campaignIndexResetTime; }
  static void SetCampaignIndexResetTime(int seconds);

  // `campaigns` is not empty; entries with equal impression indexes keep their order.
  XPromoAd(Creative_t creative, std::vector<Campaign_t> campaigns);

  // The current entry; none when the index is not below the entry count.
  Campaign_t Campaign() const;
  bool IsTestingAd() const { return m_campaignType == CampaignType::TESTING || m_campaignType == CampaignType::BOOST; }
  // The current entry's probability once its last display is at least the reset time ago; else 0.
  float GetProbability() const;
  // After an impression of this ad ended.
  void CampaignDisplayed();
  void SetMlPredictValues(std::optional<float> modelBid, std::optional<float> pLTV);
  void ResetMLPredictValues();
  void ReadCampaignIndex();
  void SaveCampaignIndex() const;
  int64_t GetCampaignIndexTimestamp(int index) const;
  void SetCampaignIndexTimestamp(int index, int64_t timestamp);
  // For debug dumps.
  ZQCore::Json::Table GenerateHashTable() const;

  const std::string& CampaignID() const { return m_campaignID; }
  const std::vector<Campaign_t>& Campaigns() const { return m_campaigns; }
  int CampaignIndex() const { return m_campaignIndex; }
  const Creative_t& Creative() const { return m_creative; }
  CampaignType GetCampaignType() const { return m_campaignType; }
  AdType GetAdType() const { return m_adType; }
  const MLPredictValues& MlPredictValues() const { return m_mlPredictValues; }

 private:
  static inline int s_campaignIndexResetTime = 0;

  std::string m_campaignID;
  std::vector<Campaign_t> m_campaigns;
  int m_campaignIndex = 0;
  std::vector<int64_t> m_campaignIndexTimestamps;
  Creative_t m_creative;
  CampaignType m_campaignType = CampaignType::DISABLED;
  AdType m_adType = AdType::BANNER;
  MLPredictValues m_mlPredictValues;
};

}  // namespace ZQXPromo
