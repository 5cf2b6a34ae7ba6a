/*
 * Registers a popup whose added button goes straight to the base class's own close handler.
 */
#include "frontend/PopUpNoConnection.h"

#include "core/ui/DefaultTemplates.h"
#include "engine/Templates.h"

void PopUpNoConnection::RegisterTemplate() {
  Engine::Templates::Register<PopUpNoConnection>(TEMPLATE_PATH, [] {
    ZQCore::DefaultTemplates::PopupFrame frame =
        ZQCore::DefaultTemplates::BuildPopupFrame("PopUpNoConnection", "No internet connection", "");
    auto* popup = frame.root->AddComponent<PopUpNoConnection>();
    // The cast makes the object's type match the base-class member function in the listener pair.
    ZQCore::DefaultTemplates::AddButton(frame, "CloseButton", "Okay")
        ->onClick.AddListener({static_cast<ZQCore::PopUpBase*>(popup), &ZQCore::PopUpBase::OnClosedPopUpPressed});
    return frame.root;
  });
}
