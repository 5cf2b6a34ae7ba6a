/*
 * Records ads as they start and are clicked, and builds what the service is sent. A
 * cross-promotion impression first becomes a session entry holding the counts so far, read from
 * the lifetime mirror, the saved scope record and the creative store, and is counted afterwards; a
 * mediation impression is just counted. The scope record is shared with the object that counts
 * into it, so copies made here see its current values. The session list leaves as JSON and is
 * trimmed by entry number. The prediction payload draws on the same sources without adding an
 * entry.
 */
#include "xpromo/LowLatencyClientWriteStructure.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/json/JsonCodec.h"
#include "core/savedata/JsonUtility.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/TimeUtils.h"
#include "core/utils/VendorID.h"
#include "engine/Application.h"
#include "xpromo/XPromoAdInfo.h"
#include "xpromo/XPromoBucketLLE.h"
#include "xpromo/XPromoManager.h"

namespace ZQXPromo {

using ZQCore::SaveData::JsonUtility;
using LowLatencyCounters::Player;

namespace {

constexpr int64_t MILLISECONDS_PER_DAY = 86'400'000;
constexpr int64_t MILLISECONDS_PER_HOUR = 3'600'000;

int64_t ClockNow() {
  if (const auto ntp = ZQCore::Utils::TimeUtils::GetEpochTimeMillsNTP()) return *ntp;
  return ZQCore::Utils::TimeUtils::GetEpochTimeMills();
}

// Integer division rounds toward zero; this rounds down by taking off 1 when there is a remainder
// and the signs differ. FloorDiv(-1, 86400000) is -1, not 0, so a clock before 1970 lands in the
// day before.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

LowLatencyClientWriteStructure::LowLatencyClientWriteStructure(XPromoManager* xPromoManager,
                                                               LowLatencyClientReadStructure* currentPlayerData,
                                                               const std::string& sessionID)
    : m_persistentImpressionData(std::make_shared<Impression>()),
      m_currentPlayerData(currentPlayerData),
      m_xPromoManager(xPromoManager) {
  // A damaged record starts from zeros rather than from what part of it read.
  const std::string stored = ZQCore::Umbrella::Core().GetString(XPromoBucketLLE::IMPRESSIONS_COUNTER, "");
  if (!stored.empty() && !JsonUtility::FromJson(stored, *m_persistentImpressionData)) *m_persistentImpressionData = {};
  m_storeAndReturnCreativesData = std::make_unique<XPromoStoreAndReturnCreativesData>();
  m_storeAndReturnImpressionData =
      std::make_unique<XPromoStoreAndReturnImpressionData>(m_persistentImpressionData, this);
  CheckForNewSessionID(sessionID);
  CheckForNewDay();
}

void LowLatencyClientWriteStructure::CheckForNewSessionID(const std::string& sessionID) {
  // The last id is not saved, so on the first call it holds no value and is unequal to every
  // string: each run starts with its session counts reset, whatever an earlier run stored.
  if (m_lastUsedSessionID == sessionID) return;
  m_lastUsedSessionID = sessionID;
  m_storeAndReturnImpressionData->ResetSessionCounters();
}

// Only the weekday is compared: a run a week later keeps the day's counts.
void LowLatencyClientWriteStructure::CheckForNewDay() {
  // -1 is no weekday, so a run that finds no stored day resets the day's counts and stores today.
  m_lastUsedDay = ZQCore::Umbrella::Core().GetInt(XPromoBucketLLE::LAST_STORED_DAY, -1);
  const int today = GetAdDay();
  if (m_lastUsedDay == today) return;
  m_storeAndReturnImpressionData->ResetDayCounters();
  m_lastUsedDay = today;
  // Stored after the reset: a run cut off between the two leaves the old day in place, and the
  // next run resets again.
  ZQCore::Umbrella::Core().SetInt(XPromoBucketLLE::LAST_STORED_DAY, today);
}

int LowLatencyClientWriteStructure::GetAdDay() {
  // 1970-01-01 was a Thursday.
  const int64_t days = FloorDiv(ClockNow(), MILLISECONDS_PER_DAY);
  // Day 0 gives 4 (Thursday) and day 3 gives 0 (Sunday). The + 7 and the second % 7 bring a
  // negative remainder back into range: day -5 gives -1, then 6.
  return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

int LowLatencyClientWriteStructure::GetAdMinute() {
  const int64_t now = ClockNow();
  const int64_t intoDay = now - FloorDiv(now, MILLISECONDS_PER_DAY) * MILLISECONDS_PER_DAY;
  // The division drops the minutes, so 14:45 gives 14 * 60 = 840; the result runs from 0 to 1380
  // in steps of 60.
  return static_cast<int>(intoDay / MILLISECONDS_PER_HOUR) * 60;
}

double LowLatencyClientWriteStructure::GetAppUserLTV() const {
  return m_xPromoManager ? static_cast<double>(m_xPromoManager->GetCurrentLtv()) : 0.0;
}

void LowLatencyClientWriteStructure::FillLifetime(Impression& entry) const {
  // EnsurePlayer can create the Player even though this method is const, since the mirror is
  // reached through a pointer. ReturnXPromoPredictStructure checks for a Player before calling
  // here, so a prediction does not create one.
  const Player& player = m_currentPlayerData->EnsurePlayer();
  const auto& x = player.xpromo;
  const auto& m = player.mediator;
  entry.previous_pellar_interstitial_impressions = x.interstitial.impressions;
  entry.previous_pellar_reward_impressions = x.reward.impressions;
  entry.previous_mopub_interstitial_impressions = m.interstitial.impressions;
  entry.previous_mopub_reward_impressions = m.reward.impressions;
  entry.previous_pellar_interstitial_clicks = x.interstitial.clicks;
  entry.previous_pellar_reward_clicks = x.reward.clicks;
  entry.previous_mopub_interstitial_clicks = m.interstitial.clicks;
  entry.previous_mopub_reward_clicks = m.reward.clicks;
  entry.previous_pellar_interstitial_ctr = x.interstitial.ctr;
  entry.previous_pellar_reward_ctr = x.reward.ctr;
  // Combined rates are sums of the unit rates, not total clicks over total impressions: 0.1 and
  // 0.3 give 0.4. previous_ctr below adds up all four in this way.
  entry.previous_pellar_ctr = x.interstitial.ctr + x.reward.ctr;
  entry.previous_mopub_interstitial_ctr = m.interstitial.ctr;
  entry.previous_mopub_reward_ctr = m.reward.ctr;
  entry.previous_mopub_ctr = m.interstitial.ctr + m.reward.ctr;
  entry.previous_ctr = entry.previous_pellar_ctr + entry.previous_mopub_ctr;
}

// Works on locals named entry and scope at the place of use. T is ignored; the assignment
// converts, which is how an int32_t count reaches a float field of the payload.
#define ZQ_LLC_COPY(T, name) entry.name = scope.name;
// Fills the seven rates of one scope from locals named entry and counters. Scope is pasted onto
// the method names and suffix onto the fields, so (Day, _game_day) sets
// previous_pellar_ctr_game_day from ReturnXpromoCombinedCTRDay().
#define ZQ_LLC_SCOPE_RATE_FIELDS(Scope, suffix)                                                     \
  entry.previous_pellar_interstitial_ctr##suffix = counters.ReturnXpromoInterstitialCTR##Scope(); \
  entry.previous_pellar_reward_ctr##suffix = counters.ReturnXpromoRewardedCTR##Scope();           \
  entry.previous_pellar_ctr##suffix = counters.ReturnXpromoCombinedCTR##Scope();                  \
  entry.previous_mopub_interstitial_ctr##suffix = counters.ReturnMediatorInterstitialCTR##Scope(); \
  entry.previous_mopub_reward_ctr##suffix = counters.ReturnMediatorRewardedCTR##Scope();          \
  entry.previous_mopub_ctr##suffix = counters.ReturnMediatorCombinedCTR##Scope();                 \
  entry.previous_ctr##suffix = counters.ReturnCombinedCTR##Scope();

// The entry must be complete before anything is counted, since its fields hold the state before
// this impression: the first interstitial of a session is listed with
// previous_pellar_interstitial_impressions_session at 0.
void LowLatencyClientWriteStructure::AddImpressionXPromo(const XPromoAdInfo& impressionData) {
  Impression entry;
  entry.ad_unit = impressionData.adUnitType;
  entry.app_creative_id = impressionData.appCreativeID;
  entry.app_campaign_id = impressionData.campaignID;
  entry.event_timestamp_utc = ZQCore::Utils::TimeUtils::GetEpochTimeMills();
  entry.day = GetAdDay();
  entry.minute = GetAdMinute();
  entry.app_ad_location = impressionData.location;
  entry.app_creative_target_game_id = impressionData.creativeTargetGameID;
  entry.app_user_ltv = GetAppUserLTV();
  entry.app_ad_no_fill = impressionData.providerNoFill;
  entry.cost = impressionData.cost;
  entry.model_bid = FormatFloat(impressionData.modelBid);
  entry.applied_bid = impressionData.appliedBid;
  entry.pLTV = FormatFloat(impressionData.pLTV);
  entry.app_ad_unique_id = impressionData.adUnitId;
  entry.app_ad_impressions_count = impressionData.appAddImpressionCount;
  entry.clicked = false;

  FillLifetime(entry);
  // A reference to the live record, so the copies below would include this impression if they came
  // after the Add calls.
  const Impression& scope = *m_persistentImpressionData;
  ZQ_LLC_COUNTS(ZQ_LLC_COPY, int32_t, impressions, _game)
  ZQ_LLC_COUNTS(ZQ_LLC_COPY, int32_t, impressions, _game_day)
  ZQ_LLC_COUNTS(ZQ_LLC_COPY, int32_t, impressions, _session)
  ZQ_LLC_COPY(int32_t, previous_pellar_interstitial_impressions_creative)
  ZQ_LLC_COPY(int32_t, previous_pellar_reward_impressions_creative)
  ZQ_LLC_COUNTS(ZQ_LLC_COPY, int32_t, clicks, _game)
  ZQ_LLC_COUNTS(ZQ_LLC_COPY, int32_t, clicks, _game_day)
  ZQ_LLC_COUNTS(ZQ_LLC_COPY, int32_t, clicks, _session)
  ZQ_LLC_COPY(int32_t, previous_pellar_interstitial_clicks_creative)
  ZQ_LLC_COPY(int32_t, previous_pellar_reward_clicks_creative)
  const XPromoStoreAndReturnImpressionData& counters = *m_storeAndReturnImpressionData;
  ZQ_LLC_SCOPE_RATE_FIELDS(Game, _game)
  ZQ_LLC_SCOPE_RATE_FIELDS(Day, _game_day)
  ZQ_LLC_SCOPE_RATE_FIELDS(Session, _session)
  const XPromoStoreAndReturnCreativesData& creatives = *m_storeAndReturnCreativesData;
  entry.previous_pellar_interstitial_ctr_creative = creatives.ReturnXpromoInterstitialCTR(entry.app_creative_id);
  entry.previous_pellar_reward_ctr_creative = creatives.ReturnXpromoRewardedCTR(entry.app_creative_id);
  entry.previous_pellar_ctr_creative = creatives.GetXpromoCombinedCTR(entry.app_creative_id);
  // The entry is moved from here, so the lines below go back to impressionData for the creative
  // id.
  m_currentSessionImpressions.push_back(std::move(entry));

  const bool rewarded = impressionData.adUnitType == REWARDED_AD_TYPE;
  m_storeAndReturnCreativesData->AddCreativeImpression(impressionData.appCreativeID, impressionData.adUnitType,
                                                       rewarded);
  // Every unit type other than "interstitial" goes to the rewarded scope counts;
  // AddImpressionMediator and AddClick split the same way.
  if (impressionData.adUnitType == INTERSTITIAL_AD_TYPE) {
    m_storeAndReturnImpressionData->AddXpromoInterstitialImpression(impressionData.appCreativeID);
  } else {
    m_storeAndReturnImpressionData->AddXpromoRewardedImpression(impressionData.appCreativeID);
  }
}

void LowLatencyClientWriteStructure::AddImpressionMediator(const ZQAds::Ads::CoreAdImpressionData& adImpressionData) {
  if (adImpressionData.adUnitType() == INTERSTITIAL_AD_TYPE) {
    m_storeAndReturnImpressionData->AddMediatorInterstitialImpression();
  } else {
    m_storeAndReturnImpressionData->AddMediatorRewardedImpression();
  }
}

void LowLatencyClientWriteStructure::AddClick(const std::string& adUnitType,
                                              const std::optional<std::string>& appCreativeID) {
  const bool interstitial = adUnitType == INTERSTITIAL_AD_TYPE;
  if (appCreativeID && !appCreativeID->empty()) {
    // Newest first, matching the unit type and not the creative: with interstitial, reward,
    // interstitial in the list, a reward click marks the middle one. If no entry of that unit is
    // left, nothing is marked but the click is still counted below.
    for (auto entry = m_currentSessionImpressions.rbegin(); entry != m_currentSessionImpressions.rend(); ++entry) {
      if (entry->ad_unit != adUnitType) continue;
      entry->clicked = true;
      break;
    }
    m_storeAndReturnCreativesData->AddCreativeClick(*appCreativeID, adUnitType, adUnitType == REWARDED_AD_TYPE);
    if (interstitial) {
      m_storeAndReturnImpressionData->AddXpromoInterstitialClick(*appCreativeID);
    } else {
      m_storeAndReturnImpressionData->AddXpromoRewardedClick(*appCreativeID);
    }
    return;
  }
  if (interstitial) {
    m_storeAndReturnImpressionData->AddMediatorInterstitialClick();
  } else {
    m_storeAndReturnImpressionData->AddMediatorRewardedClick();
  }
}

std::optional<std::string> LowLatencyClientWriteStructure::ReturnImpressionsListAsJson() const {
  if (m_currentSessionImpressions.empty()) return std::nullopt;
  ZQCore::Json::List entries;
  entries.reserve(m_currentSessionImpressions.size());
  for (const Impression& entry : m_currentSessionImpressions) entries.emplace_back(JsonUtility::RecordTable(entry));
  return ZQCore::Json::Encode(ZQCore::Json::Value(std::move(entries)), ZQCore::Json::Layout::Record);
}

void LowLatencyClientWriteStructure::CleanSessionImpressionData() {
  // The numbering moves past the dropped entries, so their numbers are not used again and an end
  // that a caller took earlier still fits.
  m_firstImpressionNumber += m_currentSessionImpressions.size();
  m_currentSessionImpressions.clear();
}

// With entries 10 to 14 listed and end 13, count is 3: entries 10 to 12 go and 13 becomes the
// first number.
void LowLatencyClientWriteStructure::RemoveSentImpressions(size_t end) {
  // These entries are already gone, for example through CleanSessionImpressionData. The
  // subtraction below is unsigned and would wrap to a huge count without this check.
  if (end <= m_firstImpressionNumber) return;
  // The minimum keeps the erase within the list when end lies beyond the last entry.
  const size_t count = std::min(end - m_firstImpressionNumber, m_currentSessionImpressions.size());
  m_currentSessionImpressions.erase(m_currentSessionImpressions.begin(),
                                    m_currentSessionImpressions.begin() + static_cast<std::ptrdiff_t>(count));
  m_firstImpressionNumber += count;
}

int LowLatencyClientWriteStructure::GetCreativeImpressionCounter(const std::string& creativeID, bool isReward) const {
  return m_storeAndReturnCreativesData->GetCreativeImpressionCounter(creativeID, isReward);
}

int LowLatencyClientWriteStructure::GetCreativeClicksCounter(const std::string& creativeID, bool isReward) const {
  return m_storeAndReturnCreativesData->GetCreativeClicksCounter(creativeID, isReward);
}

const std::map<std::string, LowLatencyCounters::Xpromo>& LowLatencyClientWriteStructure::GetStoredCreatives() const {
  return m_storeAndReturnCreativesData->GetStoredCreatives();
}

std::optional<std::string> LowLatencyClientWriteStructure::FormatFloat(std::optional<float> value) {
  if (!value) return std::nullopt;
  // The non-finite values are spelled out here, as to_chars writes them differently.
  if (!std::isfinite(*value)) return std::isnan(*value) ? "NaN" : (*value > 0 ? "Infinity" : "-Infinity");
  char text[32];
  // to_chars ignores the locale, so the decimal point stays a point. Seven significant digits in
  // general form fit in 32 characters. 0.1 gives 0.1, and 12345678 gives 1.234568e+07, whose e the
  // loop then raises to E.
  char* end = std::to_chars(text, text + sizeof text, *value, std::chars_format::general, 7).ptr;
  std::string formatted(text, end);
  for (char& c : formatted) {
    if (c == 'e') c = 'E';
  }
  return formatted;
}

std::optional<XPromoPredictStructure> LowLatencyClientWriteStructure::ReturnXPromoPredictStructure(
    const std::string& adUnit, const std::optional<std::string>& adLocation, bool noFill, double cost,
    const std::optional<std::string>& creativeID) const {
  const std::optional<Player>& player = m_currentPlayerData->GetCurrentPlayerData();
  if (!player) return std::nullopt;
  // The lifetime rows and rates, as a session entry carries them.
  Impression lifetime;
  FillLifetime(lifetime);

  XPromoPredictStructure entry;
  entry.player_idfv = ZQCore::Utils::VendorID::get();
  entry.game_device_model = Engine::Application::deviceModel();
  entry.day = GetAdDay();
  entry.minute = GetAdMinute();
  entry.app_user_ltv = GetAppUserLTV();
  entry.ad_unit = adUnit;
  entry.app_ad_location = adLocation;
  // The service's contract: 1 when the mediator did fill.
  entry.app_ad_no_fill = noFill ? 0 : 1;
  entry.cost = cost;
  {
    // Each block binds its source to scope, the name ZQ_LLC_COPY reads from, so the same lists
    // copy first the lifetime rows and then the saved ones. The lifetime rates are copied as well;
    // the rates of the other scopes are asked of counters.
    const Impression& scope = lifetime;
    ZQ_LLC_COUNTS(ZQ_LLC_COPY, int32_t, impressions, )
    ZQ_LLC_COUNTS(ZQ_LLC_COPY, int32_t, clicks, )
    ZQ_LLC_RATES(ZQ_LLC_COPY, )
  }
  {
    const Impression& scope = *m_persistentImpressionData;
    ZQ_LLC_COUNTS(ZQ_LLC_COPY, int32_t, impressions, _game)
    ZQ_LLC_COUNTS(ZQ_LLC_COPY, int32_t, impressions, _game_day)
    ZQ_LLC_COUNTS(ZQ_LLC_COPY, int32_t, impressions, _session)
    ZQ_LLC_COPY(int32_t, previous_pellar_interstitial_impressions_creative)
    ZQ_LLC_COPY(int32_t, previous_pellar_reward_impressions_creative)
    ZQ_LLC_COUNTS(ZQ_LLC_COPY, int32_t, clicks, _game)
    ZQ_LLC_COUNTS(ZQ_LLC_COPY, int32_t, clicks, _game_day)
    ZQ_LLC_COUNTS(ZQ_LLC_COPY, int32_t, clicks, _session)
    ZQ_LLC_COPY(int32_t, previous_pellar_interstitial_clicks_creative)
    ZQ_LLC_COPY(int32_t, previous_pellar_reward_clicks_creative)
  }
  const XPromoStoreAndReturnImpressionData& counters = *m_storeAndReturnImpressionData;
  ZQ_LLC_SCOPE_RATE_FIELDS(Game, _game)
  ZQ_LLC_SCOPE_RATE_FIELDS(Day, _game_day)
  ZQ_LLC_SCOPE_RATE_FIELDS(Session, _session)
  const std::string creative = creativeID.value_or("");
  const XPromoStoreAndReturnCreativesData& creatives = *m_storeAndReturnCreativesData;
  entry.previous_pellar_interstitial_ctr_creative = creatives.ReturnXpromoInterstitialCTR(creative);
  entry.previous_pellar_reward_ctr_creative = creatives.ReturnXpromoRewardedCTR(creative);
  entry.previous_pellar_ctr_creative = creatives.GetXpromoCombinedCTR(creative);
  const Impression& scope = *m_persistentImpressionData;
  // The divisor is a double, so the whole-number count is not cut to 0: 50 session impressions
  // give 0.05. The combined value is the sum of the two.
  entry.previous_pellar_interstitial_ipm_session =
      static_cast<float>(scope.previous_pellar_interstitial_impressions_session / NUMBER_TO_DIVIDE_TO_GET_IPM);
  entry.previous_pellar_reward_ipm_session =
      static_cast<float>(scope.previous_pellar_reward_impressions_session / NUMBER_TO_DIVIDE_TO_GET_IPM);
  entry.previous_pellar_ipm_session =
      entry.previous_pellar_interstitial_ipm_session + entry.previous_pellar_reward_ipm_session;
  entry.quorvo_sdk_version = XPromoManager::QUORVO_SDK_VERSION;
  return entry;
}

#undef ZQ_LLC_SCOPE_RATE_FIELDS
#undef ZQ_LLC_COPY

}  // namespace ZQXPromo
