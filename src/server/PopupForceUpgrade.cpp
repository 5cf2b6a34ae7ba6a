#include "server/PopupForceUpgrade.h"

#include "core/ui/DefaultTemplates.h"
#include "engine/Application.h"
#include "engine/Templates.h"

namespace ZQServer::UI {

void PopupForceUpgrade::OnUpgradePressed() {
  if (std::optional<std::string> address = StoreAddress()) Engine::Application::OpenURL(*address);
}

std::optional<std::string> PopupForceUpgrade::StoreAddress() {
  // SEAM(settings document): reads GameSettingsAccess.GetGameSettings()->links.appstoreAndroidURL
  // once the settings document and its links record exist; until then there is no address.
  return std::nullopt;
}

void PopupForceUpgrade::RegisterTemplate() {
  Engine::Templates::Register<PopupForceUpgrade>(POPUP_PATH, [] {
    ZQCore::DefaultTemplates::PopupFrame frame = ZQCore::DefaultTemplates::BuildPopupFrame(
        "ForceUpgradePopup", "Update required", "A new version of the game is out. Please update to keep playing.");
    auto* popup = frame.root->AddComponent<PopupForceUpgrade>();
    ZQCore::DefaultTemplates::AddButton(frame, "UpgradeButton", "Update")
        ->onClick.AddListener({popup, &PopupForceUpgrade::OnUpgradePressed});
    return frame.root;
  });
}

}  // namespace ZQServer::UI
