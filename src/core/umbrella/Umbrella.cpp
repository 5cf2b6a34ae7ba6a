/*
 * Builds the single facade object, hands out its access objects and wires managers into them. The
 * first accessor or Initialise call goes through Instance(), which creates the Umbrella together
 * with its whole set of access objects. Each Initialise function first claims its entry's bit in
 * m_registered and then writes the manager pointers straight into the access object. The reset
 * given to Engine::Statics destroys the facade, so the next use starts again with no entry
 * registered.
 */
#include "core/umbrella/Umbrella.h"

#include <memory>

#include "core/device/DeviceSettingsManager.h"
#include "core/input/ZQInputController.h"
#include "core/services/Creators.h"
#include "core/umbrella/AdsAccess.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/AttributionAccess.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/CrossPromotionAccess.h"
#include "core/umbrella/GDPRAccess.h"
#include "core/umbrella/GameCoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/HapticsAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/RatingAccess.h"
#include "core/umbrella/ServerAccess.h"
#include "engine/Statics.h"

namespace ZQCore {

// Holding the access objects by value fixes their addresses for the life of the Umbrella. A
// reference from an accessor therefore stays good until the reset destroys the facade, and must
// not be kept beyond that.
struct Umbrella::Accesses {
  AdsAccess m_adsAccess;
  AnalyticsAccess m_analyticsAccess;
  AttributionAccess m_attributionAccess;
  AudioAccess m_audioAccess;
  CoreAccess m_coreAccess;
  CrossPromotionAccess m_crossPromotionAccess;
  GameCoreAccess m_gameCoreAccess;
  GameSettingsAccess m_gameSettingsAccess;
  GDPRAccess m_gdprAccess;
  HapticsAccess m_hapticsAccess;
  LocalisationAccess m_localisationAccess;
  MarketAccess m_marketAccess;
  RatingAccess m_ratingAccess;
  ServerAccess m_serverAccess;
};

Umbrella::Umbrella() : m_accesses(new Accesses()) {}
// Has to stand below the definition of Accesses, since delete needs the complete type to run the
// members' destructors. Copying is deleted in the class, so m_accesses has one owner and is freed
// once.
Umbrella::~Umbrella() { delete m_accesses; }

namespace {
// Null before the first use and again after a reset; both states lead Instance() to build a new
// facade.
std::unique_ptr<Umbrella> s_instance;
}

// The null test takes no lock, which is why callers have to stay on the main thread.
Umbrella& Umbrella::Instance() {
  if (!s_instance) {
    // The lambda captures nothing: it reaches s_instance as a namespace-scope variable, so it
    // refers to whichever facade exists when the reset runs.
    Engine::Statics::RegisterReset(&s_instance, [] { s_instance.reset(); });
    // The constructor is private, so std::make_unique could not call it; plain new inside a member
    // can.
    s_instance.reset(new Umbrella());
  }
  return *s_instance;
}

// This accessor and those after it work before start-up has registered anything. Registration
// changes fields inside the existing access object and does not replace it, so a reference taken
// early sees the managers once they arrive.
AdsAccess& Umbrella::Ads() { return Instance().m_accesses->m_adsAccess; }
AnalyticsAccess& Umbrella::Analytics() { return Instance().m_accesses->m_analyticsAccess; }
AttributionAccess& Umbrella::Attribution() { return Instance().m_accesses->m_attributionAccess; }
AudioAccess& Umbrella::Audio() { return Instance().m_accesses->m_audioAccess; }
CoreAccess& Umbrella::Core() { return Instance().m_accesses->m_coreAccess; }
CrossPromotionAccess& Umbrella::CrossPromotion() { return Instance().m_accesses->m_crossPromotionAccess; }
GameCoreAccess& Umbrella::GameCore() { return Instance().m_accesses->m_gameCoreAccess; }
GameSettingsAccess& Umbrella::GameSettings() { return Instance().m_accesses->m_gameSettingsAccess; }
GDPRAccess& Umbrella::GDPR() { return Instance().m_accesses->m_gdprAccess; }
HapticsAccess& Umbrella::Haptics() { return Instance().m_accesses->m_hapticsAccess; }
LocalisationAccess& Umbrella::Localisation() { return Instance().m_accesses->m_localisationAccess; }
MarketAccess& Umbrella::Market() { return Instance().m_accesses->m_marketAccess; }
RatingAccess& Umbrella::Rating() { return Instance().m_accesses->m_ratingAccess; }
ServerAccess& Umbrella::Server() { return Instance().m_accesses->m_serverAccess; }

// Reads s_instance directly, not through Instance(), so asking does not create the facade.
// Example: with Ads (0) and Core (4) registered, m_registered is 1 + 16 = 17; for Core the mask is
// 1 << 4 = 16 and 17 & 16 is non-zero, so the answer is true.
bool Umbrella::IsRegistered(Entry entry) {
  return s_instance && (s_instance->m_registered & (1u << static_cast<unsigned>(entry))) != 0;
}

// Tests and sets in one step. Example: Audio is 3, so its bit is 8; with m_registered at 1 the
// first call stores 9 and returns true, and a second finds 9 & 8 set and returns false with 9
// unchanged. Entry values must stay below the bit width of unsigned and be distinct, or the shift
// breaks or two entries share a bit.
bool Umbrella::Claim(Entry entry) {
  unsigned bit = 1u << static_cast<unsigned>(entry);
  if (m_registered & bit) return false;
  m_registered |= bit;
  return true;
}

// The Initialise functions share this shape: claim, then store, so a repeated call leaves the
// first pointers in place. Claim does not look at the arguments. Registering a null manager still
// takes the entry: IsRegistered answers true and a later call with a real manager is ignored.
void Umbrella::InitialiseAdsUmbrella(Services::IAdsManager* adsManager) {
  Umbrella& umbrella = Instance();
  if (!umbrella.Claim(Entry::Ads)) return;
  umbrella.m_accesses->m_adsAccess.m_adsManager = adsManager;
}

void Umbrella::InitialiseAnalyticsUmbrella(Services::IAnalyticsManager* analyticsManager) {
  Umbrella& umbrella = Instance();
  if (!umbrella.Claim(Entry::Analytics)) return;
  umbrella.m_accesses->m_analyticsAccess.m_analyticsManager = analyticsManager;
}

void Umbrella::InitialiseAttributionUmbrella(Services::IAttributionManager* attributionManager) {
  Umbrella& umbrella = Instance();
  if (!umbrella.Claim(Entry::Attribution)) return;
  umbrella.m_accesses->m_attributionAccess.m_attributionManager = attributionManager;
}

void Umbrella::InitialiseAudioUmbrella(ZQAudio::AudioManager* audioManager) {
  Umbrella& umbrella = Instance();
  if (!umbrella.Claim(Entry::Audio)) return;
  umbrella.m_accesses->m_audioAccess.m_audioManager = audioManager;
}

// One claim covers all the pointers of this entry, so they must be ready together; a manager
// passed as null here cannot be supplied by a second call.
void Umbrella::InitialiseCoreUmbrella(SaveData::SaveDataManager* saveDataManager, EventsQueue* eventsQueue,
                                      Services::IUseStatsManager* useStatsManager,
                                      Utils::DeviceSettingsManager* deviceSettingsManager,
                                      Utils::LocalPushNotificationManager* localPushNotificationManager,
                                      CoreUI* coreUI, Network::NetworkSettingsManager* networkSettingsManager,
                                      WebResources::WebResourcesManager* webResourcesManager,
                                      Input::ZQInputController* inputController,
                                      IDFA::ZQIDFAManager* idfaManager) {
  Umbrella& umbrella = Instance();
  if (!umbrella.Claim(Entry::Core)) return;
  CoreAccess& core = umbrella.m_accesses->m_coreAccess;
  core.m_saveDataManager = saveDataManager;
  core.m_eventsQueue = eventsQueue;
  core.m_useStatsManager = useStatsManager;
  core.m_deviceSettingsManager = deviceSettingsManager;
  core.m_localPushNotificationManager = localPushNotificationManager;
  core.m_coreUI = coreUI;
  core.m_inputController = inputController;
  core.m_networkSettingsManager = networkSettingsManager;
  core.m_idfaManager = idfaManager;
  core.m_webResourcesManager = webResourcesManager;
}

void Umbrella::InitialiseCrossPromotionUmbrella(Services::ICrossPromotionManager* crossPromotionManager,
                                                Services::ICrossPromotionDisplay* crossPromotionDisplay) {
  Umbrella& umbrella = Instance();
  if (!umbrella.Claim(Entry::CrossPromotion)) return;
  umbrella.m_accesses->m_crossPromotionAccess.m_crossPromotionDisplay = crossPromotionDisplay;
  umbrella.m_accesses->m_crossPromotionAccess.m_crossPromotionManager = crossPromotionManager;
}

void Umbrella::InitialiseGameCoreUmbrella(ZQGameCore::LoadGame::ZQLoadManager* loadManager,
                                          Services::IProgressManager* progressManager,
                                          Services::IBaseBank* baseBank) {
  Umbrella& umbrella = Instance();
  if (!umbrella.Claim(Entry::GameCore)) return;
  GameCoreAccess& gameCore = umbrella.m_accesses->m_gameCoreAccess;
  gameCore.m_loadManager = loadManager;
  // Created after the claim, so a repeated registration returns early and cannot replace the
  // survey manager already in use.
  gameCore.m_surveyManager = Services::Creators::Create<Services::ISurveyManager>();
  // The progress manager and the bank sit one level deeper, in access objects nested inside
  // GameCoreAccess.
  gameCore.m_progressManagerAccess.m_progressManager = progressManager;
  gameCore.m_bankAccess.m_baseBank = baseBank;
}

void Umbrella::InitialiseGameSettingsUmbrella(Services::IGameSettingsManager* gameSettingsManager) {
  Umbrella& umbrella = Instance();
  if (!umbrella.Claim(Entry::GameSettings)) return;
  umbrella.m_accesses->m_gameSettingsAccess.m_gameSettingsManager = gameSettingsManager;
}

void Umbrella::InitialiseGDPRUmbrella(Services::IGDPRManager* gdprManager) {
  Umbrella& umbrella = Instance();
  if (!umbrella.Claim(Entry::GDPR)) return;
  umbrella.m_accesses->m_gdprAccess.m_gdprManager = gdprManager;
}

void Umbrella::InitialiseHapticsUmbrella(ZQHaptics::Haptics::HapticsManager* hapticsManager) {
  Umbrella& umbrella = Instance();
  if (!umbrella.Claim(Entry::Haptics)) return;
  umbrella.m_accesses->m_hapticsAccess.m_hapticsManager = hapticsManager;
}

void Umbrella::InitialiseLocalisationUmbrella(ZQLocalisation::Localisation::TextManager* textManager) {
  Umbrella& umbrella = Instance();
  if (!umbrella.Claim(Entry::Localisation)) return;
  umbrella.m_accesses->m_localisationAccess.textManager = textManager;
}

void Umbrella::InitialiseMarketUmbrella(Services::IMarketManager* marketManager) {
  Umbrella& umbrella = Instance();
  if (!umbrella.Claim(Entry::Market)) return;
  umbrella.m_accesses->m_marketAccess.m_marketManager = marketManager;
  // LegacyAccess has a separate pointer. Without this line Market() would be connected while
  // everything reached through Deprecated() still had a null manager.
  umbrella.m_accesses->m_marketAccess.m_legacyAccess.m_marketManager = marketManager;
}

void Umbrella::InitialiseRatingUmbrella(Services::IRatingsManager* ratingsManager) {
  Umbrella& umbrella = Instance();
  if (!umbrella.Claim(Entry::Rating)) return;
  umbrella.m_accesses->m_ratingAccess.m_ratingsManager = ratingsManager;
}

// ServerAccess tests each of these pointers on its own, so one null argument leaves the operations
// of the other two working.
void Umbrella::InitialiseServerUmbrella(Services::IServer* server,
                                        Services::IClientABTestSystem* clientABTestSystem,
                                        Services::IPlayerHandler* playerHandler) {
  Umbrella& umbrella = Instance();
  if (!umbrella.Claim(Entry::Server)) return;
  umbrella.m_accesses->m_serverAccess.m_server = server;
  umbrella.m_accesses->m_serverAccess.m_clientABTestSystem = clientABTestSystem;
  umbrella.m_accesses->m_serverAccess.m_playerHandler = playerHandler;
}

}  // namespace ZQCore
