#include "app/Game.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ads/AdsInterface.h"
#include "ads/ClearInterstitialPopUp.h"
#include "ads/AdBreakPopup.h"
#include "ads/BannerBackground.h"
#include "ads/RewardAdBlocker.h"
#include "ads/AdEvents.h"
#include "ads/AdsManager.h"
#include "ads/AdsProviderIS.h"
#include "engine/MediationSdk.h"
#include "analytics/AppsFlyerProvider.h"
#include "analytics/FirehoseProvider.h"
#include "analytics/GDPRData.h"
#include "analytics/GDPRInterface.h"
#include "analytics/PopUpGDPR.h"
#include "analytics/RatingInterface.h"
#include "app/AnalyticsLog.h"
#include "app/DeviceFacts.h"
#include "app/GamePlayers.h"
#include "app/GameServerInterface.h"
#include "app/MainScene.h"
#include "app/SplashScreens.h"
#include "app/SimulatedMediation.h"
#include "app/SimulatedPlugins.h"
#include "core/Bootstrap.h"
#include "core/audio/AudioInterface.h"
#include "core/audio/AudioSoundList.h"
#include "engine/Audio.h"
#include "core/events/CoreEvents.h"
#include "core/huq/ZQHuqNativeWrapper.h"
#include "core/interface/CoreInputInterface.h"
#include "core/interface/CoreUIInterface.h"
#include "core/interface/SaveDataInterface.h"
#include "core/loading/SplashScreenInterface.h"
#include "core/loading/ZQLoadEvents.h"
#include "core/loading/ZQLoadGameSettings.h"
#include "core/ui/DefaultTemplates.h"
#include "core/ui/PopUpBase.h"
#include "core/services/IUseStatsManager.h"
#include "core/ui/QuorvoCanvas.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/ServerAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/NTPServerTimeManager.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/webresources/ContentDelivery.h"
#include "economy/Currencies.h"
#include "economy/MarketEvents.h"
#include "economy/MarketInterface.h"
#include "economy/SpecialOfferPopup.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/DeviceClock.h"
#include "engine/EventSystem.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Identifiers.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/ProtectedStore.h"
#include "engine/Random.h"
#include "engine/Scenes.h"
#include "engine/Time.h"
#include "engine/Statics.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "frontend/GameCoreInterface.h"
#include "frontend/GameCoreEvents.h"
#include "frontend/SwervixRateUsPopUp.h"
#include "gameplay/ProjectSaveDataInterface.h"
#include "settings/GameSettingsEvents.h"
#include "settings/GameSettingsInterface.h"
#include "server/Player.h"
#include "server/EconomyRecords.h"
#include "server/PopupForceUpgrade.h"
#include "settings/GameSettingsScriptable.h"
#include "server/Server.h"
#include "server/ServerEvents.h"
#include "settings/ClientABTestScriptable.h"
#include "xpromo/CrossPromotionInterface.h"
#include "xpromo/CrossPromotionWidgets.h"
#include "xpromo/XPromoLowLatencyRequests.h"

namespace Swervix::App {
namespace {

std::atomic<bool>* g_stopFlag = nullptr;

extern "C" void OnStopSignal(int) {
  if (g_stopFlag) g_stopFlag->store(true);
}

constexpr double FIXED_FRAME = 1.0 / 60.0;

// What the running session reports to, and whether a save of it failed.
struct Session {
  std::ostream* out = nullptr;
  bool saveFailed = false;
};
Session* g_session = nullptr;

void Report(const std::string& line) {
  if (g_session && g_session->out) *g_session->out << "swervix: " << line << std::endl;
}

void Say(const RunContext& context, const std::string& line) {
  if (context.out) *context.out << "swervix: " << line << std::endl;
}

void Fail(const RunContext& context, const std::string& line) {
  if (context.err) {
    *context.err << "swervix: " << line << std::endl;
  } else {
    Engine::Log::Error(line);
  }
}

// "save data written", or what did not reach storage since the last report.
std::string SaveOutcome() {
  const std::vector<std::string> failures = Engine::AtomicFile::TakeFailures();
  if (failures.empty()) return "save data written";
  if (g_session) g_session->saveFailed = true;
  // The same write failing again (each save retries what is pending) is named once, with a count.
  std::vector<std::pair<std::string, int>> named;
  for (const std::string& failure : failures) {
    auto it = std::find_if(named.begin(), named.end(), [&](const auto& entry) { return entry.first == failure; });
    if (it == named.end()) {
      named.emplace_back(failure, 1);
    } else {
      ++it->second;
    }
  }
  std::string line = "save failed: ";
  for (size_t i = 0; i < named.size(); ++i) {
    line += (i ? "; " : "") + named[i].first;
    if (named[i].second > 1) line += " (" + std::to_string(named[i].second) + " times)";
  }
  return line;
}

using ZQCore::Events::CoreEvents;
using ZQServer::Events::ServerEvents;
using SettingsEvents = ZQGameSettings::GameSettings::GameSettingsEvents;
using ZQGameCore::LoadGame::ZQLoadEvents;
using ZQGameCore::LoadGame::ZQLoadGameSettings;

// The game's client A/B tests.
constexpr const char* CLIENT_AB_TESTS = "Configs/ClientABTests";
// Where the attribution SDK's account key comes from.
constexpr const char* ATTRIBUTION_KEY_VARIABLE = "SWERVIX_ATTRIBUTION_KEY";
// The default settings document shipped with the game.
constexpr const char* DEFAULT_SETTINGS_ASSET = "Configs/GameSettings";

// Prints what the services announce. It wakes with the first scene, ahead of the start-up component,
// so it hears the events raised during start-up too.
class BootReporter final : public Engine::Component {
 protected:
  void Awake() override {
    DontDestroyOnLoad(this);
    CoreEvents::OnSplashScreenCompleted.Add(this, &BootReporter::OnSplashScreenCompleted);
    CoreEvents::lowPriorityOnApplicationPause.Add(this, &BootReporter::OnApplicationPauseCompleted);
    CoreEvents::lowPriorityOnApplicationQuit.Add(this, &BootReporter::OnApplicationQuitCompleted);
    ServerEvents::NewPlayer.Add(this, &BootReporter::OnNewPlayer);
    ServerEvents::GotPlayer.Add(this, &BootReporter::OnGotPlayer);
    CoreEvents::PopupShown.Add(this, &BootReporter::OnPopupShown);
    CoreEvents::PopupClosed.Add(this, &BootReporter::OnPopupClosed);
    SettingsEvents::GameSettingsUpdated.Add(this, &BootReporter::OnGameSettingsUpdated);
    ZQLoadGameSettings::OnTimerRunOut.Add(this, &BootReporter::OnSettingsWaitRanOut);
    ZQLoadEvents::LoadScreenClosedEvent.Add(this, &BootReporter::OnLoadScreenClosed);
    CoreEvents::OnCanvasChanged.Add(this, &BootReporter::OnCanvasChanged);
    ZQGameCore::GameCoreEvents::MoneyValueChanged.Add(this, &BootReporter::OnMoneyValueChanged);
    ZQMarket::MarketEvents::ProductsFetched.Add(this, &BootReporter::OnProductsFetched);
    ZQAds::Ads::AdEvents::InterstitialAdShown.Add(this, &BootReporter::OnInterstitialAdShown);
    ZQAds::Ads::AdEvents::AdBreakFinishedEvent.Add(this, &BootReporter::OnAdBreakFinished);
  }
  void OnDestroy() override {
    CoreEvents::OnSplashScreenCompleted.Remove(this, &BootReporter::OnSplashScreenCompleted);
    CoreEvents::lowPriorityOnApplicationPause.Remove(this, &BootReporter::OnApplicationPauseCompleted);
    CoreEvents::lowPriorityOnApplicationQuit.Remove(this, &BootReporter::OnApplicationQuitCompleted);
    ServerEvents::NewPlayer.Remove(this, &BootReporter::OnNewPlayer);
    ServerEvents::GotPlayer.Remove(this, &BootReporter::OnGotPlayer);
    CoreEvents::PopupShown.Remove(this, &BootReporter::OnPopupShown);
    CoreEvents::PopupClosed.Remove(this, &BootReporter::OnPopupClosed);
    SettingsEvents::GameSettingsUpdated.Remove(this, &BootReporter::OnGameSettingsUpdated);
    ZQLoadGameSettings::OnTimerRunOut.Remove(this, &BootReporter::OnSettingsWaitRanOut);
    ZQLoadEvents::LoadScreenClosedEvent.Remove(this, &BootReporter::OnLoadScreenClosed);
    CoreEvents::OnCanvasChanged.Remove(this, &BootReporter::OnCanvasChanged);
    ZQGameCore::GameCoreEvents::MoneyValueChanged.Remove(this, &BootReporter::OnMoneyValueChanged);
    ZQMarket::MarketEvents::ProductsFetched.Remove(this, &BootReporter::OnProductsFetched);
    ZQAds::Ads::AdEvents::InterstitialAdShown.Remove(this, &BootReporter::OnInterstitialAdShown);
    ZQAds::Ads::AdEvents::AdBreakFinishedEvent.Remove(this, &BootReporter::OnAdBreakFinished);
  }
  // The first banner on screen.
  void LateUpdate() override {
    if (m_bannerShown) return;
    const Engine::Mediation::SimulatedSdk* sdk = Engine::Mediation::Simulated();
    if (!sdk || !sdk->bannerVisible()) return;
    m_bannerShown = true;
    Report("banner shown");
  }

 private:
  void OnSplashScreenCompleted(bool comingFromSplash) {
    Report(comingFromSplash ? "splash completed: boot events queue started"
                            : "no splash screen: boot events queue started during start-up");
  }
  void OnApplicationPauseCompleted(bool pause) {
    Report(pause ? "focus lost: pause sequence run, " + SaveOutcome() : "focus gained: resume sequence run");
  }
  void OnApplicationQuitCompleted() { Report("quit sequence run, " + SaveOutcome()); }
  void OnNewPlayer(const std::shared_ptr<ZQServer::Requests::Player>& player) {
    Report("player created " + player->objectID);
  }
  void OnGotPlayer(const std::shared_ptr<ZQServer::Requests::Player>& player) {
    Report("player fetched " + player->objectID);
  }
  void OnPopupShown(ZQCore::PopUpBase* popup) {
    Report("popup opened: " + popup->gameObject()->name());
    if (dynamic_cast<ZQAds::UI::RewardAdBlocker*>(popup)) Report("reward blocker up");
    if (dynamic_cast<ZQAds::UI::AdBreakPopup*>(popup)) Report("ad break");
  }
  void OnPopupClosed(ZQCore::PopUpBase* popup) {
    Report("popup closed: " + popup->gameObject()->name());
    if (dynamic_cast<ZQAds::UI::RewardAdBlocker*>(popup)) Report("reward blocker gone");
  }
  void OnGameSettingsUpdated() { Report("remote settings arrived"); }
  void OnInterstitialAdShown(const std::string& location) { Report("interstitial " + location + " shown"); }
  void OnAdBreakFinished(int64_t coins) { Report("ad break: +" + std::to_string(coins) + " coins"); }
  void OnSettingsWaitRanOut() { Report("no remote settings after " + Seconds() + ": the main scene may load"); }
  void OnLoadScreenClosed() { Report("loading screen closed after " + Seconds()); }
  void OnCanvasChanged() { Report("scene " + Engine::Scenes::activeSceneName() + " activated: its canvas took over"); }
  void OnMoneyValueChanged(int64_t money, const std::string& currencyID, int64_t diff) {
    Report((currencyID.empty() ? std::string("money") : currencyID + "s") + ": " + std::to_string(money) + " (" +
           (diff < 0 ? "" : "+") + std::to_string(diff) + ")");
  }
  // The cars and themes on sale, each with its coin cost when it has one.
  void OnProductsFetched() {
    for (const char* category : {"car", "theme"}) {
      std::string line;
      for (const auto& product : ZQCore::Umbrella::Market().Deprecated().GetAllShopProducts(category, false)) {
        line += (line.empty() ? " " : ", ") + product->code;
        if (!product->priceCountry.empty()) line += " " + product->priceCountry + " coin";
      }
      Report(std::string("catalogue ") + category + ":" + (line.empty() ? " none" : line));
    }
  }
  bool m_bannerShown = false;

  static std::string Seconds() {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", Engine::Time::realtimeSinceStartup());
    return text;
  }
};

// The SDK's root canvas, under a parent object so that it can be kept across scene loads. Its
// safe-area canvas keeps the game's screens clear of notches; popups cover the whole screen. The
// parent's canvas is the one the race's start-up points at the scene camera.
Engine::GameObject* BuildRootCanvas() {
  Engine::GameObject* root = Engine::GameObject::Create("UI");
  root->AddComponent<Engine::Canvas>();
  Engine::GameObject* object = Engine::GameObject::Create("Canvas");
  object->transform()->SetParent(root->transform(), false);
  object->AddComponent<Engine::Canvas>();
  auto* scaler = object->AddComponent<Engine::CanvasScaler>();
  scaler->SetUiScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1080, 1920});
  scaler->SetMatchWidthOrHeight(0.5f);
  object->AddComponent<Engine::GraphicRaycaster>();

  Engine::GameObject* safeArea = Engine::GameObject::Create("SafeArea");
  safeArea->transform()->SetParent(object->transform(), false);
  auto* safeAreaCanvas = safeArea->AddComponent<Engine::Canvas>();
  Engine::RectTransform* rect = safeArea->AddComponent<Engine::RectTransform>();
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetSizeDelta({0, 0});

  auto* quorvo = object->AddComponent<ZQCore::QuorvoCanvas>();
  quorvo->m_canvas = safeAreaCanvas;
  return object;
}

// Last in the start-up order, so it wakes only once every service exists.
class StartUpCompleteReporter final : public Engine::Component {
 protected:
  void Awake() override {
    Report("start-up complete");
    if (const auto* stats = ZQCore::Umbrella::Core().GetUseStats()) {
      Report("use statistics: boot " + std::to_string(stats->GetNumberOfBoots()) + " (" +
             std::to_string(stats->GetNumberOfBootsThisVersion()) + " this version), sessions " +
             std::to_string(stats->GetNumberOfSessions()) + ", plays " + std::to_string(stats->GetTotalNumberOfPlays()));
    }
    ReportAdProviders();
  }

 private:
  // The providers each ad system resolved from the settings at start-up.
  static void ReportAdProviders() {
    auto* ads = Engine::Object::FindObjectOfType<ZQAds::Ads::AdsManager>();
    if (!ads || ads->AdSystems().empty()) return;
    std::string line = "ad providers:";
    for (const ZQAds::Ads::AdSystemBase* system : ads->AdSystems()) {
      std::string names;
      if (const auto* waterfall = system->ProvidersWaterfall()) {
        for (const auto& provider : waterfall->GetListOfProviders()) {
          names += (names.empty() ? "" : ", ") + provider->GetProviderName();
        }
      }
      line += (line.back() == ':' ? " " : "; ") + system->SystemName() + " " + (names.empty() ? "none" : names);
    }
    Report(line);
    // Heard after the adapter's own listener, so its loaders exist by then.
    static const int key = 0;
    Engine::Mediation::Sdk().callbacks().initializationCompleted.Add(&key, [] { ReportAdsServed(); });
  }

  // The formats each mediation adapter made a loader for once its SDK started.
  static void ReportAdsServed() {
    auto* ads = Engine::Object::FindObjectOfType<ZQAds::Ads::AdsManager>();
    if (!ads) return;
    for (const auto& provider : ads->ProvidersToUse()) {
      const auto* adapter = dynamic_cast<const ZQAds::Ads::AdsProviderIS*>(provider.get());
      if (!adapter) continue;
      std::string formats;
      if (adapter->interstitials()) formats += "Interstitials";
      if (adapter->rewardVideos()) formats += std::string(formats.empty() ? "" : ", ") + "Reward Videos";
      if (adapter->banners()) formats += std::string(formats.empty() ? "" : ", ") + "Banners";
      Report("ads: " + std::string(ZQAds::Ads::AdsProviderIS::PROVIDER_NAME) + " serves " +
             (formats.empty() ? "nothing" : formats));
    }
  }
};

// The boot scene's authored audio: the sound list asset stays with the scene object that names it.
class AuthoredAudio final : public Engine::Component {
 public:
  std::shared_ptr<ZQAudio::AudioSoundList> soundList;
};

// The mixer (its groups in channel order), its four snapshots and the sound list. Nothing is heard,
// so the clips are silent ones of the lengths the sounds have.
void AuthorAudioAssets(ZQAudio::AudioInterface* audio) {
  const char* music = "Music";
  const char* sfx = "SFX";
  const std::vector<std::string> effects = {sfx, "CarEngine", "CarCrash", "Ticking", "CarSkid", "CarPreEngine"};
  audio->m_audioMixer = Engine::AudioMixer::Create(
      "Master", {"Master", music, sfx, "CarEngine", "CarCrash", "Ticking", "CarSkid", "CarPreEngine"});
  std::vector<std::string> all = effects;
  all.insert(all.begin(), {"Master", music});
  std::vector<std::string> sfxOnly = effects;
  sfxOnly.insert(sfxOnly.begin(), "Master");
  audio->m_allSnapshot = audio->m_audioMixer->AddSnapshot("All", all);
  audio->m_noneSnapshot = audio->m_audioMixer->AddSnapshot("None", {});
  audio->m_musicSnapshot = audio->m_audioMixer->AddSnapshot("Music", {"Master", music});
  audio->m_sfxSnapshot = audio->m_audioMixer->AddSnapshot("SFX", sfxOnly);

  auto sounds = std::make_shared<ZQAudio::AudioSoundList>();
  auto clip = [](const char* name, float seconds, float volume = 1.0f) {
    auto reference = std::make_shared<ZQAudio::AudioClipReference>();
    reference->audioClip = Engine::AudioClip::Create(name, seconds);
    reference->volume = volume;
    return reference;
  };
  // Short interface sounds, then the game's, then the loops and the music.
  const float shortSound = 0.25f;
#define SWERVIX_AUTHOR_SOUND(name) sounds->name = clip(#name, shortSound);
  SWERVIX_AUDIO_SOUNDS(SWERVIX_AUTHOR_SOUND)
#undef SWERVIX_AUTHOR_SOUND
  const struct {
    ZQAudio::AudioSoundList::ClipRef ZQAudio::AudioSoundList::*sound;
    float seconds;
  } lengths[] = {
      {&ZQAudio::AudioSoundList::TICKING_LOOP, 1.0f},       {&ZQAudio::AudioSoundList::TICKING_FINISHED, 1.5f},
      {&ZQAudio::AudioSoundList::LEVEL_UP, 2.0f},           {&ZQAudio::AudioSoundList::WIN_FANFARE, 3.0f},
      {&ZQAudio::AudioSoundList::CAR_STARTER_LOOP, 1.0f},   {&ZQAudio::AudioSoundList::CAR_START, 1.5f},
      {&ZQAudio::AudioSoundList::CAR_LOOP, 2.0f},           {&ZQAudio::AudioSoundList::CAR_CRASH, 1.5f},
      {&ZQAudio::AudioSoundList::GIFT_BOX_OPEN, 1.0f},      {&ZQAudio::AudioSoundList::DOORS_OPEN, 1.0f},
      {&ZQAudio::AudioSoundList::CAR_JUMPS_DOWN_TO_TRACK, 1.0f},
      {&ZQAudio::AudioSoundList::MUSIC_MAIN, 90.0f},        {&ZQAudio::AudioSoundList::MusicMain, 90.0f},
      {&ZQAudio::AudioSoundList::MusicMenu, 60.0f},
  };
  for (const auto& [sound, seconds] : lengths) {
    ZQAudio::AudioSoundList::ClipRef& reference = (*sounds).*sound;
    reference = clip(reference->audioClip->name().c_str(), seconds);
  }
  audio->m_audioSoundList = sounds.get();
  audio->gameObject()->AddComponent<AuthoredAudio>()->soundList = std::move(sounds);
}

}  // namespace

// The first scene: the start-up object with the scene interface components the game sets.
void BuildBootScene() {
  Engine::GameObject::Create("BootReporter")->AddComponent<BootReporter>();
  // Delivers the pointer's presses and clicks to the canvases, in every scene that follows.
  Engine::GameObject* events = Engine::GameObject::Create("EventSystem");
  events->AddComponent<Engine::EventSystem>();
  Engine::Object::DontDestroyOnLoad(events);
  Engine::GameObject* startUpComplete = Engine::GameObject::Create("StartUpComplete");
  startUpComplete->SetActive(false);
  startUpComplete->AddComponent<StartUpCompleteReporter>();

  Engine::GameObject* object = Engine::GameObject::Create("Bootstrap");
  auto* coreUI = object->AddComponent<ZQCore::Interface::CoreUIInterface>();
  coreUI->m_canvas = BuildRootCanvas();
  coreUI->m_infoPopUpTemplate = ZQCore::DefaultTemplates::INFO_POPUP;
  coreUI->m_forceConnectionPopUpTemplate = ZQCore::DefaultTemplates::FORCE_CONNECTION_POPUP;
  auto* input = object->AddComponent<ZQCore::Interface::CoreInputInterface>();
  auto* server = object->AddComponent<GameServerInterface>();
  server->m_clientAB = ZQGameSettings::Interface::ClientABTestScriptable::Load(CLIENT_AB_TESTS);
  server->m_forceUpgradePopUpTemplate = ZQServer::UI::PopupForceUpgrade::POPUP_PATH;
  auto* saveData = object->AddComponent<ProjectSaveDataInterface>();
  auto* ads = object->AddComponent<ZQAds::Interface::AdsInterface>();
  ads->m_prefabInterstitialClear = ZQAds::UI::ClearInterstitialPopUp::DEFAULT_TEMPLATE;
  ads->m_prefabRewardAdBlocker = ZQAds::UI::RewardAdBlocker::TEMPLATE_PATH;
  ads->m_prefabBannerBackground = ZQAds::UI::BannerBackgroundScaler::TEMPLATE_PATH;
  ads->m_prefabAdBreakPopup = ZQAds::UI::AdBreakPopup::TEMPLATE_PATH;
  auto* audio = object->AddComponent<ZQAudio::AudioInterface>();
  AuthorAudioAssets(audio);
  auto* gdpr = object->AddComponent<ZQGDPR::GDPRInterface>();
  gdpr->m_gdprData = ZQGDPR::GDPRData::Load();
  gdpr->m_prefabGDPR = ZQGDPR::PopUpGDPR::DEFAULT_TEMPLATE;
  auto* gameSettings = object->AddComponent<ZQGameSettings::Interface::GameSettingsInterface>();
  gameSettings->m_gameSettingsScriptable =
      std::make_shared<ZQGameSettings::Interface::GameSettingsScriptable>(DEFAULT_SETTINGS_ASSET);
  auto* rating = object->AddComponent<ZQRating::RatingInterface>();
  rating->m_prefabRatingPopUp = SwervixRateUsPopUp::TEMPLATE_PATH;
  auto* market = object->AddComponent<ZQMarket::MarketInterface>();
  market->m_prefabSpecialOffer = ZQMarket::SpecialOfferPopup::TEMPLATE_PATH;
  auto* crossPromotion = object->AddComponent<ZQCrossPromotion::CrossPromotionInterface>();
  crossPromotion->m_prefabCrossPromotionAmbient = ZQCrossPromotion::CrossPromotionTemplates::AMBIENT;
  crossPromotion->m_prefabCrossPromotionInterstitial = ZQCrossPromotion::CrossPromotionTemplates::INTERSTITIAL;
  crossPromotion->m_prefabCrossPromotionBanner = ZQCrossPromotion::CrossPromotionTemplates::BANNER;
  auto* gameCore = object->AddComponent<ZQGameCore::GameCoreInterface>();
  gameCore->m_loadingScreenTemplate = LOADING_SCREEN_TEMPLATE;
  // The back-end bank: the screens read coins through the market, which only it changes.
  gameCore->m_bankType = ZQGameCore::BankType::NIMBA_BANK;
  gameCore->m_gameRewardCurrencyID = ZQMarket::Currencies::CURRENCY_COINS;
  gameCore->m_currencies = {ZQMarket::Currencies::CURRENCY_COINS};
  object->AddComponent<ZQCore::SplashScreenInterface>()->m_splashScreenTemplate = SPLASH_SCREEN_TEMPLATE;

  auto* bootstrap = object->AddComponent<ZQCore::Bootstrap>();
  bootstrap->m_coreUIInterface = coreUI;
  bootstrap->m_inputInterface = input;
  bootstrap->m_serverInterface = server;
  bootstrap->m_saveDataInterface = saveData;
  bootstrap->m_adsInterface = ads;
  bootstrap->m_audioInterface = audio;
  bootstrap->m_gdprInterface = gdpr;
  bootstrap->m_gameSettingsInterface = gameSettings;
  bootstrap->m_ratingInterface = rating;
  bootstrap->m_marketInterface = market;
  bootstrap->m_crossPromotionInterface = crossPromotion;
  bootstrap->m_gameCoreInterface = gameCore;
  bootstrap->m_sceneExecutionOrder = {startUpComplete};
}

namespace {

bool PrepareFolders(const Options& options, const RunContext& context) {
  if (!options.dataDir.empty()) Engine::Application::SetPersistentDataPath(options.dataDir);
  const struct {
    std::string path;
    const char* what;
    const char* variable;
    const char* option;
  } folders[] = {
      {Engine::Application::persistentDataPath(), "data", "XDG_DATA_HOME", ", or give --data-dir DIR"},
      {Engine::Application::temporaryCachePath(), "cache", "XDG_CACHE_HOME", ""},
  };
  for (const auto& folder : folders) {
    if (folder.path.empty()) {
      Fail(context, std::string("no ") + folder.what + " folder: neither " + folder.variable +
                        " nor HOME names an absolute folder; set one" + folder.option);
      return false;
    }
  }
  for (const auto& folder : folders) {
    std::error_code ec;
    std::filesystem::create_directories(folder.path, ec);
    if (ec) {
      Fail(context, std::string("cannot create the ") + folder.what + " folder " + folder.path + ": " + ec.message());
      return false;
    }
  }
  return true;
}

// An advisory lock on the data folder itself, held for the run, so that a second game on the same
// folder is refused instead of interleaving its saves with ours. The folder, not a file in it, is
// locked: a read-only folder still starts (and then reports its failed saves).
class DataFolderLock {
 public:
  explicit DataFolderLock(const std::string& folder) {
    m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
      m_error = "cannot open the data folder " + folder + ": " + std::strerror(errno);
      return;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
      m_error = errno == EWOULDBLOCK ? "the data folder " + folder + " is in use by another swervix"
                                     : "cannot lock the data folder " + folder + ": " + std::strerror(errno);
      ::close(m_fd);
      m_fd = -1;
    }
  }
  ~DataFolderLock() {
    if (m_fd >= 0) ::close(m_fd);  // releases the lock
  }
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  const std::string& error() const { return m_error; }

 private:
  int m_fd = -1;
  std::string m_error;
};

// How long the quit waits for the exchanges its pause started, in seconds of wall time.
constexpr double QUIT_EXCHANGE_WAIT = 5.0;
// Rounds of a batch for what the replies of the previous round brought (a new player, ...).
constexpr int QUIT_FLUSH_ROUNDS = 3;

// The pause writes the back end's saved requests before its queue pass sends what the pause queued
// (the last analytics batch), so that batch is on disk as unsent. Frames that do not move game time
// let the exchanges end; events the replies bring go in one more batch while frames still run. The
// requests are written again after the quit, so the next start neither sends a batch twice nor
// loses what the quit itself queued.
void AwaitExchanges(Engine::World& world) {
  ZQCore::ServerAccess& server = ZQCore::Umbrella::Server();
  if (!server.HasServer()) return;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(QUIT_EXCHANGE_WAIT);
  for (int round = 0; round < QUIT_FLUSH_ROUNDS; ++round) {
    while (server.HasRequestsInProgress() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      world.Step(0);
    }
    ZQCore::Umbrella::Analytics().FlushSession();
    server.FlushQueue();
    if (!server.HasRequestsInProgress()) return;
  }
}

// The platform pauses an app before it quits, and some writes happen only in the pause sequence
// (the back-end client's cache files): going from focus straight to quit would lose them.
// Focus already lost means the pause sequence ran then.
void PauseThenQuit(Engine::World& world, bool beforeFirstFrame) {
  if (beforeFirstFrame) world.SetFocus(true);  // the first gain, due before frame 1, comes first
  world.SetFocus(false);
  AwaitExchanges(world);
  world.SetPaused(true);
  world.Quit();
  if (ZQCore::Umbrella::Server().HasServer()) ZQCore::Umbrella::Server().WriteOutCache();
}

// Sleeps out the rest of the frame when the game asked for a frame rate (the real clock only).
void PaceFrame(std::chrono::steady_clock::time_point frameStart) {
  const int fps = Engine::Application::targetFrameRate();
  const double frame = fps > 0 ? 1.0 / fps : FIXED_FRAME;
  const auto end = frameStart + std::chrono::duration<double>(frame);
  std::this_thread::sleep_until(end);
}

}  // namespace

void RegisterScenes() {
  Engine::Scenes::Register("Boot", &BuildBootScene);
  RegisterSplashTemplates();
  RegisterMainScene();
}

void InstallStopSignals(std::atomic<bool>& flag) {
  g_stopFlag = &flag;
  // The handler cannot register anything; the flag's reset is registered here, before it can change.
  Engine::Statics::RegisterReset(&flag, [&flag] { flag.store(false); });
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A status line to a closed pipe then fails as a write, which the game shrugs off.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

int RunGame(const Options& options, const RunContext& context) {
  if (!PrepareFolders(options, context)) return 1;
  const DataFolderLock lock(Engine::Application::persistentDataPath());
  if (!lock.error().empty()) {
    Fail(context, lock.error());
    return 1;
  }
  // A store file that is there but cannot be read stops the game before anything could replace it;
  // the store has logged the file and the reason.
  if (!Engine::PlayerPrefs::Open() || !Engine::ProtectedStore::Open()) return 1;
  Engine::Application::SetInternetReachability(options.online
                                                   ? Engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                   : Engine::NetworkReachability::NotReachable);

  Engine::WorldOptions worldOptions;
  worldOptions.clock = options.fixedClock ? Engine::ClockSource::Manual : Engine::ClockSource::System;
  int exitCode = 0;
  Session session{context.out};
  struct Current {
    explicit Current(Session* s) { g_session = s; }
    ~Current() { g_session = nullptr; }
  } current(&session);
  {
    Engine::World world(worldOptions);
    if (options.seed) Engine::Random::InitState(static_cast<int>(*options.seed));
    SetPlayConfig({options.autoplay, options.taps, context.out, options.fallAt.value_or(-1), options.debugOverlay});
    // Generators made without a seed draw theirs from here: a seeded run repeats, others differ.
    Engine::RandomGenerator::SetSeedSource(
        options.seed ? *options.seed : static_cast<uint64_t>(Engine::DeviceClock::UtcNowMilliseconds()));
    InstallSimulatedPlugins(SimulatedLocale::FromEnvironment());
    InstallSimulatedMediation();
    // The attribution account key is configuration; it never reaches a log.
    if (const char* key = std::getenv(ATTRIBUTION_KEY_VARIABLE)) ZQAttribution::Attribution::AppsFlyerProvider::SetDevKey(key);
    Engine::Identifiers::SeedFromSystem();
    FillDeviceFactsFromMachine();
    // The location-data SDK's key is configuration, never part of the source.
    if (const char* huqKey = std::getenv("SWERVIX_HUQ_API_KEY")) {
      ZQCore::Native::Huq::ZQHuqAndroidNative::SetApiKey(huqKey);
    }
    if (options.analyticsLog) SetAnalyticsLog(context.out);
    Say(context, std::string("data folder ") + Engine::Application::persistentDataPath());
    Say(context, options.online ? "online" : "offline: nothing is sent off this machine");
    if (options.online && !ZQServer::Server::Server::SetBaseAddresses(options.backend, options.backend)) {
      Fail(context, "the back-end address is refused: " + options.backend);
      exitCode = 1;
    }
    if (options.online && !ZQCore::WebResources::ContentDelivery::SetBaseAddress(options.cdn)) {
      Fail(context, "the content-delivery address is refused: " + options.cdn);
      exitCode = 1;
    }
    if (options.online && !ZQAnalytics::Analytics::FirehoseProvider::SetCollectorAddress(options.collector)) {
      Fail(context, "the collector address is refused: " + options.collector);
      exitCode = 1;
    }
    // One address for both environments: the game's run picks one service.
    if (options.online &&
        !ZQXPromo::XPromoLowLatencyRequests::SetServiceAddresses(options.counters, options.counters)) {
      Fail(context, "the counters service address is refused: " + options.counters);
      exitCode = 1;
    }
    ZQXPromo::XPromoLowLatencyRequests::OnReadAnswered.Add(&context, [&context] { Say(context, "counters: read answered"); });
    ZQXPromo::XPromoLowLatencyRequests::OnWriteSent.Add(&context, [&context] { Say(context, "counters: write sent"); });
    if (options.online && options.ntp) {
      ZQCore::Utils::NTPServerTimeManager::SetServer(options.ntp->host);
      ZQCore::Utils::NTPServerTimeManager::SetServerPort(options.ntp->port);
    }

    if (exitCode == 0 && !Engine::Scenes::Has(context.firstScene)) {
      Fail(context, "no scene named " + context.firstScene);
      exitCode = 1;
    }
    if (exitCode == 0) {
      Engine::Scenes::LoadScene(context.firstScene);
      Say(context, "scene " + Engine::Scenes::activeSceneName() + " loaded");
    }

    int64_t frames = 0;
    while (exitCode == 0 && !world.hasQuit()) {
      const bool stopRequested = context.stop && context.stop->load();
      if (stopRequested || (options.frames && frames >= *options.frames)) {
        Say(context, stopRequested ? "stop requested: quitting" : "quitting after " + std::to_string(frames) + " frames");
        PauseThenQuit(world, frames == 0);
        break;
      }
      if (context.front && !context.front->BeforeFrame()) {
        Say(context, "window closed: quitting");
        PauseThenQuit(world, frames == 0);
        break;
      }
      const auto frameStart = std::chrono::steady_clock::now();
      if (options.fixedClock) {
        world.Step(FIXED_FRAME);
      } else {
        world.Step();
      }
      ++frames;
      if (context.front) {
        const std::string problem = context.front->AfterFrame(frames);
        if (!problem.empty()) {
          Fail(context, problem);
          exitCode = 1;
          PauseThenQuit(world, false);
          break;
        }
      }
      if (options.levels && LevelsEnded() >= *options.levels) {
        Say(context, "quitting after " + std::to_string(LevelsEnded()) + (LevelsEnded() == 1 ? " level" : " levels"));
        PauseThenQuit(world, false);
        break;
      }
      if (!options.fixedClock && !(context.front && context.front->paced())) PaceFrame(frameStart);
    }
    if (world.hasQuit()) {
      Say(context, "quit after " + std::to_string(frames) + " frames, " +
                       std::to_string(Engine::Time::realtimeSinceStartup()) + " s");
      // The engine's own last flush of the preference store comes after the quit sequence's report.
      const std::string outcome = SaveOutcome();
      if (outcome != "save data written") Say(context, "at exit: " + outcome);
    }
    for (const auto& problem : world.Close()) {
      Engine::Log::Error(problem);
      exitCode = 1;
    }
  }
  if (session.saveFailed) {
    Fail(context, "some save data did not reach storage (see the lines above)");
    exitCode = 1;
  }
  return exitCode;
}

}  // namespace Swervix::App
