/*
 * Tells the service seam how to build each of the game's services. Registering constructs no
 * service: it stores small functions, one per interface, that run when a service is asked for.
 * Most services need no arguments and share one helper, while cross promotion, the banks,
 * analytics and ads have creators of their own. The ads creator supplies a subclass local to this
 * file, which reports reward video results on their way to the game.
 */
#include "app/Services.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "ads/AdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/AttributionManager.h"
#include "analytics/FacebookManager.h"
#include "analytics/FirebaseManager.h"
#include "analytics/GDPRManager.h"
#include "analytics/RatingsManager.h"
#include "analytics/UseStatsManager.h"
#include "app/AnalyticsLog.h"
#include "app/GamePlayers.h"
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
#include "core/services/ISurveyManager.h"
#include "core/services/IUseStatsManager.h"
#include "core/services/IXPromoManager.h"
#include "economy/BaseBank.h"
#include "economy/MarketManager.h"
#include "frontend/ProgressManager.h"
#include "frontend/SurveyManager.h"
#include "server/ClientABTestSystem.h"
#include "server/PlayerHandler.h"
#include "server/Server.h"
#include "settings/GameSettingsManager.h"
#include "xpromo/CrossPromotionDisplay.h"
#include "xpromo/CrossPromotionManager.h"
#include "xpromo/XPromoManager.h"

namespace Swervix::App {

namespace {

// The switch has no default, so a compiler can warn when an enumerator is added without a name.
// The last return is reached only by a value outside the enumerators.
const char* ResultName(ZQAds::Ads::VideoResult result) {
  switch (result) {
    case ZQAds::Ads::VideoResult::Failed: return "Failed";
    case ZQAds::Ads::VideoResult::FailedNoInternet: return "FailedNoInternet";
    case ZQAds::Ads::VideoResult::Skipped: return "Skipped";
    case ZQAds::Ads::VideoResult::Finished: return "Finished";
  }
  return "unknown";
}

// The game's ads manager, which also prints each reward video's result before the game hears it.
class GameAdsManager final : public ZQAds::Ads::AdsManager {
 public:
  // Wraps the caller's callback in one that prints first, then passes the result on. The location
  // is captured by copy because the result may arrive after this call has returned and the
  // reference is gone. The base is called by its qualified name, as a plain call would come back
  // here without end.
  void ShowRewardAdAd(const std::string& location, std::function<void(VideoResult)> onFinished) override {
    AdsManager::ShowRewardAdAd(location, [location, onFinished = std::move(onFinished)](VideoResult result) {
      // The stream is looked up when the result arrives, not when the video is requested; a null
      // one means no printing.
      if (std::ostream* out = GetPlayConfig().out) {
        *out << "swervix: video " << location << ": " << ResultName(result) << std::endl;
      }
      // Calling an empty std::function throws, so a caller that passed no callback is skipped
      // here.
      if (onFinished) onFinished(result);
    });
  }
};

// The creator of an interface whose service is made with no arguments.
template <class I, class Service>
void Plain() {
  ZQCore::Services::Creators::Set<I>([] { return std::unique_ptr<I>(std::make_unique<Service>()); });
}

}  // namespace

void RegisterServiceCreators() {
  using namespace ZQCore::Services;

  Plain<IServer, ZQServer::Server::Server>();
  Plain<IPlayerHandler, ZQServer::Player::PlayerHandler>();
  Plain<IClientABTestSystem, ZQServer::ClientAB::ClientABTestSystem>();
  Plain<IGameSettingsManager, ZQGameSettings::GameSettings::GameSettingsManager>();
  Plain<IMarketManager, ZQMarket::MarketManager>();
  Plain<IProgressManager, ZQGameCore::ProgressManager>();
  Plain<ISurveyManager, ZQGameCore::SurveyManager>();
  Plain<ICrossPromotionManager, ZQCrossPromotion::CrossPromotionManager>();
  Plain<ICrossPromotionDisplay, ZQCrossPromotion::CrossPromotionDisplay>();
  // The printing sink is registered before start-up initialises the manager, which chooses the others.
  Creators::Set<IAnalyticsManager>([] {
    auto manager = std::make_unique<ZQAnalytics::Analytics::AnalyticsManager>();
    // The log is checked when the manager is built, so it has to be set up by then; without a
    // stream no printing sink is added.
    if (std::ostream* out = AnalyticsLog()) manager->RegisterProvider(std::make_shared<AnalyticsLogProvider>(*out));
    return std::unique_ptr<IAnalyticsManager>(std::move(manager));
  });
  Plain<IGDPRManager, ZQGDPR::GDPRManager>();
  Plain<IAttributionManager, ZQAttribution::Attribution::AttributionManager>();
  Plain<IRatingsManager, ZQRating::RatingsManager>();
  Plain<IUseStatsManager, ZQCore::Stats::UseStatsManager>();
  Plain<IFacebookManager, ZQCore::Facebook::FacebookManager>();
  Plain<IFirebaseManager, ZQCore::Firebase::FirebaseManager>();

  // The server is handed in by whoever asks for the service and is passed on as a plain pointer.
  Creators::Set<IXPromoManager>([](IServer* server) {
    return std::unique_ptr<IXPromoManager>(std::make_unique<ZQXPromo::XPromoManager>(server));
  });
  // The return type is spelled out because the two returns make different pointer types, which the
  // compiler could not deduce as one. Any bank type other than NIMBA_BANK gets a LocalBank.
  Creators::Set<IBaseBank>([](ZQGameCore::BankType bankType) -> std::unique_ptr<IBaseBank> {
    if (bankType == ZQGameCore::BankType::NIMBA_BANK) return std::make_unique<ZQGameCore::NimbaBank>();
    return std::make_unique<ZQGameCore::LocalBank>();
  });
  // Ads are a component on the host object, so this creator returns a plain pointer that hands
  // over no ownership, unlike the unique_ptr of the others.
  Creators::Set<IAdsManager>(
      [](Engine::GameObject& host) -> IAdsManager* { return host.AddComponent<GameAdsManager>(); });
}

}  // namespace Swervix::App
