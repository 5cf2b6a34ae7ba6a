#pragma once
// The SDK's managers and service interfaces, declared only, for headers that hold or hand out
// pointers to them. Nothing is included here.

namespace ZQAudio {
class AudioManager;
}
namespace ZQGameCore::LoadGame {
class ZQLoadManager;
}
namespace ZQHaptics::Haptics {
class HapticsManager;
}
namespace ZQLocalisation::Localisation {
class TextManager;
}

namespace ZQCore {

class CoreUI;
class EventsQueue;

namespace Huq {
class HuqManager;
}
namespace IDFA {
class ZQIDFAManager;
}
namespace Input {
class ZQInputController;
}
namespace Network {
class NetworkSettingsManager;
}
namespace SaveData {
class SaveDataManager;
}
namespace Utils {
class AppDelegateLoudspeaker;
class DeviceSettingsManager;
class LocalPushNotificationManager;
class NTPServerTimeManager;
}  // namespace Utils
namespace WebResources {
class WebResourcesManager;
}
namespace Services {
class IAdsManager;
class IAnalyticsManager;
class IAttributionManager;
class IBaseBank;
class IClientABTestSystem;
class ICrossPromotionDisplay;
class ICrossPromotionManager;
class IFacebookManager;
class IFirebaseManager;
class IGDPRManager;
class IGameSettingsManager;
class IMarketManager;
class IPlayerHandler;
class IProgressManager;
class IRatingsManager;
class IServer;
class IUseStatsManager;
class IXPromoManager;
}  // namespace Services

}  // namespace ZQCore
