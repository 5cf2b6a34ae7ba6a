#pragma once
// The records of the full-screen cross-promotion ad network: the set-up with its campaign lists,
// creatives with their stages and timers, and bid predictions; and the helpers that turn their text
// codes into enumerations. Text comparisons are exact and case-sensitive. No key is uploadable.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdType.h"
#include "core/json/Value.h"
#include "server/ServerObjectDocument.h"

namespace ZQServer::Requests {

// Read inside XPromoStruct.
class XPromoCampaign : public ServerObjectDocument {
 public:
  std::string creativeID;
  std::string campaignID;
  std::string type;
  std::string clickUrl;
  std::string tenjinCampaignName;  // the campaign's name at the attribution service
  std::int32_t impressionIndex = 0;
  float probability = 0;
  float minLtv = 0;
  float maxBid = 0;
  float minBid = 0;

 protected:
  void AddMappings() override;
};

// The cross-promotion set-up that comes with the campaign list.
class XPromoStruct : public ServerObjectDocument {
 public:
  float currentLtv = 0;
  std::int32_t maxImpressionsPerSession = 0;
  std::int32_t cooldownCount = 0;
  std::int32_t cooldownMs = 0;
  Array<std::shared_ptr<XPromoCampaign>> orderedCampaigns;
  Array<std::shared_ptr<XPromoCampaign>> weightedCampaigns;

 protected:
  void AddMappings() override;
};

// One creative: the hits of the campaign-list reply.
class XPromoCreative : public ServerObjectDocument {
 public:
  class Timer : public ServerObjectDocument {
   public:
    std::string key;
    std::int32_t value = 0;

   protected:
    void AddMappings() override;
  };

  // Played in array order.
  class Stage : public ServerObjectDocument {
   public:
    std::string url;
    std::string assetType;
    Array<std::shared_ptr<Timer>> timers;

   protected:
    void AddMappings() override;
  };

  std::string name;
  std::string adType;
  std::string targetGameID;
  std::string orientation;
  Array<std::shared_ptr<Stage>> stages;

 protected:
  void AddMappings() override;
};

// A bid prediction for one creative.
class XPromoPredict : public ServerObjectDocument {
 public:
  std::string campaignId;
  std::string creativeTargetGameId;
  float bid = 0;
  float model_bid = 0;
  float ltv = 0;
  std::string adType;
  std::string adUnit;

 protected:
  void AddMappings() override;
};

class XPromoCampaignExtensions {
 public:
  enum class CampaignType : std::int32_t { ML = 0, TESTING = 1, BOOST = 2, DISABLED = 3 };

  XPromoCampaignExtensions() = delete;

  // "ml", "testing", "boost"; anything else is DISABLED.
  static CampaignType GetCampaignType(const XPromoCampaign& campaign);
  // The campaign's fields by name (the six inherited ones first, then its own in declaration
  // order), as the engine's JSON utility writes them and JSON reads that text back; none when it
  // does not read as a table. For debug dumps.
  static std::optional<ZQCore::Json::Table> GetHashtable(const XPromoCampaign& campaign);
};

class XPromoCreativeExtensions {
 public:
  enum class AdType : std::int32_t { INTERSTITIAL = 0, REWARD = 1, BANNER = 2, BIG_BANNER = 3 };
  enum class Orientation : std::int32_t { PORTRAIT = 0, LANDSCAPE = 1 };
  enum class AssetType : std::int32_t { HTML5 = 0, GIF = 1, JPG = 2, MP4 = 3, PNG = 4 };
  enum class TimerType : std::int32_t { CLOSE = 0, SKIP = 1, DURATION = 2 };

  XPromoCreativeExtensions() = delete;

  // "rv", "int", "ban", "bigban"; anything else is BANNER.
  static AdType GetAdType(const XPromoCreative& creative);
  // The advertising subsystem's type; BANNER and BIG_BANNER are both its BANNER, any other value
  // its UNKNOWN.
  static ZQAds::AdType GetAdType(AdType adType);
  // "reward", "interstitial", "banner" (for "ban" and "bigban"), else "unknown".
  static std::string GetAnalyticsAdType(const XPromoCreative& creative);
  // "landscape"; anything else is PORTRAIT.
  static Orientation GetOrientation(const XPromoCreative& creative);
  // "html5", "gif", "jpg", "mp4", "png"; anything else is HTML5.
  static AssetType GetAssetType(const XPromoCreative::Stage& stage);
  // The value of the stage's first timer keyed by the type's lower-case name; -1 when none is.
  static std::int32_t GetTimerValue(const XPromoCreative::Stage& stage, TimerType timerType);
  // As for campaigns; "stages" is a list of tables of the same form, each with its "timers".
  static std::optional<ZQCore::Json::Table> GetHashtable(const XPromoCreative& creative);
};

class XPromoPredictExtensions {
 public:
  XPromoPredictExtensions() = delete;

  // The creative's rules, over the prediction's adType.
  static XPromoCreativeExtensions::AdType GetAdType(const XPromoPredict& prediction);
  // "int", "rv", "ban", "bigban"; any other value "ban".
  static std::string GetAdType(XPromoCreativeExtensions::AdType adType);
};

}  // namespace ZQServer::Requests
