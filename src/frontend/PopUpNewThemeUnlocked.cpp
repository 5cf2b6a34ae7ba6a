#include "frontend/PopUpNewThemeUnlocked.h"

#include <utility>

#include "core/ui/DefaultTemplates.h"
#include "engine/Button.h"
#include "engine/Templates.h"

void PopUpNewThemeUnlocked::RegisterTemplate() {
  Engine::Templates::Register<PopUpNewThemeUnlocked>(TEMPLATE_PATH, [] {
    ZQCore::DefaultTemplates::PopupFrame frame =
        ZQCore::DefaultTemplates::BuildPopupFrame("PopUpNewThemeUnlocked", "New theme unlocked", "");
    auto* popup = frame.root->AddComponent<PopUpNewThemeUnlocked>();
    ZQCore::DefaultTemplates::AddButton(frame, "ContinueButton", "Continue")
        ->onClick.AddListener({popup, &PopUpNewThemeUnlocked::OnContinuePressed});
    return frame.root;
  });
}

void PopUpNewThemeUnlocked::Config(std::shared_ptr<ZQServer::Requests::Product> product,
                                   std::shared_ptr<ZQServer::Requests::InventoryItem> item, int requirement) {
  m_product = std::move(product);
  m_item = std::move(item);
  m_requirement = requirement;
}

void PopUpNewThemeUnlocked::OnContinuePressed() { Close(true); }
