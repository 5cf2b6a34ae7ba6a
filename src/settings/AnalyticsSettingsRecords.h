#pragma once
// The settings records of analytics upload and sampling, attribution custom events, consent, the
// rating prompt, the in-app survey and the two cross-promotion systems. Of these only the consent and
// rating records are in the constructor document. The two attribution providers' records are nested
// in the document class.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/ServerObjectBase.h"

namespace ZQGameSettings::GameSettings {

using ZQServer::Requests::Array;
using ZQServer::Requests::ServerObjectBase;

class AnalyticsSamplingSettings : public ServerObjectBase {
 public:
  // One sampling rule: the event names are allowed (white list) or blocked for the providers.
  class List : public ServerObjectBase {
   public:
    bool isWhiteList = false;
    Array<std::string> providers;
    Array<std::string> events;

   protected:
    void AddMappings() override;
  };

  Array<std::string> nimbaMandatoryEvents;
  Array<std::shared_ptr<List>> samplingLists;

 protected:
  void AddMappings() override;
};

// The analytics collector upload. Three fields have no key; the cache files keep them.
class FirehoseSettings : public ServerObjectBase {
 public:
  bool enabled = false;
  std::int32_t countToSend = 0;
  std::string streamName;
  std::string cognitoIdentityPoolID;
  std::string cognitoRegion;
  std::string apiEndPoint;  // absent or empty: the built-in collector address
  bool debugMode = false;

 protected:
  void AddMappings() override;
};

// One custom attribution event; an event name the list lacks is not sent.
class CustomEventSettings : public ServerObjectBase {
 public:
  std::string eventName;
  bool enabled = false;
  Array<std::int32_t> eventValues;

 protected:
  void AddMappings() override;
};

// Consent.
class GDPR : public ServerObjectBase {
 public:
  // The regions in which consent is required, unless the back end sends a non-empty list.
  static const std::vector<std::string>& DefaultEuCountries();

  bool enabled = false;
  bool enableGoogleGDPR = false;
  std::int32_t bootsRequired = 0;
  std::int32_t sessionsRequired = 0;
  bool allowNoConsent = false;
  Array<std::string> euCountries = DefaultEuCountries();
  bool useAltText = false;
  bool nativeRating = false;
  bool useOneTapGDPRPopUp = false;
  std::int32_t showGDPRReminderEveryX = 2;
  bool isReminderLocationTopOfScreen = false;
  bool isReminderLocationMiddleOfScreen = false;
  bool isGDPRReminderAutoClose = false;
  float gdprAutoCloseTimer = 0;
  float interstitialGlobalCoolDownNoConsentMultiplier = 1.0f;
  std::string privacyPolicyLink;

 protected:
  void AddMappings() override;
};

// The rating prompt.
class RatingsSettings : public ServerObjectBase {
 public:
  bool enabled = false;
  bool native = false;
  std::int32_t ratingReviewThreshold = 4;  // stars from which the store review is offered
  std::int32_t showAfterXGames = 2;

 protected:
  void AddMappings() override;
};

class SurveyGameSettings : public ServerObjectBase {
 public:
  bool enabled = false;
  std::string surveyUrl;
  std::int32_t timesToShowSurvey = 0;
  std::int32_t firstShowAfterXBoots = 0;
  std::int32_t firstShowAfterXGames = 0;
  std::int32_t loopShowAfterXBoots = 0;
  std::int32_t loopShowAfterXGames = 0;

 protected:
  void AddMappings() override;
};

// The older location-based cross-promotion. Times in ms.
class CrossPromotionSettings : public ServerObjectBase {
 public:
  std::int64_t maxAdDownloadTime = 0;
  std::int64_t ambientImageBackupDisplayTime = 0;  // key "imageBackupDisplayTime"
  bool noAdsGivesBootAds = false;
  std::int64_t videoCacheExpireTime = 0;

 protected:
  void AddMappings() override;
};

// The full-screen cross-promotion network and the low-end device tests.
class XPromoSettings : public ServerObjectBase {
 public:
  std::string privacyURL;  // the empty text by default, never none
  std::int32_t testingAdsResetTime = 0;  // s
  std::int32_t systemMemorySize = 0;     // MB
  std::string systemVersion;
  std::string appstoreWebsiteUserAgent;
  bool interstitialNoFillAllowed = false;
  bool rewardNoFillAllowed = false;
  bool onlyNoFillMode = false;
  bool simulationMode = false;
  bool enableXPromo = false;
  bool enableLowEndDeviceSupportTest = false;
  float testingAdProbabilityMargin = 0;
  float testingAdExclusiveProbability = 0;
  bool useAdExclusiveFlag = false;
  std::int64_t xPromoNoFillCooldown = 0;  // ms

 protected:
  void AddMappings() override;
};

}  // namespace ZQGameSettings::GameSettings
