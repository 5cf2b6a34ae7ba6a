#pragma once
// The settings records of the core, device and economy services: audio switches, the forced
// connection check, the advertising-identifier prompt, store links, local notifications, web images,
// the location-data SDK, the load gate, the transaction journal and the no-ads products. Plain data
// read from the settings document; no key is uploadable.
#include <cstdint>
#include <memory>
#include <string>

#include "server/ServerObjectBase.h"

namespace ZQGameSettings::GameSettings {

using ZQServer::Requests::Array;
using ZQServer::Requests::ServerObjectBase;

// The audio manager treats a missing record as both switches on; the record itself starts muted.
class AudioSettings : public ServerObjectBase {
 public:
  bool enableMusic = false;
  bool enableSFX = false;

 protected:
  void AddMappings() override;
};

class ForceConnectionSettings : public ServerObjectBase {
 public:
  std::int32_t showAfterXBoots = 0;
  std::int32_t showAfterXSessions = 0;
  std::int32_t showAfterXGames = 0;
  bool enabled = false;

 protected:
  void AddMappings() override;
};

// The advertising-identifier permission prompt.
class ZQIDFASettings : public ServerObjectBase {
 public:
  bool delayGDPRshow = false;
  bool enabled = true;
  bool softForceAccept = true;
  bool showSoftMessage = true;
  bool useQuorvoStyleOnSoft = true;
  bool showOnOldOS = true;

 protected:
  void AddMappings() override;
};

class Links : public ServerObjectBase {
 public:
  std::string appstoreIOSURL;
  std::string appstoreAndroidURL;
  std::string publishingLink;
  std::string publishingBannerURI;

 protected:
  void AddMappings() override;
};

// One local notification: its delay from scheduling and the localisation keys of its texts.
class PushNotificationInfo : public ServerObjectBase {
 public:
  std::int64_t timeInMilliSeconds = 0;
  std::string title;
  std::string message;
  std::string messageId;

 protected:
  void AddMappings() override;
};

class PushNotificationSettings : public ServerObjectBase {
 public:
  bool registerForNotifications = false;
  std::int32_t bootsRequired = 0;
  std::int32_t sessionsRequired = 0;
  std::int32_t playsRequired = 0;

 protected:
  void AddMappings() override;
};

class WebImageSettings : public ServerObjectBase {
 public:
  std::int64_t imageCacheTimeout = 0;  // ms

 protected:
  void AddMappings() override;
};

// The location-data SDK.
class HuqSettings : public ServerObjectBase {
 public:
  Array<std::string> huqCountries;
  bool initialiseHuqSDK = false;

 protected:
  void AddMappings() override;
};

class NimbaSettings : public ServerObjectBase {
 public:
  std::string productCodeForLocaleIOS;

 protected:
  void AddMappings() override;
};

class GameCoreSettings : public ServerObjectBase {
 public:
  std::int64_t timeoutOnSubsequentBoots = 1000;  // ms the load gate waits on later boots
  bool enableBankAnalytics = false;

 protected:
  void AddMappings() override;
};

// The economy's local transaction journal; the journal raises values below its own floors.
class MutationHistorySettings : public ServerObjectBase {
 public:
  std::int32_t defaultTimeOut = 10;
  std::int32_t defaultPositiveMutationsCount = 10;

 protected:
  void AddMappings() override;
};

class MarketSettings : public ServerObjectBase {
 public:
  std::string noAdsClientID;
  std::string noAdsCloseBannerClientID;  // key "noAdsIDForBannerClose"

 protected:
  void AddMappings() override;
};

}  // namespace ZQGameSettings::GameSettings
