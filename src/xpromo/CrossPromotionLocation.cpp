/*
 * Keeps the rotation and pacing of one cross-promotion location and answers what its current ad
 * offers. Ads are added first, then Init restores the saved index, restarts it for a changed list
 * or a new day, and picks the current ad. After that BumpIndex moves the index, UpdateAd makes the
 * ad at that index current, and CacheNext requests the following video ahead of time. Counters and
 * index are saved under the location's name, while the session ad count is shared by all locations
 * and kept in memory.
 */
#include "xpromo/CrossPromotionLocation.h"

#include <utility>

#include "core/savedata/Buckets.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/Encryption.h"
#include "core/utils/JSON.h"
#include "core/utils/TimeUtils.h"
#include "core/webresources/ContentDelivery.h"
#include "core/webresources/ResourceFormat.h"
#include "engine/Log.h"
#include "engine/Statics.h"
#include "engine/Time.h"
#include "xpromo/CrossPromotionCache.h"

namespace ZQCrossPromotion {
namespace {

using Bucket = ZQCore::SaveData::BucketCrossPromotion;
using ZQServer::Requests::CrossPromotionLocationExtension;

// A picture path from the back end is appended to the content host's address.
using ZQCore::WebResources::ResourceFormat::IsRelativePath;

}  // namespace

CrossPromotionLocation::CrossPromotionLocation(std::string name, Info locationInfo, CrossPromotionCache* cache)
    : m_locationInfo(std::move(locationInfo)), m_name(std::move(name)), m_cache(cache) {}

// Call it after the ads are added, since both the digest and the index limits come from m_ads.
void CrossPromotionLocation::Init() {
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  m_index = core.GetInt(Bucket::PROMOTION_INDEX, 0, m_name);
  // The saved index may come from a longer list. With 3 ads and a saved 5, a looping list starts
  // again at 0; otherwise 5 stays, and CanShow answers false unless the checks below reset it.
  if (GetBoolParam(EXTRAPARAM_LOOPLIST) && m_index >= AdsCount()) m_index = 0;
  core.SetInt(Bucket::PROMOTION_INDEX, m_index, m_name);

  const std::string digest = ListDigest();
  bool expired = core.GetString(Bucket::PROMOTION_HASH, "", m_name) != digest;
  if (!expired && m_locationInfo && m_locationInfo->dailyReset) expired = IsNewDay();
  if (expired) {
    core.SetString(Bucket::PROMOTION_HASH, digest, m_name);
    m_index = 0;
    core.SetInt(Bucket::PROMOTION_INDEX, 0, m_name);
  }

  if (IsIndexInLimits()) {
    // An ad chosen earlier stays current here; UpdateAd is what replaces it.
    if (!m_currentAd) m_currentAd = m_ads[static_cast<size_t>(m_index)];
    if (m_cache) m_cache->CacheVideo(m_currentAd->videoUrl);
  }
}

// Stores today's number as it answers, so a change of day is reported once. With nothing saved
// (-1) it records the day and answers false, as there is no earlier day to differ from.
bool CrossPromotionLocation::IsNewDay() {
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  const int today = ZQCore::Utils::TimeUtils::GetLocalDayOfTheYear();
  const int stored = core.GetInt(Bucket::PROMOTION_DAY, -1, m_name);
  if (stored == today) return false;
  core.SetInt(Bucket::PROMOTION_DAY, today, m_name);
  return stored != -1;
}

// The records are encoded in list order, so reordering different ads changes the digest just as
// adding or removing one does.
std::string CrossPromotionLocation::ListDigest() const {
  ZQCore::Json::List records;
  records.reserve(m_ads.size());
  for (const Ad& ad : m_ads) records.emplace_back(ad->GenerateHashTable(false));
  return ZQCore::Utils::Encryption::CalculateMD5Hash(JSON::JsonEncode(ZQCore::Json::Value(std::move(records))));
}

bool CrossPromotionLocation::CanShow() const { return !m_ads.empty() && ShowAds() && m_index < AdsCount(); }

// Counts one boot on the first call and repeats that answer afterwards, so asking twice doesn't
// count twice. With bootsBeforeFirst 2 and bootsBetween 1, boots 1 and 2 are refused, boot 3 is
// allowed and sets the counter to 0, boot 4 is refused and boot 5 allowed.
bool CrossPromotionLocation::CanShow_BootsBetween() {
  if (m_canShowBootsBetween) return *m_canShowBootsBetween;
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  int counter = core.GetInt(Bucket::CROSSPROMO_BOOT_COUNTER, 0, m_name);
  bool answer = false;
  if (core.GetBool(Bucket::CROSSPROMO_BOOT_FIRST, false, m_name)) {
    if (counter < GetIntParam(EXTRAPARAM_BOOTSBETWEEN)) {
      ++counter;
    } else {
      answer = true;
      counter = 0;
    }
  } else if (counter < GetIntParam(EXTRAPARAM_BOOTSBEFOREFIRST)) {
    ++counter;
  } else {
    core.SetBool(Bucket::CROSSPROMO_BOOT_FIRST, true, m_name);
    answer = true;
    counter = 0;
  }
  core.SetInt(Bucket::CROSSPROMO_BOOT_COUNTER, counter, m_name);
  m_canShowBootsBetween = answer;
  return answer;
}

bool CrossPromotionLocation::CanShow_TimeBefore() const {
  return Engine::Time::realtimeSinceStartupAsDouble() * 1000.0 > GetIntParam(EXTRAPARAM_TIMEBEFORE);
}

// Counts nothing itself; IncreaseAdsBetweenCounter does that. A true answer sets the counter back
// to 0, so with adsBetween 3 another three increases are needed before the next one. The session
// minimum applies only after the first pass, which adsBeforeFirst alone governs.
bool CrossPromotionLocation::CanShow_AdsBetween() {
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  const int counter = core.GetInt(Bucket::CROSSPROMO_ADD_COUNTER, 0, m_name);
  if (core.GetBool(Bucket::CROSSPROMO_ADD_FIRST, false, m_name)) {
    if (counter < GetIntParam(EXTRAPARAM_ADSBETWEEN)) return false;
    if (s_adsThisSession < GetIntParam(EXTRAPARAM_MINIMUNADSBEFOREPERSESSION)) return false;
  } else {
    if (counter < GetIntParam(EXTRAPARAM_ADSBEFOREFIRST)) return false;
    core.SetBool(Bucket::CROSSPROMO_ADD_FIRST, true, m_name);
  }
  core.SetInt(Bucket::CROSSPROMO_ADD_COUNTER, 0, m_name);
  return true;
}

void CrossPromotionLocation::IncreaseAdsBetweenCounter() {
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  // Saved, so the count goes on across runs, unlike the session total raised below.
  core.SetInt(Bucket::CROSSPROMO_ADD_COUNTER, core.GetInt(Bucket::CROSSPROMO_ADD_COUNTER, 0, m_name) + 1, m_name);
  IncreaseAdsThisSession();
}

void CrossPromotionLocation::IncreaseAdsThisSession() {
  Engine::Statics::RegisterReset(&s_adsThisSession, [] { s_adsThisSession = 0; });
  ++s_adsThisSession;
}

int32_t CrossPromotionLocation::GetAdsThisSession() { return s_adsThisSession; }

void CrossPromotionLocation::UpdateAd() {
  if (IsIndexInLimits()) m_currentAd = m_ads[static_cast<size_t>(m_index)];
}

bool CrossPromotionLocation::IsIndexInLimits() const { return m_index >= 0 && m_index < AdsCount(); }

// Having no current ad is not the same as an empty ad: it gives false.
bool CrossPromotionLocation::IsEmptyAd() const { return m_currentAd && m_currentAd->status == EMPTY_STATUS; }

int64_t CrossPromotionLocation::GetTimer() const { return m_currentAd ? m_currentAd->timer : 0; }

std::optional<std::string> CrossPromotionLocation::GetVideoPath() const {
  if (!m_currentAd || m_currentAd->videoUrl.empty() || !m_cache) return std::nullopt;
  return m_cache->GetCachedVideo(m_currentAd->videoUrl);
}

std::optional<std::string> CrossPromotionLocation::GetImage() const {
  if (!m_currentAd || m_currentAd->backupImageUrl.empty()) return std::nullopt;
  // The path is appended to the content host's address as it stands, so a full address must be
  // refused here rather than joined on.
  if (!IsRelativePath(m_currentAd->backupImageUrl)) {
    Engine::Log::Warning("CrossPromotionLocation: " + m_name + ": the backup image address is not a relative path: " +
                         m_currentAd->backupImageUrl);
    return std::nullopt;
  }
  const std::string& base = ZQCore::WebResources::ContentDelivery::BaseAddress();
  if (base.empty()) return std::nullopt;
  return base + m_currentAd->backupImageUrl;
}

std::string CrossPromotionLocation::GetActionUrl() const { return m_currentAd ? m_currentAd->actionUrl : ""; }

int32_t CrossPromotionLocation::GetLoopCount() const { return m_currentAd ? m_currentAd->loopCount : 0; }

// Without looping the index may run past the end: with 3 ads, 2 becomes 3 and CanShow turns false;
// with looping it returns to 0. The current ad doesn't change until UpdateAd.
int32_t CrossPromotionLocation::BumpIndex() {
  ++m_index;
  if (GetBoolParam(EXTRAPARAM_LOOPLIST) && m_index >= AdsCount()) m_index = 0;
  ZQCore::Umbrella::Core().SetInt(Bucket::PROMOTION_INDEX, m_index, m_name);
  return m_index;
}

// Follows the same wrap rule as BumpIndex but leaves the index untouched. At the last ad of a list
// that doesn't loop there is nothing to fetch.
void CrossPromotionLocation::CacheNext() {
  if (!m_cache || m_ads.empty()) return;
  int32_t next = m_index + 1;
  if (next >= AdsCount()) {
    if (!GetBoolParam(EXTRAPARAM_LOOPLIST)) return;
    next = 0;
  }
  m_cache->CacheVideo(m_ads[static_cast<size_t>(next)]->videoUrl);
}

float CrossPromotionLocation::GetDelayBeforeClose() const {
  return static_cast<float>(GetIntParam(EXTRAPARAM_DELAYBEFORECLOSE)) / 1000.0f;
}

// A missing record gives 0, which the pacing tests treat as no waiting.
int32_t CrossPromotionLocation::GetIntParam(std::string_view name) const {
  if (!m_locationInfo) return 0;
  return CrossPromotionLocationExtension::GetParam<int32_t>(*m_locationInfo, name, 0);
}

bool CrossPromotionLocation::GetBoolParam(std::string_view name) const {
  if (!m_locationInfo) return false;
  return CrossPromotionLocationExtension::GetParam<bool>(*m_locationInfo, name, false);
}

void CrossPromotionLocation::AddAd(Ad ad) {
  // Null ads are dropped because the other methods dereference the entries of m_ads unchecked.
  if (ad) m_ads.push_back(std::move(ad));
}

// The current ad and the index survive; m_currentAd shares ownership, so its getters go on
// working.
void CrossPromotionLocation::ClearAds() { m_ads.clear(); }

}  // namespace ZQCrossPromotion
