/*
 * Asks for eligibility once, at Start, so a later change does not show or hide the button here; a
 * press tests the network first because the survey is a web page.
 */
#include "frontend/SurveyButton.h"

#include <optional>

#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameCoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"

namespace ZQGameCore {

void SurveyButton::Start() { gameObject()->SetActive(ZQCore::Umbrella::GameCore().CanShowSurvey()); }

void SurveyButton::ButtonGiveFeedbackPressed() {
  if (Engine::Application::internetReachability() == Engine::NetworkReachability::NotReachable) {
    ZQCore::Umbrella::Core().ShowPopUpInfo(nullptr, std::nullopt);
    return;
  }
  ZQCore::Umbrella::GameCore().ShowSurvey(false);
}

}  // namespace ZQGameCore
