#pragma once
// The static service facade: one access object per service area. Each access object exists from its
// first use and holds no managers until start-up registers its entry; until then every operation
// answers as it does without its manager. The first registration of an entry wins. Main thread.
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

namespace ZQCore {

class Umbrella {
 public:
  enum class Entry {
    Ads,
    Analytics,
    Attribution,
    Audio,
    Core,
    CrossPromotion,
    GameCore,
    GameSettings,
    GDPR,
    Haptics,
    Localisation,
    Market,
    Rating,
    Server,
  };

  Umbrella(const Umbrella&) = delete;
  Umbrella& operator=(const Umbrella&) = delete;

  static Umbrella& Instance();

  static AdsAccess& Ads() { return Instance().m_adsAccess; }
  static AnalyticsAccess& Analytics() { return Instance().m_analyticsAccess; }
  static AttributionAccess& Attribution() { return Instance().m_attributionAccess; }
  static AudioAccess& Audio() { return Instance().m_audioAccess; }
  static CoreAccess& Core() { return Instance().m_coreAccess; }
  static CrossPromotionAccess& CrossPromotion() { return Instance().m_crossPromotionAccess; }
  static GameCoreAccess& GameCore() { return Instance().m_gameCoreAccess; }
  static GameSettingsAccess& GameSettings() { return Instance().m_gameSettingsAccess; }
  static GDPRAccess& GDPR() { return Instance().m_gdprAccess; }
  static HapticsAccess& Haptics() { return Instance().m_hapticsAccess; }
  static LocalisationAccess& Localisation() { return Instance().m_localisationAccess; }
  static MarketAccess& Market() { return Instance().m_marketAccess; }
  static RatingAccess& Rating() { return Instance().m_ratingAccess; }
  static ServerAccess& Server() { return Instance().m_serverAccess; }

  // False until the entry's first registration.
  static bool IsRegistered(Entry entry);

  // Called by start-up only; a second registration of an entry does nothing.
  static void InitialiseAdsUmbrella(Services::IAdsManager* adsManager);
  static void InitialiseAnalyticsUmbrella(Services::IAnalyticsManager* analyticsManager);
  static void InitialiseAttributionUmbrella(Services::IAttributionManager* attributionManager);
  static void InitialiseAudioUmbrella(ZQAudio::AudioManager* audioManager);
  static void InitialiseCoreUmbrella(SaveData::SaveDataManager* saveDataManager, EventsQueue* eventsQueue,
                                     Services::IUseStatsManager* useStatsManager,
                                     Utils::DeviceSettingsManager* deviceSettingsManager,
                                     Utils::LocalPushNotificationManager* localPushNotificationManager,
                                     CoreUI* coreUI, Network::NetworkSettingsManager* networkSettingsManager,
                                     WebResources::WebResourcesManager* webResourcesManager,
                                     Input::ZQInputController* inputController,
                                     IDFA::ZQIDFAManager* idfaManager);
  static void InitialiseCrossPromotionUmbrella(Services::ICrossPromotionManager* crossPromotionManager,
                                               Services::ICrossPromotionDisplay* crossPromotionDisplay);
  // Also makes the survey manager, which this entry owns.
  static void InitialiseGameCoreUmbrella(ZQGameCore::LoadGame::ZQLoadManager* loadManager,
                                         Services::IProgressManager* progressManager,
                                         Services::IBaseBank* baseBank);
  static void InitialiseGameSettingsUmbrella(Services::IGameSettingsManager* gameSettingsManager);
  static void InitialiseGDPRUmbrella(Services::IGDPRManager* gdprManager);
  static void InitialiseHapticsUmbrella(ZQHaptics::Haptics::HapticsManager* hapticsManager);
  static void InitialiseLocalisationUmbrella(ZQLocalisation::Localisation::TextManager* textManager);
  static void InitialiseMarketUmbrella(Services::IMarketManager* marketManager);
  static void InitialiseRatingUmbrella(Services::IRatingsManager* ratingsManager);
  static void InitialiseServerUmbrella(Services::IServer* server,
                                       Services::IClientABTestSystem* clientABTestSystem,
                                       Services::IPlayerHandler* playerHandler);

 private:
  Umbrella() = default;

  // Marks the entry registered; false when it already was.
  bool Claim(Entry entry);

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
  unsigned m_registered = 0;  // one bit per entry
};

}  // namespace ZQCore
