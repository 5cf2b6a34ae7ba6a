#pragma once
// The start-up component. It sits on a scene object of the first scene beside the scene interface
// components the game supplies. When the first copy wakes it creates every SDK service once, in a
// fixed order (later services read facade entries that earlier ones registered), registers them in
// the facade, wires the direct links and activates the game's listed scene objects. It then survives
// scene loads and turns focus changes and quit into the ordered pause, resume and quit sequences.
// Any later copy destroys its own scene object. Main thread only.
#include <vector>

#include "ads/AdsInterface.h"
#include "analytics/GDPRInterface.h"
#include "analytics/RatingInterface.h"
#include "core/ServiceDeclarations.h"
#include "core/audio/AudioInterface.h"
#include "core/interface/CoreInputInterface.h"
#include "core/interface/CoreUIInterface.h"
#include "core/interface/SaveDataInterface.h"
#include "economy/MarketInterface.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "frontend/GameCoreInterface.h"
#include "settings/GameSettingsInterface.h"
#include "settings/ServerInterface.h"
#include "xpromo/CrossPromotionInterface.h"

namespace ZQCore {

class SplashScreenInterface;

class Bootstrap final : public Engine::Component {
 public:
  // Preference-store key: 1 once external-storage permission was asked for.
  static constexpr const char* PERMISSIONS_ASKED = "permissions_asked";
  static constexpr const char* STORAGE_PERMISSION = "android.permission.WRITE_EXTERNAL_STORAGE";

  Bootstrap();
  ~Bootstrap() override;

  // Set in the scene; all optional except m_gameCoreInterface. Without an input interface no input
  // controller is made.
  Engine::Ref<Interface::CoreUIInterface> m_coreUIInterface;
  Engine::Ref<Interface::CoreInputInterface> m_inputInterface;
  Engine::Ref<ZQGameSettings::Interface::ServerInterface> m_serverInterface;
  Engine::Ref<Interface::SaveDataInterface> m_saveDataInterface;
  Engine::Ref<ZQAds::Interface::AdsInterface> m_adsInterface;
  Engine::Ref<ZQAudio::AudioInterface> m_audioInterface;
  Engine::Ref<ZQGDPR::GDPRInterface> m_gdprInterface;
  Engine::Ref<ZQGameSettings::Interface::GameSettingsInterface> m_gameSettingsInterface;
  Engine::Ref<ZQRating::RatingInterface> m_ratingInterface;
  Engine::Ref<ZQMarket::MarketInterface> m_marketInterface;
  Engine::Ref<ZQCrossPromotion::CrossPromotionInterface> m_crossPromotionInterface;
  Engine::Ref<ZQGameCore::GameCoreInterface> m_gameCoreInterface;
  // Activated first to last once every service exists.
  std::vector<Engine::Ref<Engine::GameObject>> m_sceneExecutionOrder;

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationQuit() override;

 private:
  void StartUp();
  void StartCoreServices();
  void StartGameCore();
  void StartServer();
  void StartAds();
  void StartCrossPromotion();
  void RegisterCrossPromotion();
  void AskForStoragePermissionOnce();
  // Changed buckets to the preference store, then the store to disk.
  void WriteSaveData();
  void HandleRecievedMemoryWarning();
  // A new persistent scene object beside this one.
  Engine::GameObject* CreateSiblingObject(const char* name);

  // The first copy; once set it stays set, even if that copy is destroyed, since start-up runs once
  // per process.
  static inline Engine::Ref<Bootstrap> s_instance;

  Engine::Ref<SplashScreenInterface> m_splashInterface;

  // The services belong to the process, not to this component: they outlive it and go at world
  // teardown, once the facade has let go of them. Scene services are held by handle.
  SaveData::SaveDataManager* m_saveDataManager = nullptr;
  Services::IUseStatsManager* m_useStatsManager = nullptr;
  Engine::Ref<Utils::AppDelegateLoudspeaker> m_appDelegateLoudspeaker;
  Engine::Ref<Utils::DeviceSettingsManager> m_deviceSettingsManager;
  Utils::LocalPushNotificationManager* m_localPushNotificationManager = nullptr;
  CoreUI* m_coreUI = nullptr;
  Engine::Ref<Input::ZQInputController> m_inputController;
  Network::NetworkSettingsManager* m_networkSettingsManager = nullptr;
  IDFA::ZQIDFAManager* m_idfaManager = nullptr;
  WebResources::WebResourcesManager* m_webResourcesManager = nullptr;
  Huq::HuqManager* m_huqManager = nullptr;
  EventsQueue* m_eventsQueue = nullptr;
  Utils::NTPServerTimeManager* m_ntpServerTimeManager = nullptr;
  Engine::Ref<Services::IAdsManager> m_adsManager;
  Services::IServer* m_server = nullptr;
  Services::IPlayerHandler* m_playerHandler = nullptr;
  Services::IClientABTestSystem* m_clientABTestSystem = nullptr;
  Services::IGameSettingsManager* m_gameSettingsManager = nullptr;
  Services::IAnalyticsManager* m_analyticsManager = nullptr;
  ZQLocalisation::Localisation::TextManager* m_textManager = nullptr;
  Services::ICrossPromotionManager* m_crossPromotionManager = nullptr;
  Services::ICrossPromotionDisplay* m_crossPromotionDisplay = nullptr;
  Services::IFacebookManager* m_facebookManager = nullptr;
  Services::IFirebaseManager* m_firebaseManager = nullptr;
  Services::IGDPRManager* m_gdprManager = nullptr;
  Services::IMarketManager* m_marketManager = nullptr;
  Services::IRatingsManager* m_ratingsManager = nullptr;
  ZQAudio::AudioManager* m_audioManager = nullptr;
  Engine::Ref<ZQHaptics::Haptics::HapticsManager> m_hapticsManager;
  Services::IAttributionManager* m_attributionManager = nullptr;
  Services::IXPromoManager* m_xPromoManager = nullptr;
  ZQGameCore::LoadGame::ZQLoadManager* m_loadManager = nullptr;
  Services::IProgressManager* m_progressManager = nullptr;
  Services::IBaseBank* m_baseBank = nullptr;
};

}  // namespace ZQCore
