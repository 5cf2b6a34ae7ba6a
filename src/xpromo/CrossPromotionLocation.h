#pragma once
// One named place of the location-based cross-promotion: its ads in reply order, a rotation index
// saved across runs, pacing counters and the free parameters of its record. The boot-pacing answer
// is computed once per process and location. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/CrossPromotionRecords.h"

namespace ZQCrossPromotion {

class CrossPromotionCache;

class CrossPromotionLocation {
 public:
  using Ad = std::shared_ptr<ZQServer::Requests::CrossPromotionAd>;
  using Info = std::shared_ptr<ZQServer::Requests::CrossPromotionLocationInfo>;

  static constexpr const char* EXTRAPARAM_BOOTSBETWEEN = "bootsBetween";
  static constexpr const char* EXTRAPARAM_BOOTSBEFOREFIRST = "bootsBeforeFirst";
  static constexpr const char* EXTRAPARAM_ADSBETWEEN = "adsBetween";
  static constexpr const char* EXTRAPARAM_TIMEBEFORE = "timeBefore";
  static constexpr const char* EXTRAPARAM_ADSBEFOREFIRST = "adsBeforeFirst";
  static constexpr const char* EXTRAPARAM_COOLDOWN = "coolDown";
  static constexpr const char* EXTRAPARAM_MINIMUNADSBEFOREPERSESSION = "minimumAdsBeforePerSession";
  static constexpr const char* EXTRAPARAM_DELAYBEFORECLOSE = "delayBeforeClose";
  static constexpr const char* EXTRAPARAM_LOOPLIST = "loopList";

  static constexpr const char* EMPTY_STATUS = "empty";

  // The cache may be null (nothing is fetched); it must outlive the location.
  CrossPromotionLocation(std::string name, Info locationInfo, CrossPromotionCache* cache);

  void Init();
  bool CanShow() const;
  bool CanShow_BootsBetween();
  bool CanShow_TimeBefore() const;
  bool CanShow_AdsBetween();
  void IncreaseAdsBetweenCounter();
  static void IncreaseAdsThisSession();
  static int32_t GetAdsThisSession();

  void UpdateAd();
  bool IsIndexInLimits() const;
  bool IsEmptyAd() const;
  int64_t GetTimer() const;  // ms
  std::optional<std::string> GetVideoPath() const;
  std::optional<std::string> GetImage() const;
  std::string GetActionUrl() const;
  int32_t GetLoopCount() const;
  int32_t BumpIndex();
  void CacheNext();
  float GetDelayBeforeClose() const;  // seconds
  int32_t GetIntParam(std::string_view name) const;
  bool GetBoolParam(std::string_view name) const;
  void AddAd(Ad ad);
  void ClearAds();
  const Ad& GetAd() const { return m_currentAd; }

  int AdsCount() const { return static_cast<int>(m_ads.size()); }
  bool ShowAds() const { return m_locationInfo && m_locationInfo->showAds; }
  const std::string& Name() const { return m_name; }
  int32_t Index() const { return m_index; }
  bool Muted() const { return m_locationInfo && m_locationInfo->mute; }
  const std::vector<Ad>& Ads() const { return m_ads; }

 private:
  bool IsNewDay();
  std::string ListDigest() const;

  std::vector<Ad> m_ads;
  Ad m_currentAd;
  Info m_locationInfo;
  int32_t m_index = 0;
  std::string m_name;
  CrossPromotionCache* m_cache = nullptr;
  std::optional<bool> m_canShowBootsBetween;  // this process's answer

  static inline int32_t s_adsThisSession = 0;
};

}  // namespace ZQCrossPromotion
