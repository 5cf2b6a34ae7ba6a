/*
 * Registers a template built by the library's BuildTemplate, with a callback that adds this class
 * to the root as its rating popup.
 */
#include "frontend/SwervixRateUsPopUp.h"

#include "engine/GameObject.h"
#include "engine/Templates.h"

void SwervixRateUsPopUp::RegisterTemplate() {
  Engine::Templates::Register<SwervixRateUsPopUp>(TEMPLATE_PATH, [] {
    return BuildTemplate("SwervixRateUsPopUp",
                         [](Engine::GameObject* root) -> RatePopUp* { return root->AddComponent<SwervixRateUsPopUp>(); });
  });
}

void SwervixRateUsPopUp::Start() { RatePopUp::Start(); }
