#pragma once
// The static service facade: its table of entries, one access object per service area. Each access
// object has its own header (core/umbrella/<Area>Access.h); a caller includes this one and the
// accesses it calls. Each access object exists from its first use and holds no managers until
// start-up registers its entry; until then every operation answers as it does without its manager.
// The first registration of an entry wins. Main thread.
// Only declarations are included here, so that every caller pays only for the accesses it includes.

#include "core/ServiceDeclarations.h"

namespace ZQCore {

class AdsAccess;
class AnalyticsAccess;
class AttributionAccess;
class AudioAccess;
class CoreAccess;
class CrossPromotionAccess;
class GameCoreAccess;
class GameSettingsAccess;
class GDPRAccess;
class HapticsAccess;
class LocalisationAccess;
class MarketAccess;
class RatingAccess;
class ServerAccess;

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
  ~Umbrella();

  static Umbrella& Instance();

  static AdsAccess& Ads();
  static AnalyticsAccess& Analytics();
  static AttributionAccess& Attribution();
  static AudioAccess& Audio();
  static CoreAccess& Core();
  static CrossPromotionAccess& CrossPromotion();
  static GameCoreAccess& GameCore();
  static GameSettingsAccess& GameSettings();
  static GDPRAccess& GDPR();
  static HapticsAccess& Haptics();
  static LocalisationAccess& Localisation();
  static MarketAccess& Market();
  static RatingAccess& Rating();
  static ServerAccess& Server();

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
  // The access objects, one per entry; complete only where the facade is built.
  struct Accesses;

  Umbrella();

  // Marks the entry registered; false when it already was.
  bool Claim(Entry entry);

  Accesses* m_accesses;  // owned
  unsigned m_registered = 0;  // one bit per entry
};

}  // namespace ZQCore
