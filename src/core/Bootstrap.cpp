/*
 * Starts the core services in a fixed order when the first copy wakes, then passes focus, quit and
 * memory events on to them. Plain services are owned by a process-wide list and used here through
 * raw pointers; those that are components live on their own objects and are reached through
 * references that can go dead. Services from Creators are optional, which is why the code tests
 * them before use. Most are published through Umbrella, where later steps and the rest of the game
 * find them.
 */
#include "core/Bootstrap.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/device/DeviceSettingsManager.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventsQueue.h"
#include "core/haptics/HapticsManager.h"
#include "core/huq/HuqManager.h"
#include "core/idfa/ZQIDFAManager.h"
#include "core/input/ZQInputController.h"
#include "core/loading/SplashScreenInterface.h"
#include "core/loading/ZQLoadManager.h"
#include "core/localisation/TextManager.h"
#include "core/network/NetworkSettingsManager.h"
#include "core/notifications/LocalPushNotificationManager.h"
#include "core/savedata/SaveDataManager.h"
#include "core/services/Creators.h"
#include "core/services/IAdsManager.h"
#include "core/services/IAnalyticsManager.h"
#include "core/services/IAttributionManager.h"
#include "core/services/IBaseBank.h"
#include "core/services/IClientABTestSystem.h"
#include "core/services/ICrossPromotionDisplay.h"
#include "core/services/ICrossPromotionManager.h"
#include "core/services/IFacebookManager.h"
#include "core/services/IFirebaseManager.h"
#include "core/services/IGDPRManager.h"
#include "core/services/IGameSettingsManager.h"
#include "core/services/IMarketManager.h"
#include "core/services/IPlayerHandler.h"
#include "core/services/IProgressManager.h"
#include "core/services/IRatingsManager.h"
#include "core/services/IServer.h"
#include "core/services/IUseStatsManager.h"
#include "core/services/IXPromoManager.h"
#include "core/ui/CoreUI.h"
#include "core/umbrella/CrossPromotionAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/AppDelegateLoudspeaker.h"
#include "core/utils/NTPServerTimeManager.h"
#include "core/webresources/WebResourcesManager.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Statics.h"
#include "engine/Transform.h"

namespace ZQCore {

using Services::Creators;

namespace {

// Services live as long as the process (a later copy of the start-up component, or this one
// destroyed, must not take them along). They go at world teardown after every static has been
// reset, the facade included, newest first so each goes before the services it was given.
std::vector<std::shared_ptr<void>>& ProcessServices() {
  static auto* services = new std::vector<std::shared_ptr<void>>();  // leaked: no static destructor work
  return *services;
}

// Takes ownership and hands back a plain pointer for the member field. A null service passes
// through as null and is not stored, so callers can wrap an optional creator directly and test the
// result.
template <class T>
T* KeepForProcess(std::unique_ptr<T> service) {
  if (!service) return nullptr;
  Engine::Statics::RegisterRelease(&ProcessServices(), [] {
    auto& services = ProcessServices();
    while (!services.empty()) {
      // Moved out and popped first, so the destructor runs at the end of the pass, when the list
      // no longer holds the entry. Services added as A, B, C are destroyed as C, B, A.
      std::shared_ptr<void> last = std::move(services.back());
      services.pop_back();
    }
  });
  // Read before the move on the next line, which empties the unique_ptr.
  T* kept = service.get();
  // The shared_ptr is built as T before it becomes void, so it remembers T's deleter and the right
  // destructor runs from the untyped list.
  ProcessServices().push_back(std::shared_ptr<T>(std::move(service)));
  return kept;
}

}  // namespace

Bootstrap::Bootstrap() = default;
Bootstrap::~Bootstrap() = default;

// The first copy claims s_instance and starts the services; a later one destroys its own object
// and returns. If the game core interface is missing, the claim still stands, so a further copy
// does not retry start-up in that world.
void Bootstrap::Awake() {
  // Tested by identity, not liveness: a destroyed first copy still means start-up has run.
  if (!s_instance.id().null()) {
    // Destroyed now, so this copy never reaches its first frame, focus or quit work.
    DestroyImmediate(gameObject());
    return;
  }
  // Clears the claim when the world's statics are reset, so the next world can start its own
  // services.
  Engine::Statics::RegisterReset(&s_instance, [] { s_instance = nullptr; });
  s_instance = this;
  DontDestroyOnLoad(gameObject());

  // The load manager and the bank cannot be made without it; every later step leans on them.
  if (!m_gameCoreInterface) {
    Engine::Log::Error("Bootstrap: m_gameCoreInterface is not set; no service is started");
    return;
  }
  StartUp();
}

// The order follows what each step needs. Device settings from step 4 go to the player handler in
// step 6 and to consent in step 9, and the server from step 6 goes to cross-promotion in step 14.
// Before moving a step, check which earlier members it passes on and which Umbrella entries it may
// read.
void Bootstrap::StartUp() {
  // 1. Network time.
  m_ntpServerTimeManager = KeepForProcess(std::make_unique<Utils::NTPServerTimeManager>());
  m_ntpServerTimeManager->Initialise();
  // 2. Location-data SDK; it starts itself later.
  m_huqManager = KeepForProcess(std::make_unique<Huq::HuqManager>());
  // 3. Debugger.
  Debugging::Debugger::Init<SharedSystems::Systems>();
  // 4. Core services.
  StartCoreServices();
  // 5. Game core.
  StartGameCore();
  // 6. Back-end client.
  StartServer();

  // 7. Remote game settings.
  m_gameSettingsManager = KeepForProcess(Creators::Create<Services::IGameSettingsManager>());
  // The pattern for optional services: without a registered creator the pointer is null, and
  // neither the initialisation nor the publishing happens.
  if (m_gameSettingsManager) {
    m_gameSettingsManager->Initialise(m_gameSettingsInterface.Get());
    Umbrella::InitialiseGameSettingsUmbrella(m_gameSettingsManager);
  }
  // 8. Analytics.
  m_analyticsManager = KeepForProcess(Creators::Create<Services::IAnalyticsManager>());
  if (m_analyticsManager) {
    m_analyticsManager->Initialize(std::nullopt, nullptr);
    Umbrella::InitialiseAnalyticsUmbrella(m_analyticsManager);
  }
  // 9. Consent; queues its popup step.
  m_gdprManager = KeepForProcess(Creators::Create<Services::IGDPRManager>());
  if (m_gdprManager) {
    m_gdprManager->Initialise(m_gdprInterface.Get(), m_deviceSettingsManager.Get());
    Umbrella::InitialiseGDPRUmbrella(m_gdprManager);
  }
  // 10. Attribution.
  m_attributionManager = KeepForProcess(Creators::Create<Services::IAttributionManager>());
  if (m_attributionManager) {
    m_attributionManager->Initialise(nullptr);
    Umbrella::InitialiseAttributionUmbrella(m_attributionManager);
  }
  // 11. Localisation.
  m_textManager = KeepForProcess(std::make_unique<ZQLocalisation::Localisation::TextManager>());
  m_textManager->Initialise();
  Umbrella::InitialiseLocalisationUmbrella(m_textManager);
  // 12. Local notifications; queues the permission step.
  if (Utils::LocalPushNotification* notifier = m_localPushNotificationManager->Settings()) notifier->Initialise();

  // 13. Splash. Without one nothing else would ever start the events queue.
  m_splashInterface = GetComponent<SplashScreenInterface>();
  // The splash is looked up on this same object, not created. With one present, completion is left
  // to it; without one, the event is raised here.
  if (SplashScreenInterface* splash = m_splashInterface.Get()) {
    splash->Initialise();
  } else {
    Events::CoreEvents::SendOnSplashScreenCompleted(false);
  }

  // 14. Ads, with the cross-promotion ad manager.
  StartAds();
  // 15. Location-based cross-promotion.
  StartCrossPromotion();

  // 16. Market: registered before it initialises.
  m_marketManager = KeepForProcess(Creators::Create<Services::IMarketManager>());
  if (m_marketManager) {
    Umbrella::InitialiseMarketUmbrella(m_marketManager);
    m_marketManager->Initialise(m_marketInterface.Get());
  }
  // 17. Rating: only its delegate is set.
  m_ratingsManager = KeepForProcess(Creators::Create<Services::IRatingsManager>());
  if (m_ratingsManager) {
    m_ratingsManager->m_delegate = m_ratingInterface.Get();
    Umbrella::InitialiseRatingUmbrella(m_ratingsManager);
  }
  // 18. Audio.
  m_audioManager = KeepForProcess(std::make_unique<ZQAudio::AudioManager>());
  m_audioManager->Initialise(m_audioInterface.Get());
  Umbrella::InitialiseAudioUmbrella(m_audioManager);
  // 19. Haptics.
  if (Engine::GameObject* haptics = CreateSiblingObject("Haptics")) {
    // A component belongs to its game object, so it is held by reference and not put in the
    // process list.
    m_hapticsManager = haptics->AddComponent<ZQHaptics::Haptics::HapticsManager>();
  }
  // Asked again through the reference, so a failed object and a failed component both end up
  // skipped here.
  if (ZQHaptics::Haptics::HapticsManager* haptics = m_hapticsManager.Get()) {
    haptics->Initialise();
    Umbrella::InitialiseHapticsUmbrella(haptics);
  }
  // 20. Social-network SDK.
  m_facebookManager = KeepForProcess(Creators::Create<Services::IFacebookManager>());
  if (m_facebookManager) m_facebookManager->InitialiseFacebook();
  // 21. Crash reporter: its construction is its set-up.
  m_firebaseManager = KeepForProcess(Creators::Create<Services::IFirebaseManager>());

  // 22. Cross links.
  if (Services::IAdsManager* ads = m_adsManager.Get()) ads->CoreInitialisationCompleted();
  // The bank was made in step 5, but it is initialised only here, once the server, settings and
  // market steps have run.
  if (m_baseBank) m_baseBank->InitialiseBank(m_gameCoreInterface.Get());

  // 23. The game's own objects, now that every service exists.
  for (const Engine::Ref<Engine::GameObject>& object : m_sceneExecutionOrder) {
    // The list order is the order in which the objects are switched on; entries whose object is
    // gone are skipped. Code that wakes here can already use the services published above.
    if (Engine::GameObject* live = object.Get()) live->SetActive(true);
  }
}

// The events queue comes first because the tracking-consent and notification managers are given
// it. Save data precedes the use statistics that take it, and device settings precede tracking
// consent. The core entry is published last, when all its parts have been made.
void Bootstrap::StartCoreServices() {
  m_eventsQueue = KeepForProcess(std::make_unique<EventsQueue>());

  m_saveDataManager = KeepForProcess(std::make_unique<SaveData::SaveDataManager>());
  m_saveDataManager->Initialise(m_saveDataInterface.Get());
  m_useStatsManager = KeepForProcess(Creators::Create<Services::IUseStatsManager>());
  if (m_useStatsManager) m_useStatsManager->Initialise(m_saveDataManager);

  // The relay is made once per process, here, with no parent.
  if (Engine::GameObject* relayObject = Engine::GameObject::Create(Utils::AppDelegateLoudspeaker::OBJECT_NAME)) {
    DontDestroyOnLoad(relayObject);
    m_appDelegateLoudspeaker = relayObject->AddComponent<Utils::AppDelegateLoudspeaker>();
  }
  if (Utils::AppDelegateLoudspeaker* relay = m_appDelegateLoudspeaker.Get()) {
    relay->SetReadyForMessages();
    Utils::AppDelegateLoudspeaker::ReceivedMemoryWarning.Add(this, &Bootstrap::HandleRecievedMemoryWarning);
  }

  // The object's name is also the address for platform messages: the advertising-id answer is sent
  // to this name, so the object must carry it.
  if (Engine::GameObject* deviceObject = CreateSiblingObject(Utils::DeviceSettingsManager::OBJECT_NAME)) {
    m_deviceSettingsManager = deviceObject->AddComponent<Utils::DeviceSettingsManager>();
  }

  m_coreUI = KeepForProcess(std::make_unique<CoreUI>());
  m_coreUI->m_delegate = m_coreUIInterface.Get();

  // Without an input interface from the game no controller is made, and the core entry below
  // receives null for it.
  if (Interface::CoreInputInterface* input = m_inputInterface.Get()) {
    if (Engine::GameObject* inputObject = Engine::GameObject::Create("ZQInputController")) {
      m_inputController = inputObject->AddComponent<Input::ZQInputController>();
      if (Input::ZQInputController* controller = m_inputController.Get()) controller->Initialise(input);
      DontDestroyOnLoad(inputObject);
    }
  }

  m_networkSettingsManager = KeepForProcess(std::make_unique<Network::NetworkSettingsManager>());
  m_networkSettingsManager->Initialise(m_coreUIInterface.Get());

  // Raises the tracking-consent-completed event at once on this platform.
  m_idfaManager = KeepForProcess(std::make_unique<IDFA::ZQIDFAManager>());
  m_idfaManager->Initialise(m_coreUIInterface.Get(), m_deviceSettingsManager.Get(), m_eventsQueue);

  m_webResourcesManager = KeepForProcess(std::make_unique<WebResources::WebResourcesManager>());
  m_webResourcesManager->Initialise();

  m_localPushNotificationManager = KeepForProcess(std::make_unique<Utils::LocalPushNotificationManager>(m_eventsQueue));

  // References are resolved to plain pointers at this moment, so a part that could not be made is
  // passed on as null.
  Umbrella::InitialiseCoreUmbrella(m_saveDataManager, m_eventsQueue, m_useStatsManager,
                                   m_deviceSettingsManager.Get(), m_localPushNotificationManager, m_coreUI,
                                   m_networkSettingsManager, m_webResourcesManager, m_inputController.Get(),
                                   m_idfaManager);
}

// Relies on two earlier facts: Awake has checked m_gameCoreInterface, which is used here without a
// test, and StartCoreServices has published the core entry.
void Bootstrap::StartGameCore() {
  Engine::GameObject* canvas = nullptr;
  // The canvas stays null when there is no UI interface, and the load manager is then initialised
  // with null.
  if (Interface::CoreUIInterface* coreUI = m_coreUIInterface.Get()) canvas = coreUI->GetCanvas().Get();
  m_loadManager = KeepForProcess(std::make_unique<ZQGameCore::LoadGame::ZQLoadManager>());
  m_loadManager->Initialise(m_gameCoreInterface.Get(), canvas);

  // Reads save data through the core entry, registered above.
  m_progressManager = KeepForProcess(Creators::Create<Services::IProgressManager>());
  // The creator picks the back-end bank for NIMBA_BANK, else the local one.
  m_baseBank = KeepForProcess(Creators::Create<Services::IBaseBank>(m_gameCoreInterface->GetBankType()));

  Umbrella::InitialiseGameCoreUmbrella(m_loadManager, m_progressManager, m_baseBank);
}

// The player handler is made last because it takes both the server and the test system. Either of
// these can be null if it has no creator.
void Bootstrap::StartServer() {
  m_clientABTestSystem = KeepForProcess(Creators::Create<Services::IClientABTestSystem>());
  if (m_clientABTestSystem) m_clientABTestSystem->Initialise(m_serverInterface.Get());
  m_server = KeepForProcess(Creators::Create<Services::IServer>());
  if (m_server) m_server->Initialise(m_serverInterface.Get());
  m_playerHandler = KeepForProcess(Creators::Create<Services::IPlayerHandler>());
  if (m_playerHandler) {
    m_playerHandler->Initialise(m_server, m_deviceSettingsManager.Get(), m_clientABTestSystem);
  }
  // One present service is enough to publish the entry, so a reader may still find null for the
  // other two.
  if (m_server || m_clientABTestSystem || m_playerHandler) {
    Umbrella::InitialiseServerUmbrella(m_server, m_clientABTestSystem, m_playerHandler);
  }
}

void Bootstrap::StartAds() {
  // Asked before the object is made, so that no empty "AdsManager" object is left behind when
  // there is no ads creator.
  if (Creators::Has<Services::IAdsManager>()) {
    if (Engine::GameObject* adsObject = CreateSiblingObject("AdsManager")) {
      m_adsManager = Creators::Create<Services::IAdsManager>(*adsObject);
    }
  }
  // Made whether or not there is an ads manager, since OnApplicationFocus also uses it directly.
  // The server it receives may be null.
  m_xPromoManager = KeepForProcess(Creators::Create<Services::IXPromoManager>(m_server));
  if (Services::IAdsManager* ads = m_adsManager.Get()) {
    ZQAds::Interface::AdsInterface* adsInterface = m_adsInterface.Get();
    // One game object fills all four interface roles, hence the repeated argument.
    ads->Initialise(adsInterface, adsInterface, adsInterface, adsInterface, m_xPromoManager);
    Umbrella::InitialiseAdsUmbrella(ads);
  }
}

// The manager comes first because the display is initialised with it, possibly as null when only
// the display has a creator.
void Bootstrap::StartCrossPromotion() {
  m_crossPromotionManager = KeepForProcess(Creators::Create<Services::ICrossPromotionManager>());
  if (m_crossPromotionManager) m_crossPromotionManager->Initialise();
  m_crossPromotionDisplay = KeepForProcess(Creators::Create<Services::ICrossPromotionDisplay>());
  if (m_crossPromotionDisplay) {
    m_crossPromotionDisplay->Initialise(m_crossPromotionInterface.Get(), m_crossPromotionManager);
  }
  if (m_crossPromotionManager || m_crossPromotionDisplay) {
    Umbrella::InitialiseCrossPromotionUmbrella(m_crossPromotionManager, m_crossPromotionDisplay);
  }
}

// The new object goes beside this one, not beneath it, so it does not go when this object is
// destroyed. It also survives scene changes. Callers must expect null if the object could not be
// made.
Engine::GameObject* Bootstrap::CreateSiblingObject(const char* name) {
  Engine::GameObject* object = Engine::GameObject::Create(name);
  if (!object) return nullptr;
  object->transform()->SetParent(transform()->parent());
  DontDestroyOnLoad(object);
  return object;
}

// If start-up stopped for want of the game core interface, there is neither a display nor device
// settings, and both steps do nothing.
void Bootstrap::Start() {
  // Through the facade, and only when there is a display to ask.
  if (m_crossPromotionDisplay) Umbrella::CrossPromotion().TryShowCrossPromotionBootInterstitial();
  AskForStoragePermissionOnce();
}

// The early returns leave the mark unset, so a launch with no device settings, or with the
// permission already granted, does not use up the single prompt. If that permission is later
// withdrawn, the next launch can still ask.
void Bootstrap::AskForStoragePermissionOnce() {
  if (Engine::PlayerPrefs::GetInt(PERMISSIONS_ASKED, 0) != 0) return;
  Utils::DeviceSettingsManager* deviceSettings = m_deviceSettingsManager.Get();
  if (!deviceSettings || !deviceSettings->Settings()) return;
  if (deviceSettings->Settings()->HasStoragePermission()) return;
  // Marked before asking: a refusal must not bring the prompt back.
  Engine::PlayerPrefs::SetInt(PERMISSIONS_ASKED, 1);
  // The mark above is spent even when this second check finds the permission granted and no prompt
  // appears.
  if (!Engine::Application::HasPermission(STORAGE_PERMISSION)) {
    Engine::Application::RequestPermission(STORAGE_PERMISSION);
  }
}

// Losing focus is treated as a pause: hasFocus false gives pause true for the calls below, and
// regaining focus sends the same sequence with false. The order matters around the save and the
// two events, which bracket most of the services.
void Bootstrap::OnApplicationFocus(bool hasFocus) {
  const bool pause = !hasFocus;
  if (m_localPushNotificationManager) {
    if (Utils::LocalPushNotification* notifier = m_localPushNotificationManager->Settings()) {
      notifier->DoOnApplicationPause(pause);
    }
  }
  // This service takes focus, not pause, so the flag is turned back.
  if (m_xPromoManager) m_xPromoManager->DoOnApplicationFocus(!pause);
  if (m_analyticsManager) m_analyticsManager->AppSuspendHasBegun(pause);
  Events::CoreEvents::SendHighPriorityOnApplicationPauseEvent(pause);
  if (m_useStatsManager) m_useStatsManager->DoOnApplicationPause(pause);
  if (m_progressManager) m_progressManager->DoOnApplicationPause(pause);
  if (m_attributionManager) m_attributionManager->DoOnApplicationPause(pause);
  if (m_analyticsManager) m_analyticsManager->DoOnApplicationPause(pause);
  // Written after the high-priority listeners, use statistics, progress, attribution and analytics
  // have had their turn, so save data they change in those calls is included. Changes made by the
  // calls below wait for a later save. Regaining focus writes nothing.
  if (pause) WriteSaveData();
  if (Services::IAdsManager* ads = m_adsManager.Get()) ads->DoOnApplicationPause(pause);
  if (m_gameSettingsManager) m_gameSettingsManager->DoOnApplicationPause(pause);
  if (m_gdprManager) m_gdprManager->DoOnApplicationPause(pause);
  if (m_server) m_server->DoOnApplicationPause(pause);
  if (m_facebookManager) m_facebookManager->DoOnApplicationPause(pause);
  if (m_firebaseManager) m_firebaseManager->DoOnApplicationPause(pause);
  // The use statistics get a second call once the other services have handled the change.
  if (m_useStatsManager) m_useStatsManager->DoOnApplicationPauseCompleted(pause);
  Events::CoreEvents::SendLowPriorityOnApplicationPauseEvent(pause);
}

// Saving sits between the two quit events. High-priority listeners can still change save data and
// have it written; low-priority ones run after the save and after the bank is disposed, so they
// must depend on neither.
void Bootstrap::OnApplicationQuit() {
  if (m_analyticsManager) m_analyticsManager->AppSuspendHasBegun(true);
  if (m_ntpServerTimeManager) m_ntpServerTimeManager->DoOnApplicationQuit();
  Events::CoreEvents::SendHighPriorityOnApplicationQuitEvent();
  WriteSaveData();
  if (m_analyticsManager) m_analyticsManager->DoOnApplicationQuit();
  if (m_server) m_server->DoOnApplicationQuit();
  // Disposed but not destroyed: the process list still owns the bank until the world is torn down.
  if (m_baseBank) m_baseBank->Dispose();
  Events::CoreEvents::SendLowPriorityOnApplicationQuitEvent();
}

// Focus and quit can arrive even when start-up stopped early, and then there is no manager and
// nothing to write.
void Bootstrap::WriteSaveData() {
  if (m_saveDataManager) m_saveDataManager->Save();
}

// Called through the loudspeaker's memory warning, subscribed in StartCoreServices.
void Bootstrap::HandleRecievedMemoryWarning() { Engine::Resources::UnloadUnusedAssets(); }

}  // namespace ZQCore
