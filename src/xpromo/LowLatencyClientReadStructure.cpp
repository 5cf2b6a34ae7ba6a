/*
 * Keeps running counts in memory and merges service replies into them. Raising a counter also
 * works out the slot's rate again from its own totals, in templates that Interstitial and Reward
 * slots share. The setters for the two networks work on the Player, which the first of them
 * creates. The creative counts live in a separate map and need no Player until they are handed out
 * as a table.
 */
#include "xpromo/LowLatencyClientReadStructure.h"

#include "core/savedata/JsonUtility.h"
#include "core/utils/JsonSerializer.h"
#include "xpromo/XPromoAd.h"
#include "xpromo/XPromoStoreAndReturnData.h"

namespace ZQXPromo {

using ZQCore::Json::Table;
using ZQCore::Json::Value;
using ZQCore::SaveData::JsonUtility;

namespace {

template <class Slot>
void CountImpression(Slot& slot, bool keepRateWithoutImpressions) {
  ++slot.impressions;
  if (!keepRateWithoutImpressions || slot.impressions > 0) slot.ctr = Ratio(slot.clicks, slot.impressions);
}

template <class Slot>
void CountClick(Slot& slot, bool keepRateWithoutImpressions) {
  ++slot.clicks;
  // A click may arrive with no impression counted, as on a fresh Player. The cross-promotion
  // setters then keep the old rate; the mediator setters still call Ratio, with a divisor of 0.
  if (!keepRateWithoutImpressions || slot.impressions > 0) slot.ctr = Ratio(slot.clicks, slot.impressions);
}

// A record as the SDK's reader reads its record text: whole numbers as integers, the rest as floats.
Value AsReaderGivesIt(const Table& recordTable) {
  // The record is encoded and decoded again because the round trip settles each number's type. A
  // record that gives no text is read as {}, and a failed decode gives an empty table.
  bool success = false;
  Value value = ZQCore::Utils::JsonSerializer::JsonDecode(JsonUtility::ToJson(recordTable).value_or("{}"), success);
  return success ? value : Value(Table{});
}

}  // namespace

LowLatencyClientReadStructure::Player& LowLatencyClientReadStructure::EnsurePlayer() {
  if (!m_playerDataStructure) m_playerDataStructure.emplace();
  return *m_playerDataStructure;
}

void LowLatencyClientReadStructure::SetMediatorImpressions(bool isRewarded) {
  auto& mediator = EnsurePlayer().mediator;
  if (isRewarded) {
    CountImpression(mediator.reward, false);
  } else {
    CountImpression(mediator.interstitial, false);
  }
}

void LowLatencyClientReadStructure::SetMediatorClicks(bool isRewarded) {
  auto& mediator = EnsurePlayer().mediator;
  if (isRewarded) {
    CountClick(mediator.reward, false);
  } else {
    CountClick(mediator.interstitial, false);
  }
}

void LowLatencyClientReadStructure::SetXpromoImpressions(bool isRewarded) {
  auto& xpromo = EnsurePlayer().xpromo;
  if (isRewarded) {
    CountImpression(xpromo.reward, true);
  } else {
    CountImpression(xpromo.interstitial, true);
  }
}

void LowLatencyClientReadStructure::SetXpromoClicks(bool isRewarded) {
  auto& xpromo = EnsurePlayer().xpromo;
  if (isRewarded) {
    CountClick(xpromo.reward, true);
  } else {
    CountClick(xpromo.interstitial, true);
  }
}

void LowLatencyClientReadStructure::AddCreativeData(const XPromoAd& xpromoAd, bool click) {
  const auto campaign = xpromoAd.Campaign();
  if (!campaign) return;
  Xpromo& creative = m_playerCreatives[campaign->creativeID];
  auto count = [click](auto& slot) {
    // The conditional picks the counter itself, not a copy, so one ++ serves both events. After a
    // first click with no impression the rate is 0; the next impression makes it Ratio(1, 1).
    ++(click ? slot.clicks : slot.impressions);
    slot.ctr = slot.impressions >= 1 ? Ratio(slot.clicks, slot.impressions) : 0;
  };
  if (xpromoAd.GetAdType() == XPromoAd::AdType::REWARD) {
    count(creative.reward);
  } else {
    count(creative.interstitial);
  }
}

void LowLatencyClientReadStructure::AddCreativeDataImpressions(const XPromoAd& xpromoAd) {
  AddCreativeData(xpromoAd, false);
}

void LowLatencyClientReadStructure::AddCreativeDataClicks(const XPromoAd& xpromoAd) { AddCreativeData(xpromoAd, true); }

void LowLatencyClientReadStructure::SetPlayerLTV(float ltv) {
  // Without a Player the value is dropped; unlike the counters, this makes none.
  if (m_playerDataStructure) m_playerDataStructure->ltv = ltv;
}

void LowLatencyClientReadStructure::SetPlayerReadDataStructure(const std::optional<Table>& dataStructure) {
  if (!dataStructure) return;
  if (const Value* player = dataStructure->Find("player"); player && player->IsTable()) {
    // Read into a fresh Player, so no earlier count survives in a field the reply leaves out.
    Player replacement;
    JsonUtility::FromTable(*player->AsTable(), replacement);
    m_playerDataStructure = replacement;
  }
  const Value* creatives = dataStructure->Find("player_creative");
  if (!creatives || !creatives->IsTable()) return;
  for (const auto& [creativeID, counters] : *creatives->AsTable()) {
    const Table* table = counters.AsTable();
    if (!table) continue;
    Xpromo read;
    JsonUtility::FromTable(*table, read);
    // try_emplace leaves a known creative untouched and returns it for the merge below: 3
    // impressions here and 5 in the reply become 8. Its rate is worked out from the sums at the
    // next AddCreativeData.
    auto [known, added] = m_playerCreatives.try_emplace(creativeID, read);
    if (added) continue;
    known->second.interstitial.impressions += read.interstitial.impressions;
    known->second.interstitial.clicks += read.interstitial.clicks;
    known->second.reward.impressions += read.reward.impressions;
    known->second.reward.clicks += read.reward.clicks;
  }
}

void LowLatencyClientReadStructure::AddCreativeDataFromReadRequest(const Table& dataStructure) {
  // Made first, so that a reply without "player" still leaves a Player, which the table export
  // below needs before it gives out creatives.
  EnsurePlayer();
  SetPlayerReadDataStructure(dataStructure);
}

Table LowLatencyClientReadStructure::ReturnClientReadAndWriteStructureAsHashTable() const {
  Table table;
  if (!m_playerDataStructure) return table;
  table.Set("player", AsReaderGivesIt(JsonUtility::RecordTable(*m_playerDataStructure)));
  Table creatives;
  for (const auto& [creativeID, counters] : m_playerCreatives) {
    creatives.Set(creativeID, AsReaderGivesIt(JsonUtility::RecordTable(counters)));
  }
  table.Set("player_creative", Value(std::move(creatives)));
  return table;
}

}  // namespace ZQXPromo
