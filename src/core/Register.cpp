/*
 * Gathers the registrations of the ad, analytics, economy, gameplay, server, UI and
 * cross-promotion code into one function, so an entry point needs a single call instead of every
 * class's header. It keeps no state of its own: each line hands over to a static function of the
 * class concerned, and another template joins by including its header and adding its call here.
 */
#include "core/Register.h"

#include "ads/AdBreakPopup.h"
#include "ads/AdsProviderIS.h"
#include "ads/ClearInterstitialPopUp.h"
#include "ads/BannerBackground.h"
#include "ads/RewardAdBlocker.h"
#include "analytics/PopUpGDPR.h"
#include "analytics/RatePopUp.h"
#include "core/ui/DefaultTemplates.h"
#include "core/ui/PopUpSettings.h"
#include "core/ui/UIAnimator.h"
#include "core/utils/ActionsDispatcher.h"
#include "economy/SpecialOfferPopup.h"
#include "engine/FrameHooks.h"
#include "engine/NamedOperations.h"
#include "gameplay/AnimEvents.h"
#include "gameplay/GameOverStats.h"
#include "server/PopupForceUpgrade.h"
#include "xpromo/CrossPromotionWidgets.h"
#include "xpromo/XPromoWidgets.h"

namespace Swervix {

void Register() {
  // Passes the function's address without calling it, so Initialize does not run at this point.
  Engine::LoadHooks::Add(&ZQCore::Utils::ActionsDispatcher::Initialize);
  // Ties the method to a text name, so renaming the C++ method leaves the name itself unchanged.
  Engine::NamedOperations::Register<ZQCore::UIAnimator>("AnimationFinished", &ZQCore::UIAnimator::AnimationFinished);
  AnimEvents::Register();
  GameOverStats::Register();
  ZQCore::DefaultTemplates::Register();
  ZQUserInterface::PopUpSettings::RegisterTemplate();
  ZQServer::UI::PopupForceUpgrade::RegisterTemplate();
  ZQGDPR::PopUpGDPR::RegisterTemplates();
  ZQXPromo::UI::RegisterTemplates();
  ZQAds::Ads::AdsProviderIS::Register();
  ZQAds::UI::ClearInterstitialPopUp::RegisterTemplate();
  ZQAds::UI::RewardAdBlocker::RegisterTemplate();
  ZQAds::UI::BannerBackgroundScaler::RegisterTemplate();
  ZQAds::UI::AdBreakPopup::RegisterTemplate();
  ZQMarket::SpecialOfferPopup::RegisterTemplate();
  ZQCrossPromotion::CrossPromotionTemplates::Register();
  ZQRating::RatePopUp::RegisterTemplate();
}

}  // namespace Swervix
