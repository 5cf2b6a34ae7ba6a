/*
 * Keeps impression and click counts for ads, writes them to key-value storage after each count and
 * turns them into click-through rates. One class holds a map from creative id to its counts,
 * loaded when it is built; the other raises the game, day and session fields of a shared record.
 * The two meet in the record's creative fields, which are filled with whatever count the owner
 * reports at that moment. A creative's own count must therefore be raised before the matching
 * scope method runs, or the record stays one event behind. Rates are worked out from the counts on
 * request.
 */
#include "xpromo/XPromoStoreAndReturnData.h"

#include "core/savedata/JsonUtility.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "xpromo/LowLatencyClientWriteStructure.h"
#include "xpromo/XPromoBucketLLE.h"

namespace ZQXPromo {

using ZQCore::SaveData::JsonUtility;
using Impression = LowLatencyCounters::Impression;

// Integer counts become floats at the call, so 1 click over 4 impressions gives 0.25 and not the 0
// of an integer division. The result has no upper cap: 3 clicks over 2 impressions gives 1.5.
float Ratio(float clicks, float impressions) { return impressions > 0 ? clicks / impressions : 0.0f; }

// ---- per creative

XPromoStoreAndReturnCreativesData::XPromoStoreAndReturnCreativesData() {
  // This must be the same key that Save() writes, or the counts start afresh on each launch.
  const auto stored =
      ZQCore::Umbrella::Core().GetDictionary<std::string, std::string>(XPromoBucketLLE::PLAYER_CREATIVES_COUNTER);
  for (const auto& [creativeID, text] : stored) {
    // Declared inside the loop so that each entry is parsed into its own fresh record; one shared
    // record could carry values from one creative to the next.
    Xpromo counters;
    JsonUtility::FromJson(text, counters);
    m_playerCreativesPersistentCounter.emplace(creativeID, counters);
  }
}

void XPromoStoreAndReturnCreativesData::AddCreativeImpression(const std::string& appCreativeID,
                                                              const std::string& /*adUnitType*/, bool isRewarded) {
  // The index operator adds a new record for an id not seen before, so the first impression of a
  // creative needs no separate set-up.
  Xpromo& counters = m_playerCreativesPersistentCounter[appCreativeID];
  // The conditional yields the field itself and not a copy, so the increment lands in the stored
  // record. The interstitial and reward counts of one creative stay apart.
  ++(isRewarded ? counters.reward.impressions : counters.interstitial.impressions);
  Save();
}

// A click may arrive for an id without a record. It creates one with a click and no impressions,
// and Ratio reports 0 for that creative until an impression is counted.
void XPromoStoreAndReturnCreativesData::AddCreativeClick(const std::string& appCreativeID,
                                                         const std::string& /*adUnitType*/, bool isRewarded) {
  Xpromo& counters = m_playerCreativesPersistentCounter[appCreativeID];
  ++(isRewarded ? counters.reward.clicks : counters.interstitial.clicks);
  Save();
}

// Looks an id up without adding it, which the index operator would do. The pointer refers into the
// map: adding other creatives leaves it valid, but it must not outlive this object.
const XPromoStoreAndReturnCreativesData::Xpromo* XPromoStoreAndReturnCreativesData::Find(
    const std::string& creativeID) const {
  // An empty id is treated as unknown, even if something was counted under it, so the getters
  // return 0 for it.
  if (creativeID.empty()) return nullptr;
  const auto found = m_playerCreativesPersistentCounter.find(creativeID);
  return found == m_playerCreativesPersistentCounter.end() ? nullptr : &found->second;
}

// An unknown creative gives 0, the same answer as one that is known but was not shown in this
// slot.
int XPromoStoreAndReturnCreativesData::GetCreativeImpressionCounter(const std::string& creativeID, bool isReward) const {
  const Xpromo* counters = Find(creativeID);
  if (!counters) return 0;
  return isReward ? counters->reward.impressions : counters->interstitial.impressions;
}

int XPromoStoreAndReturnCreativesData::GetCreativeClicksCounter(const std::string& creativeID, bool isReward) const {
  const Xpromo* counters = Find(creativeID);
  if (!counters) return 0;
  return isReward ? counters->reward.clicks : counters->interstitial.clicks;
}

// Uses the interstitial slot alone; rewarded clicks and impressions of the same creative have no
// effect on it.
float XPromoStoreAndReturnCreativesData::ReturnXpromoInterstitialCTR(const std::string& creativeID) const {
  const Xpromo* counters = Find(creativeID);
  return counters ? Ratio(counters->interstitial.clicks, counters->interstitial.impressions) : 0.0f;
}

float XPromoStoreAndReturnCreativesData::ReturnXpromoRewardedCTR(const std::string& creativeID) const {
  const Xpromo* counters = Find(creativeID);
  return counters ? Ratio(counters->reward.clicks, counters->reward.impressions) : 0.0f;
}

// Pools the counts of both slots before dividing, so the busier slot weighs more. With 1 click in
// 10 interstitials and 9 in 30 rewarded ads the result is 10 / 40 = 0.25, while the mean of the
// two rates would be 0.2.
float XPromoStoreAndReturnCreativesData::GetXpromoCombinedCTR(const std::string& creativeID) const {
  const Xpromo* counters = Find(creativeID);
  if (!counters) return 0.0f;
  return Ratio(counters->interstitial.clicks + counters->reward.clicks,
               counters->interstitial.impressions + counters->reward.impressions);
}

// Rebuilds the text of every creative and hands over the whole map, although one count changed.
// The cost of a single count therefore grows with the number of creatives stored.
void XPromoStoreAndReturnCreativesData::Save() const {
  std::map<std::string, std::string> stored;
  for (const auto& [creativeID, counters] : m_playerCreativesPersistentCounter) {
    // Counts and rates of finite values always have a text.
    stored.emplace(creativeID, JsonUtility::ToJson(counters).value_or("{}"));
  }
  ZQCore::Umbrella::Core().SetDictionary(XPromoBucketLLE::PLAYER_CREATIVES_COUNTER, stored);
}

// ---- scopes

XPromoStoreAndReturnImpressionData::XPromoStoreAndReturnImpressionData(std::shared_ptr<Impression> persistentImpressionData,
                                                                       LowLatencyClientWriteStructure* owner)
    : m_persistentImpressionData(std::move(persistentImpressionData)), m_lowLatencyClientWriteStructure(owner) {}

// Raises the running total and the three scope counts together, then saves once. The record and
// the owner are both used without a check, so neither may be null, and the owner is a plain
// pointer that has to outlive this object.
void XPromoStoreAndReturnImpressionData::AddXpromoInterstitialImpression(const std::string& appCreativeID) {
  Impression& r = *m_persistentImpressionData;
  ++r.previous_pellar_interstitial_impressions;
  ++r.previous_pellar_interstitial_impressions_game;
  ++r.previous_pellar_interstitial_impressions_game_day;
  ++r.previous_pellar_interstitial_impressions_session;
  // Overwritten, not incremented: the field holds the count of the creative shown last. If
  // creative A stands at 5 and B at 2, showing A and then B leaves 2 here. The false selects the
  // interstitial slot.
  r.previous_pellar_interstitial_impressions_creative =
      m_lowLatencyClientWriteStructure->GetCreativeImpressionCounter(appCreativeID, false);
  SavePersistentImpressionsCounter();
}

// The rewarded twin of the method above; the interstitial fields keep their values. The true
// passed to the owner below has to match the reward fields, or the record would mix the two slots.
void XPromoStoreAndReturnImpressionData::AddXpromoRewardedImpression(const std::string& appCreativeID) {
  Impression& r = *m_persistentImpressionData;
  ++r.previous_pellar_reward_impressions;
  ++r.previous_pellar_reward_impressions_game;
  ++r.previous_pellar_reward_impressions_game_day;
  ++r.previous_pellar_reward_impressions_session;
  r.previous_pellar_reward_impressions_creative =
      m_lowLatencyClientWriteStructure->GetCreativeImpressionCounter(appCreativeID, true);
  SavePersistentImpressionsCounter();
}

// Mediator ads carry no creative id here, so there is no creative field to refresh and the owner
// is not asked.
void XPromoStoreAndReturnImpressionData::AddMediatorInterstitialImpression() {
  Impression& r = *m_persistentImpressionData;
  ++r.previous_mopub_interstitial_impressions;
  ++r.previous_mopub_interstitial_impressions_game;
  ++r.previous_mopub_interstitial_impressions_game_day;
  ++r.previous_mopub_interstitial_impressions_session;
  SavePersistentImpressionsCounter();
}

void XPromoStoreAndReturnImpressionData::AddMediatorRewardedImpression() {
  Impression& r = *m_persistentImpressionData;
  ++r.previous_mopub_reward_impressions;
  ++r.previous_mopub_reward_impressions_game;
  ++r.previous_mopub_reward_impressions_game_day;
  ++r.previous_mopub_reward_impressions_session;
  SavePersistentImpressionsCounter();
}

// Clicks are counted independently of impressions; nothing here checks that an impression came
// first.
void XPromoStoreAndReturnImpressionData::AddXpromoInterstitialClick(const std::string& appCreativeID) {
  Impression& r = *m_persistentImpressionData;
  ++r.previous_pellar_interstitial_clicks;
  ++r.previous_pellar_interstitial_clicks_game;
  ++r.previous_pellar_interstitial_clicks_game_day;
  ++r.previous_pellar_interstitial_clicks_session;
  // Only the click count of the creative is refreshed. The creative impression field keeps the
  // value from the last interstitial impression, which may belong to another creative.
  r.previous_pellar_interstitial_clicks_creative =
      m_lowLatencyClientWriteStructure->GetCreativeClicksCounter(appCreativeID, false);
  SavePersistentImpressionsCounter();
}

void XPromoStoreAndReturnImpressionData::AddXpromoRewardedClick(const std::string& appCreativeID) {
  Impression& r = *m_persistentImpressionData;
  ++r.previous_pellar_reward_clicks;
  ++r.previous_pellar_reward_clicks_game;
  ++r.previous_pellar_reward_clicks_game_day;
  ++r.previous_pellar_reward_clicks_session;
  r.previous_pellar_reward_clicks_creative = m_lowLatencyClientWriteStructure->GetCreativeClicksCounter(appCreativeID, true);
  SavePersistentImpressionsCounter();
}

// Touches the mediator's interstitial clicks alone, so the xpromo rates do not move.
void XPromoStoreAndReturnImpressionData::AddMediatorInterstitialClick() {
  Impression& r = *m_persistentImpressionData;
  ++r.previous_mopub_interstitial_clicks;
  ++r.previous_mopub_interstitial_clicks_game;
  ++r.previous_mopub_interstitial_clicks_game_day;
  ++r.previous_mopub_interstitial_clicks_session;
  SavePersistentImpressionsCounter();
}

void XPromoStoreAndReturnImpressionData::AddMediatorRewardedClick() {
  Impression& r = *m_persistentImpressionData;
  ++r.previous_mopub_reward_clicks;
  ++r.previous_mopub_reward_clicks_game;
  ++r.previous_mopub_reward_clicks_game_day;
  ++r.previous_mopub_reward_clicks_session;
  SavePersistentImpressionsCounter();
}

// Passed to the field lists below, which expand it for the fields of one suffix. It needs a local
// record named r at the place of use, ignores the type argument and brings its own semicolon,
// which is why the list lines end without one.
#define ZQ_LLC_ZERO(T, name) r.name = 0;

// Starts a new day: counts and stored rates with the day suffix go to 0, while the totals, the
// game and the session fields stay. After 3 day and 8 game impressions, the next impression gives
// 1 and 9. The caller decides when a day has ended.
void XPromoStoreAndReturnImpressionData::ResetDayCounters() {
  Impression& r = *m_persistentImpressionData;
  ZQ_LLC_COUNTS(ZQ_LLC_ZERO, int32_t, impressions, _game_day)
  ZQ_LLC_COUNTS(ZQ_LLC_ZERO, int32_t, clicks, _game_day)
  ZQ_LLC_RATES(ZQ_LLC_ZERO, _game_day)
  SavePersistentImpressionsCounter();
}

// Does the same for the session suffix and leaves the day counts alone, so several sessions add up
// within one day.
void XPromoStoreAndReturnImpressionData::ResetSessionCounters() {
  Impression& r = *m_persistentImpressionData;
  ZQ_LLC_COUNTS(ZQ_LLC_ZERO, int32_t, impressions, _session)
  ZQ_LLC_COUNTS(ZQ_LLC_ZERO, int32_t, clicks, _session)
  ZQ_LLC_RATES(ZQ_LLC_ZERO, _session)
  SavePersistentImpressionsCounter();
}

#undef ZQ_LLC_ZERO

// Writes the complete record as one text under its own key, apart from the creatives' map. It
// reads the shared record as it stands, so changes made through another holder of the pointer are
// saved too.
void XPromoStoreAndReturnImpressionData::SavePersistentImpressionsCounter() const {
  // Counts, texts and reset rates: every value has a text.
  ZQCore::Umbrella::Core().SetString(XPromoBucketLLE::IMPRESSIONS_COUNTER,
                                     JsonUtility::ToJson(*m_persistentImpressionData).value_or("{}"));
}

// The seven rates of one scope: per unit and source, per source, and the two sources' sum.
#define ZQ_LLC_SCOPE_RATES(Scope, suffix)                                                                    \
  float XPromoStoreAndReturnImpressionData::ReturnXpromoInterstitialCTR##Scope() const {                     \
    const Impression& r = *m_persistentImpressionData;                                                       \
    return Ratio(r.previous_pellar_interstitial_clicks##suffix, r.previous_pellar_interstitial_impressions##suffix); \
  }                                                                                                          \
  float XPromoStoreAndReturnImpressionData::ReturnXpromoRewardedCTR##Scope() const {                         \
    const Impression& r = *m_persistentImpressionData;                                                       \
    return Ratio(r.previous_pellar_reward_clicks##suffix, r.previous_pellar_reward_impressions##suffix);     \
  }                                                                                                          \
  float XPromoStoreAndReturnImpressionData::ReturnXpromoCombinedCTR##Scope() const {                         \
    const Impression& r = *m_persistentImpressionData;                                                       \
    return Ratio(r.previous_pellar_interstitial_clicks##suffix + r.previous_pellar_reward_clicks##suffix,     \
                 r.previous_pellar_interstitial_impressions##suffix + r.previous_pellar_reward_impressions##suffix); \
  }                                                                                                          \
  float XPromoStoreAndReturnImpressionData::ReturnMediatorInterstitialCTR##Scope() const {                   \
    const Impression& r = *m_persistentImpressionData;                                                       \
    return Ratio(r.previous_mopub_interstitial_clicks##suffix, r.previous_mopub_interstitial_impressions##suffix); \
  }                                                                                                          \
  float XPromoStoreAndReturnImpressionData::ReturnMediatorRewardedCTR##Scope() const {                       \
    const Impression& r = *m_persistentImpressionData;                                                       \
    return Ratio(r.previous_mopub_reward_clicks##suffix, r.previous_mopub_reward_impressions##suffix);       \
  }                                                                                                          \
  float XPromoStoreAndReturnImpressionData::ReturnMediatorCombinedCTR##Scope() const {                       \
    const Impression& r = *m_persistentImpressionData;                                                       \
    return Ratio(r.previous_mopub_interstitial_clicks##suffix + r.previous_mopub_reward_clicks##suffix,       \
                 r.previous_mopub_interstitial_impressions##suffix + r.previous_mopub_reward_impressions##suffix); \
  }                                                                                                          \
  float XPromoStoreAndReturnImpressionData::ReturnCombinedCTR##Scope() const {                               \
    return ReturnMediatorCombinedCTR##Scope() + ReturnXpromoCombinedCTR##Scope();                            \
  }

// Each line defines seven methods: Game with _game gives ReturnXpromoInterstitialCTRGame, which
// reads the fields ending in _game. The suffix must name existing fields. ReturnCombinedCTR adds
// the two sources' rates and does not pool their counts: 1 of 10 from the mediator and 1 of 5 from
// xpromo give 0.1 + 0.2 = 0.3, where pooling would give 2 / 15.
ZQ_LLC_SCOPE_RATES(Game, _game)
ZQ_LLC_SCOPE_RATES(Day, _game_day)
ZQ_LLC_SCOPE_RATES(Session, _session)

#undef ZQ_LLC_SCOPE_RATES

}  // namespace ZQXPromo
