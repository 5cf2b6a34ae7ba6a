#include "core/Register.h"

#include "analytics/PopUpGDPR.h"
#include "core/ui/DefaultTemplates.h"
#include "core/ui/PopUpSettings.h"
#include "core/ui/UIAnimator.h"
#include "core/utils/ActionsDispatcher.h"
#include "economy/SpecialOfferPopup.h"
#include "engine/FrameHooks.h"
#include "engine/NamedOperations.h"
#include "server/PopupForceUpgrade.h"

namespace Swervix {

void Register() {
  Engine::LoadHooks::Add(&ZQCore::Utils::ActionsDispatcher::Initialize);
  Engine::NamedOperations::Register<ZQCore::UIAnimator>("AnimationFinished", &ZQCore::UIAnimator::AnimationFinished);
  ZQCore::DefaultTemplates::Register();
  ZQUserInterface::PopUpSettings::RegisterTemplate();
  ZQServer::UI::PopupForceUpgrade::RegisterTemplate();
  ZQGDPR::PopUpGDPR::RegisterTemplates();
  ZQMarket::SpecialOfferPopup::RegisterTemplate();
}

}  // namespace Swervix
