#pragma once
// The popup shown when the back end refuses this version of the application: its one button opens
// the store page of the current settings document. It never closes itself.
#include "core/ui/PopUpBase.h"

namespace ZQServer::UI {

class PopupForceUpgrade : public ZQCore::PopUpBase {
 public:
  static constexpr const char* POPUP_PATH = "Prefabs/Popups/ForceUpgradePopup";

  // Opens the document's "links" record's "appstoreAndroidURL"; nothing without a document or links.
  // The popup stays open.
  void OnUpgradePressed();

  // Its default template, under POPUP_PATH.
  static void RegisterTemplate();
};

}  // namespace ZQServer::UI
