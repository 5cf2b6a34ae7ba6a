/*
 * Registers a builder that assembles the overlay in code under the template path: a root with one
 * labelled button wired to GiveXP. Each overlay that wakes records itself as the current instance.
 */
#include "gameplay/DebuggingGUI.h"

#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Statics.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "frontend/XPManager.h"

void DebuggingGUI::RegisterTemplate() {
  Engine::Templates::Register<DebuggingGUI>(TEMPLATE_PATH, [] {
    Engine::GameObject* root = Engine::GameObject::Create("DebuggingGUI");
    auto* rect = root->AddComponent<Engine::RectTransform>();
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetSizeDelta({300, 140});
    auto* overlay = root->AddComponent<DebuggingGUI>();
    Engine::GameObject* button = Engine::GameObject::Create("GiveXPButton");
    button->transform()->SetParent(root->transform(), false);
    button->AddComponent<Engine::RectTransform>()->SetSizeDelta({300, 140});
    overlay->m_mainToggle = button->AddComponent<Engine::Image>();
    Engine::GameObject* label = Engine::GameObject::Create("Label");
    label->transform()->SetParent(button->transform(), false);
    auto* text = label->AddComponent<Engine::Text>();
    text->SetText("+100 XP");
    overlay->m_mainToggleText = text;
    // Bound to this overlay's own GiveXP, so the button acts on the instance built along with it.
    button->AddComponent<Engine::Button>()->onClick.AddListener({overlay, &DebuggingGUI::GiveXP});
    return root;
  });
}

void DebuggingGUI::Awake() {
  // The callback returns both statics to their initial values. It captures nothing, so it doesn't
  // depend on this overlay still existing.
  Engine::Statics::RegisterReset(&s_lastInstance, [] {
    s_lastInstance = nullptr;
    m_indestructibleCar = false;
  });
  // A later overlay replaces an earlier one here.
  s_lastInstance = this;
}

void DebuggingGUI::GiveXP() {
  // Without an XPManager the press does nothing.
  if (OldCore::XP::XPManager* xp = OldCore::XP::XPManager::Instance()) xp->GiveXP(GIVE_XP_AMOUNT);
}
