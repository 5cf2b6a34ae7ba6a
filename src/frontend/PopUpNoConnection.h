#pragma once
// Tells the player a video needs the internet. It only opens and closes; callers show it through
// TEMPLATE_PATH. Main thread.
#include "core/ui/PopUpBase.h"

class PopUpNoConnection : public ZQCore::PopUpBase {
 public:
  // Written in this case on purpose: callers look the popup up by this exact path.
  static constexpr const char* TEMPLATE_PATH = "prefabs/PopUps/PopUpNoConnection";
  static constexpr int POP_UP_CLOSED = 0;
  static constexpr const char* MENU_SELECT_SFX = "MENU_SELECT";

  // The SDK's popup frame with the English message and a close button.
  static void RegisterTemplate();
};
