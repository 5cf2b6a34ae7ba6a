/*
 * Registers a default template for the forced-update popup and connects its button to the store
 * link, which is looked up at each press and not when the popup is built.
 */
#include "server/PopupForceUpgrade.h"

#include <memory>

#include "core/ui/DefaultTemplates.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "engine/Templates.h"
#include "settings/GameSettings.h"

namespace ZQServer::UI {

void PopupForceUpgrade::OnUpgradePressed() {
  const std::shared_ptr<ZQGameSettings::GameSettings::GameSettings> settings =
      ZQCore::Umbrella::GameSettings().GetGameSettings();
  // Settings or their links may be absent; the press then does nothing and the player can try
  // again.
  if (!settings || !settings->links) return;
  Engine::Application::OpenURL(settings->links->appstoreAndroidURL);
}

void PopupForceUpgrade::RegisterTemplate() {
  Engine::Templates::Register<PopupForceUpgrade>(POPUP_PATH, [] {
    ZQCore::DefaultTemplates::PopupFrame frame = ZQCore::DefaultTemplates::BuildPopupFrame(
        "ForceUpgradePopup", "Update required", "A new version of the game is out. Please update to keep playing.");
    // The component must exist before the button is wired, because the listener is bound to it.
    auto* popup = frame.root->AddComponent<PopupForceUpgrade>();
    ZQCore::DefaultTemplates::AddButton(frame, "UpgradeButton", "Update")
        ->onClick.AddListener({popup, &PopupForceUpgrade::OnUpgradePressed});
    return frame.root;
  });
}

}  // namespace ZQServer::UI
