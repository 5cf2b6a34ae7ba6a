/*
 * Tracks which campaign entry a creative shows next and whether that entry may be shown now. The
 * constructor sorts the entries, takes id and type from the first one and, for testing ads, loads
 * the stored position and display times. GetProbability reads the current entry's time;
 * CampaignDisplayed writes it, moves the position on and saves both through the core. Other ads
 * save nothing after a display: their bid drops to zero and their prediction is cleared.
 */
#include "xpromo/XPromoAd.h"

#include <algorithm>
#include <utility>

#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/TimeUtils.h"
#include "engine/Statics.h"
#include "xpromo/BucketXPromo.h"

namespace ZQXPromo {

using ZQServer::Requests::XPromoCampaignExtensions;
using ZQServer::Requests::XPromoCreativeExtensions;

namespace {

// Display times are saved per position: campaign "c7" at position 2 uses the sub key "c7_2".
std::string TimestampSubKey(const std::string& campaignID, int index) {
  return campaignID + "_" + std::to_string(index);
}

}  // namespace

void XPromoAd::SetCampaignIndexResetTime(int seconds) {
  // The value is static and outlives each ad, so a reset hook puts it back to 0, which means no
  // waiting time.
  Engine::Statics::RegisterReset(&s_campaignIndexResetTime, [] { s_campaignIndexResetTime = 0; });
  s_campaignIndexResetTime = seconds;
}

XPromoAd::XPromoAd(Creative_t creative, std::vector<Campaign_t> campaigns)
    : m_campaigns(std::move(campaigns)), m_creative(std::move(creative)) {
  if (m_creative) m_adType = XPromoCreativeExtensions::GetAdType(*m_creative);
  // Entries must not be null. From here on a position means a place in this sorted order, not an
  // impression index.
  std::stable_sort(m_campaigns.begin(), m_campaigns.end(), [](const Campaign_t& a, const Campaign_t& b) {
    return a->impressionIndex < b->impressionIndex;
  });
  // Must be sized before ReadCampaignIndex, which writes the times by position.
  m_campaignIndexTimestamps.assign(m_campaigns.size(), 0);
  if (m_campaigns.empty()) return;
  m_campaignID = m_campaigns.front()->campaignID;
  m_campaignType = XPromoCampaignExtensions::GetCampaignType(*m_campaigns.front());
  // Needs the id, which is the storage key, and the type, which decides IsTestingAd, to be set
  // first.
  if (IsTestingAd()) ReadCampaignIndex();
}

XPromoAd::Campaign_t XPromoAd::Campaign() const {
  if (m_campaignIndex < 0 || static_cast<size_t>(m_campaignIndex) >= m_campaigns.size()) return nullptr;
  return m_campaigns[static_cast<size_t>(m_campaignIndex)];
}

float XPromoAd::GetProbability() const {
  const Campaign_t campaign = Campaign();
  if (!campaign) return 0;
  // With a reset time of 3600 and a display at 1000, the result is 0 at 4599 and the entry's
  // probability from 4600 on.
  const int64_t since = ZQCore::Utils::TimeUtils::GetEpochTimeSeconds() -
                        m_campaignIndexTimestamps[static_cast<size_t>(m_campaignIndex)];
  return since >= s_campaignIndexResetTime ? campaign->probability : 0;
}

void XPromoAd::CampaignDisplayed() {
  const Campaign_t campaign = Campaign();
  if (!campaign) return;
  // The bid is cleared in the shared campaign record, so whoever else holds that record sees 0
  // too.
  if (!IsTestingAd()) {
    // It cannot win an auction again before a new prediction.
    campaign->maxBid = 0;
    ResetMLPredictValues();
    return;
  }
  // The shown entry is stamped before the position moves, or the next entry would be blocked
  // instead. With three entries, showing position 2 stamps 2 and wraps to 0. The divisor is at
  // least 1 because a current entry exists.
  SetCampaignIndexTimestamp(m_campaignIndex, ZQCore::Utils::TimeUtils::GetEpochTimeSeconds());
  m_campaignIndex = (m_campaignIndex + 1) % static_cast<int>(m_campaigns.size());
  SaveCampaignIndex();
}

void XPromoAd::SetMlPredictValues(std::optional<float> modelBid, std::optional<float> pLTV) {
  m_mlPredictValues.modelBid = modelBid;
  m_mlPredictValues.pLTV = pLTV;
}

void XPromoAd::ResetMLPredictValues() { m_mlPredictValues = {}; }

void XPromoAd::ReadCampaignIndex() {
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  m_campaignIndex = core.GetInt(BucketXPromo::CAMPAIGN_INDEX, 0, m_campaignID);
  // A campaign that lost entries since would otherwise never be eligible again on this device.
  if (m_campaignIndex < 0 || static_cast<size_t>(m_campaignIndex) >= m_campaigns.size()) m_campaignIndex = 0;
  for (size_t i = 0; i < m_campaigns.size(); ++i) {
    // A time of 0 counts as a display long ago, so such an entry is eligible.
    m_campaignIndexTimestamps[i] = core.GetLong(BucketXPromo::CAMPAIGN_INDEX_TIMESTAMP, 0,
                                                TimestampSubKey(m_campaignID, static_cast<int>(i)));
  }
}

void XPromoAd::SaveCampaignIndex() const {
  ZQCore::Umbrella::Core().SetInt(BucketXPromo::CAMPAIGN_INDEX, m_campaignIndex, m_campaignID);
}

int64_t XPromoAd::GetCampaignIndexTimestamp(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_campaignIndexTimestamps.size()) return 0;
  return m_campaignIndexTimestamps[static_cast<size_t>(index)];
}

void XPromoAd::SetCampaignIndexTimestamp(int index, int64_t timestamp) {
  if (index < 0 || static_cast<size_t>(index) >= m_campaigns.size()) return;
  m_campaignIndexTimestamps[static_cast<size_t>(index)] = timestamp;
  ZQCore::Umbrella::Core().SetLong(BucketXPromo::CAMPAIGN_INDEX_TIMESTAMP, timestamp,
                                   TimestampSubKey(m_campaignID, index));
}

ZQCore::Json::Table XPromoAd::GenerateHashTable() const {
  using ZQCore::Json::Table;
  using ZQCore::Json::Value;
  Table table;
  table.Set("campaign id", m_campaignID);
  Table campaigns;
  for (const Campaign_t& campaign : m_campaigns) {
    std::optional<Table> fields = XPromoCampaignExtensions::GetHashtable(*campaign);
    // Campaigns are keyed by impression index but timestamps by position: entries with indexes 3
    // and 7 have timestamps 0 and 1.
    campaigns.Set("index " + std::to_string(campaign->impressionIndex), fields ? Value(std::move(*fields)) : Value());
  }
  table.Set("campaigns", std::move(campaigns));
  table.Set("index", m_campaignIndex);
  Table timestamps;
  for (size_t i = 0; i < m_campaignIndexTimestamps.size(); ++i) {
    timestamps.Set("timestamp " + std::to_string(i), m_campaignIndexTimestamps[i]);
  }
  table.Set("index timestamps", std::move(timestamps));
  const Campaign_t current = Campaign();
  std::optional<Table> currentFields = current ? XPromoCampaignExtensions::GetHashtable(*current) : std::nullopt;
  table.Set("current campaign", currentFields ? Value(std::move(*currentFields)) : Value("none"));
  std::optional<Table> creative = m_creative ? XPromoCreativeExtensions::GetHashtable(*m_creative) : std::nullopt;
  table.Set("creative", creative ? Value(std::move(*creative)) : Value());
  return table;
}

bool XPromoAd::BidComparer::operator()(const std::shared_ptr<XPromoAd>& a, const std::shared_ptr<XPromoAd>& b) const {
  const Campaign_t left = a ? a->Campaign() : nullptr;
  const Campaign_t right = b ? b->Campaign() : nullptr;
  // Two ads without an entry compare as equal, which keeps the ordering strict. CampaignDisplayed
  // changes bids and positions, so an order made earlier may no longer hold after a display.
  if (!left || !right) return !left && right;
  return left->maxBid < right->maxBid;
}

}  // namespace ZQXPromo
