/*
 * Init starts the mediation SDK and subscribes to its completion event; the completion handler
 * then creates one loader per dealt format. Until a loader exists, its readiness check answers
 * false and its show, load and destroy calls do nothing. Each loader exposes a pending impression
 * wrapper, which the record getters read and the competitor setters fill in. The static helpers at
 * the end turn such a wrapper into an impression record or an analytics event. A null loader or
 * wrapper is an ordinary state here, so each use tests for it.
 */
#include "ads/AdsProviderIS.h"

#include <utility>

#include "ads/AdsProviderWaterfallBase.h"
#include "ads/ISFormatProviders.h"
#include "analytics/AdSchemas.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/GDPRAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/ServerAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/MediationSdk.h"
#include "server/Player.h"
#include "server/ServerEvents.h"
#include "settings/AdSettingsRecords.h"
#include "settings/GameSettings.h"

namespace ZQAds::Ads {

namespace {

// Null both without game settings and without an IronSource record in them, so callers need a
// single check.
std::shared_ptr<ZQGameSettings::GameSettings::AdSettingsIronSource> IronSourceSettings() {
  const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  return settings ? settings->adSettingsIronSource : nullptr;
}

}  // namespace

// The ad-quality starter.

ISQualityManager::ISQualityManager(std::optional<std::string> appKey) : m_appKey(std::move(appKey)) {
  const auto settings = IronSourceSettings();
  m_adQualityEnabled = settings && settings->adQuality;
  // Leaving here means no subscription. The destructor and SetConsent rely on the same flag, so it
  // must keep its value after construction.
  if (!m_adQualityEnabled) return;
  ZQCore::ServerAccess& server = ZQCore::Umbrella::Server();
  // Covers a player authenticated before this object existed; the subscription below covers those
  // who come later.
  if (server.HasServer() && server.GetHasAuthPlayer()) Initialise(server.GetPlayerID());
  using Player = ZQServer::Requests::Player;
  ZQServer::Events::ServerEvents::NewPlayer.Add(this, [this](const std::shared_ptr<Player>& player) {
    ZQCore::ServerAccess& access = ZQCore::Umbrella::Server();
    // The event can arrive without a player. The id then comes from the back end, or is empty when
    // there is no server.
    Initialise(player ? player->objectID : access.HasServer() ? access.GetPlayerID() : std::string());
  });
}

ISQualityManager::~ISQualityManager() {
  // The handler captures this, so it must not outlive the object.
  if (m_adQualityEnabled) ZQServer::Events::ServerEvents::NewPlayer.Remove(this);
}

// Can run several times in one lifetime, at construction and again per new player, so the
// configuration is built afresh on each call.
void ISQualityManager::Initialise(const std::string& playerId) {
  Engine::Mediation::AdQualityConfig config;
  config.logLevel = Engine::Mediation::AdQualityConfig::LogLevel::Info;
  config.testMode = false;
  config.userId = playerId;
  // Success and failure need nothing.
  config.onInitSuccess = [] {};
  config.onInitFailed = [](int, const std::string&) {};
  Engine::Mediation::Sdk().AdQualityInitialise(m_appKey, std::move(config));
}

void ISQualityManager::SetConsent(bool consent) {
  if (m_adQualityEnabled) Engine::Mediation::Sdk().AdQualitySetUserConsent(consent);
}

// The adapter.

AdsProviderIS::AdsProviderIS() = default;

// Only an adapter that ran Init has a handler to remove. The SDK pointer may be null at teardown,
// hence the check before use.
AdsProviderIS::~AdsProviderIS() {
  Engine::Mediation::ISdk* sdk = Engine::Mediation::InstalledSdk();
  if (m_initialised && sdk) sdk->callbacks().initializationCompleted.Remove(this);
}

void AdsProviderIS::Register() {
  RegisterProjectProvider([] { return std::make_shared<AdsProviderIS>(); });
}

// Repeat calls must do nothing: AdsProviderChecker calls Init once per listed name, and a name
// listed twice would otherwise add the handler and start the SDK twice.
void AdsProviderIS::Init(Engine::GameObject*) {
  if (m_initialised) return;
  m_initialised = true;
  std::optional<std::string> appKey = GetAppKey();
  // Created before the SetConsent call below, which forwards the answer to it.
  m_qualityManager = std::make_unique<ISQualityManager>(appKey);
  Engine::Mediation::ISdk& sdk = Engine::Mediation::Sdk();
  // Subscribed before sdk.Init, so even a completion reported during that call finds the handler.
  sdk.callbacks().initializationCompleted.Add(this, [this] { InitializationCompleted(); });
  sdk.ShouldTrackNetworkState(true);
  sdk.SetManualLoadRewardedVideo(true);
  // The false is ignored. An answer already given reaches the SDK before it starts; without one
  // this call sends nothing.
  SetConsent(false);
  sdk.Init(appKey, {UNIT_REWARDED, UNIT_INTERSTITIAL, UNIT_BANNER});
}

// Reads the format flags at the moment of completion, so a format must be dealt before then to get
// its loader. The null checks keep an existing loader, with its pending ad, if the event fires
// again.
void AdsProviderIS::InitializationCompleted() {
  if (IsProvidingInterstitials() && !m_interstitialsProvider) {
    m_interstitialsProvider = std::make_shared<ISInterstitialsProvider>(this);
  }
  if (IsProvidingRewardVideo() && !m_rewardVideosProvider) {
    m_rewardVideosProvider = std::make_shared<ISRewardVideosProvider>(this);
  }
  if (IsProvidingBanner() && !m_bannersProvider) m_bannersProvider = std::make_shared<ISBannersProvider>(this);
}

bool AdsProviderIS::IsInterstitialReady() {
  return m_initialised && m_interstitialsProvider && m_interstitialsProvider->IsAdReady();
}

bool AdsProviderIS::IsRewardedVideoAvailable(const std::string&) {
  return m_initialised && m_rewardVideosProvider && m_rewardVideosProvider->IsAdReady();
}

void AdsProviderIS::ShowInterstitial(const std::string& location, ShowCalledCallback adShowCalledCallback) {
  if (!IsInterstitialReady()) return;
  m_interstitialsProvider->ShowAd(location);
  // The callback follows ShowAd here, while ShowRewardedVideo runs it first. When no ad is ready
  // it does not run in either method.
  if (adShowCalledCallback) adShowCalledCallback();
}

void AdsProviderIS::ShowRewardedVideo(const std::string& location, ShowCalledCallback adShowCalledCallback) {
  if (!IsRewardedVideoAvailable(location)) return;
  if (adShowCalledCallback) adShowCalledCallback();
  m_rewardVideosProvider->ShowAd(location);
}

void AdsProviderIS::ClearInterstitial() {
  if (m_interstitialsProvider) m_interstitialsProvider->ClearCurrentAd();
}

void AdsProviderIS::LoadBanner() {
  if (m_initialised && m_bannersProvider) m_bannersProvider->ShowAds();
}

void AdsProviderIS::DestroyBanner() {
  if (m_initialised && m_bannersProvider) m_bannersProvider->StopAds();
}

// Passes the enum's number, 1 for TOP and 2 for BOTTOM, and only once the banner loader exists.
void AdsProviderIS::SetBannerPosition(BannerPosition pos) {
  if (m_bannersProvider) m_bannersProvider->SetBannerPosition(static_cast<int32_t>(pos));
}

// Goes straight to the SDK rather than through the banner loader, so it neither starts nor stops
// that loader.
void AdsProviderIS::SetBannersVisible(bool visible) {
  if (visible) {
    Engine::Mediation::Sdk().DisplayBanner();
  } else {
    Engine::Mediation::Sdk().HideBanner();
  }
}

void AdsProviderIS::SetConsent(bool) {
  if (!ZQCore::Umbrella::GDPR().HasAnsweredGDPR()) return;
  const bool consent = ZQCore::Umbrella::GDPR().HasGivenConsent();
  Engine::Mediation::Sdk().SetConsent(consent);
  // The manager is null until Init has created it, yet consent can be set earlier.
  if (m_qualityManager) m_qualityManager->SetConsent(consent);
}

// The SDK hears of every pause change. Of the pending wrappers, only the interstitial and rewarded
// ones are told; the banner's is not.
void AdsProviderIS::OnApplicationPause(bool isPaused) {
  Engine::Mediation::Sdk().OnApplicationPause(isPaused);
  if (auto wrapper = PendingIntImpressionData()) wrapper->OnApplicationPause(isPaused);
  if (auto wrapper = PendingRVImpressionData()) wrapper->OnApplicationPause(isPaused);
}

// Returns shared ownership, so the wrapper stays alive for the caller even if the loader moves on
// to another ad.
std::shared_ptr<ISImpressionDataWrapper> AdsProviderIS::PendingIntImpressionData() const {
  return m_interstitialsProvider ? m_interstitialsProvider->PendingImpressionData() : nullptr;
}

std::shared_ptr<ISImpressionDataWrapper> AdsProviderIS::PendingRVImpressionData() const {
  return m_rewardVideosProvider ? m_rewardVideosProvider->PendingImpressionData() : nullptr;
}

std::shared_ptr<ISImpressionDataWrapper> AdsProviderIS::PendingBannerImpressionData() const {
  return m_bannersProvider ? m_bannersProvider->PendingImpressionData() : nullptr;
}

// A missing ad unit or network becomes an empty string, but a missing revenue is passed on as it
// is, so the waterfall can tell "no bid" from a bid of zero.
std::optional<CoreMediatorImpressionData> AdsProviderIS::RecordOf(const ISImpressionDataWrapper* wrapper,
                                                                  AdFormat format) {
  if (!wrapper || !wrapper->GetImpressionData()) return std::nullopt;
  const Engine::Mediation::AdInfo& info = *wrapper->GetImpressionData();
  const std::string adUnit = info.adUnit.value_or("");
  return CoreMediatorImpressionData(wrapper->GetAdUniqueID(), format, GetAdFormatStandard(adUnit), adUnit,
                                    info.revenue, wrapper->GetJsonRepresentation(), PROVIDER_NAME,
                                    info.adNetwork.value_or(""));
}

std::optional<CoreMediatorImpressionData> AdsProviderIS::GetCoreInterstitialImpressionData() {
  // The temporary shared pointer lives until the end of the full expression, so the raw pointer
  // stays valid throughout RecordOf.
  return RecordOf(PendingIntImpressionData().get(), AdFormat::INTERSTITIAL);
}

std::optional<CoreMediatorImpressionData> AdsProviderIS::GetCoreRewardImpressionData() {
  return RecordOf(PendingRVImpressionData().get(), AdFormat::REWARD);
}

std::optional<CoreMediatorImpressionData> AdsProviderIS::GetCoreBannerImpressionData() {
  return RecordOf(PendingBannerImpressionData().get(), AdFormat::BANNER);
}

void AdsProviderIS::SetCompetitorDataInterstitial(CoreCompetitorImpressionData data) {
  // The data belongs to the ad pending now; with no pending wrapper it is dropped.
  if (auto wrapper = PendingIntImpressionData()) wrapper->SetCompetitorImpressionData(std::move(data));
}

void AdsProviderIS::SetCompetitorDataRewarded(CoreCompetitorImpressionData data) {
  if (auto wrapper = PendingRVImpressionData()) wrapper->SetCompetitorImpressionData(std::move(data));
}

void AdsProviderIS::SetCompetitorDataBanner(CoreCompetitorImpressionData data) {
  if (auto wrapper = PendingBannerImpressionData()) wrapper->SetCompetitorImpressionData(std::move(data));
}

std::optional<std::string> AdsProviderIS::GetAppKey() {
  const auto settings = IronSourceSettings();
  if (!settings) return std::nullopt;
  return settings->appKeyAndroid;
}

std::string AdsProviderIS::GetAdFormatStandard(const std::string& adFormat) {
  return adFormat == "rewarded_video" ? std::string("reward") : adFormat;
}

int64_t AdsProviderIS::GetMediatorJsonMaxCount() { return AdsProviderWaterfallBase::GetMediatorJsonMaxCount(); }

std::string AdsProviderIS::ReturnAllCompetitorsAuctionResultJson(ISImpressionDataWrapper& wrapper) {
  std::optional<std::string> text = wrapper.GetCompetitorImpressionData().AllCompetitorsAuctionResultJson;
  // Without an auction result, the wrapper's own JSON stands in under the provider name, as
  // {"IronSource":...}.
  if (!text || text->empty()) text = std::string("{\"") + PROVIDER_NAME + "\":" + wrapper.GetJsonRepresentation() + "}";
  // The limit is inclusive and counts bytes. With a limit of 4000, a text of 4000 is returned
  // whole, and one of 4001 is replaced by a short error object that states its size.
  if (static_cast<int64_t>(text->size()) <= GetMediatorJsonMaxCount()) return *text;
  return "{\"Error\": \"Json Size Too Big, Size: " + std::to_string(text->size()) + " For " + PROVIDER_NAME + " \"}";
}

void AdsProviderIS::SendCustomImpressionData(ISImpressionDataWrapper* wrapper, const std::string& type,
                                             bool sendInstantly) {
  if (!wrapper || !wrapper->GetImpressionData()) return;
  const Engine::Mediation::AdInfo& info = *wrapper->GetImpressionData();
  // Stays at its defaults unless a competitor setter filled the wrapper earlier, so that must
  // happen before the event is sent.
  const CoreCompetitorImpressionData competitor = wrapper->GetCompetitorImpressionData();
  ZQAnalytics::Analytics::AdImpressionUnifiedSchema::Impression impression;
  impression.adType = type;
  impression.mediatorName = PROVIDER_NAME;
  impression.adUnitId = info.adUnit;
  impression.adUnitName = info.instanceName;
  impression.adUnitFormat = GetAdFormatStandard(info.adUnit.value_or(""));
  impression.location = wrapper->AdImpressionLocation();
  impression.publisherRevenue = wrapper->GetRevenue();
  impression.competitorBestBid = competitor.CompetitorBestBid;
  impression.competitorBestMediatorName = competitor.CompetitorName;
  impression.competitorsAuctionResultJson = ReturnAllCompetitorsAuctionResultJson(*wrapper);
  impression.networkName = info.adNetwork;
  impression.networkPlacementId = info.instanceId;
  impression.adUniqueId = wrapper->GetAdUniqueID();
  impression.creativeId = "";
  impression.loadTime = wrapper->GetLoadDuration();
  impression.abGroup = info.ab;
  impression.segmentName = info.segmentName;
  impression.lifetimeRevenue = info.lifetimeRevenue;
  ZQCore::Umbrella::Analytics().AddEvent(
      std::make_shared<ZQAnalytics::Analytics::AdImpressionUnifiedSchema>(impression));
  // Flushing comes after AddEvent, so that this impression is part of what is flushed.
  if (sendInstantly) ZQCore::Umbrella::Analytics().FlushSession();
}

}  // namespace ZQAds::Ads
