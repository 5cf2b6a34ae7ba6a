#pragma once
// The advertising settings records: the interstitial gates and their per-location rules, the player
// ad score of the adaptive gate, the rewarded-video blocker, the start-up interstitial, the ad-break
// popup, provider lists per ad kind, ad-unit waterfalls and the mediation SDK's keys. None is in the
// constructor document, so readers treat a missing record as settings missing. Times are in ms.
#include <cstdint>
#include <memory>
#include <string>

#include "server/ServerObjectBase.h"

namespace ZQGameSettings::GameSettings {

using ZQServer::Requests::Array;
using ZQServer::Requests::ServerObjectBase;

// The rules of one interstitial location.
class InterstitialLocation : public ServerObjectBase {
 public:
  std::string location;
  bool canShow = false;
  std::int64_t cooldown = 0;
  float probability = 0;  // of a consecutive second interstitial
  bool enableAdBreakPopup = false;
  // The adaptive gate's score thresholds by opportunity count; the last one repeats.
  Array<float> impressionsThreshold;
  Array<float> noFillImpressionsThreshold;

 protected:
  void AddMappings() override;
};

// One weighted metric of the player ad score.
class Coefficient : public ServerObjectBase {
 public:
  std::string metric;  // "APR", "RAPR" or "LARV", in any letter case
  float weight = 0;
  float relativeWeight = 0;
  std::int64_t timeIntervalMs = 0;

 protected:
  void AddMappings() override;
};

class PlayerAdScore : public ServerObjectBase {
 public:
  std::int64_t maxAdTimeCompensationMs = 0;
  float noFillThresholdScaleFactor = 0;
  Array<std::shared_ptr<Coefficient>> coefficients;

 protected:
  void AddMappings() override;
};

class RewardAdBlockerSettings : public ServerObjectBase {
 public:
  bool enabled = false;
  std::int64_t duration = 0;
  std::int64_t overtimeToKill = 0;
  std::int64_t retryInterval = 0;

 protected:
  void AddMappings() override;
};

class Waterfall : public ServerObjectBase {
 public:
  std::string adUnit;  // key "ad_unit"
  bool enable = false;

 protected:
  void AddMappings() override;
};

class AdTypes : public ServerObjectBase {
 public:
  Array<std::shared_ptr<Waterfall>> interstitial;
  Array<std::shared_ptr<Waterfall>> reward;
  Array<std::shared_ptr<Waterfall>> banner;

 protected:
  void AddMappings() override;
};

class WaterfallDataSettings : public ServerObjectBase {
 public:
  std::shared_ptr<AdTypes> ios;
  std::shared_ptr<AdTypes> android;
  bool enableMultipleWaterfalls = false;
  bool enableWaterfallsShuffle = false;

 protected:
  void AddMappings() override;
};

class SplashInterstitialSettings : public ServerObjectBase {
 public:
  std::int32_t startShowingAfterBoots = 0;
  std::int32_t showEveryXBoots = 0;

 protected:
  void AddMappings() override;
};

class AdBreakPopupSettings : public ServerObjectBase {
 public:
  std::int32_t minRewardAmountInt = 0;
  std::int32_t minRewardAmountRV = 0;
  std::int32_t backgroundTransparency = 0;  // percent
  float rewardPercentageInt = 0;
  float rewardPercentageRV = 0;
  bool enableRVOption = false;
  bool noRewardOffered = false;
  std::int64_t autoplayIntAfterMs = 0;
  std::int64_t delayUntilNoThanksMs = 0;
  bool enableCollectButton = false;
  std::string backgroundColorHexCode;  // without the leading "#"

 protected:
  void AddMappings() override;
};

class AdSettings : public ServerObjectBase {
 public:
  Array<std::shared_ptr<InterstitialLocation>> interstitialLocationSettings;
  std::shared_ptr<PlayerAdScore> playerAdScore;
  std::shared_ptr<RewardAdBlockerSettings> rewardAdBlockerSettings;
  std::shared_ptr<WaterfallDataSettings> waterfallDataSettings;
  std::shared_ptr<SplashInterstitialSettings> splashInterstitialSettings;
  std::shared_ptr<AdBreakPopupSettings> adBreakPopupSettings;
  bool enableDoubleIntSystem = false;
  bool enableMetricAdaptiveAdSystem = false;
  bool rectangularBannersEnabled = false;
  bool regularBannersEnabled = true;
  bool useMainWaterfallOnly = false;
  std::int64_t bannerCountUpTime = 0;
  std::int64_t firstTimeInterstitialStartDelay = 0;
  std::int64_t interstitialGlobalCoolDown = 0;
  std::int64_t interstitialStartDelay = 0;
  std::int64_t rewardAdInterstitialCooldown = 0;
  std::int64_t interstitialNoFillCooldownTimeMs = 0;
  std::int64_t mediatorJsonMaxCount = 0;  // characters

 protected:
  void AddMappings() override;
};

// Provider names per ad kind, in order of preference.
class AdPlacementProviderWaterfall : public ServerObjectBase {
 public:
  Array<std::string> interstitial;
  Array<std::string> playable;
  Array<std::string> reward;
  Array<std::string> banner;
  Array<std::string> native;

 protected:
  void AddMappings() override;
};

// The mediation SDK's application keys and its ad-quality switch.
class AdSettingsIronSource : public ServerObjectBase {
 public:
  std::string appKeyIos;
  std::string appKeyAndroid;
  std::string appKeyChina;
  bool adQuality = false;

 protected:
  void AddMappings() override;
};

}  // namespace ZQGameSettings::GameSettings
