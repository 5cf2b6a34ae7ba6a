#pragma once
// The pause popup: scaled time stops while it is open and runs at 1 again once it goes, whether it
// closes through its button or is destroyed with the screen under it. Nothing in the game shows it;
// its template is registered at TEMPLATE_PATH. Main thread.
#include "core/ui/PopUpBase.h"

class PopUpPause : public ZQCore::PopUpBase {
 public:
  static constexpr const char* TEMPLATE_PATH = "Prefabs/Popups/PopUpPause";
  static constexpr const char* SFX_NOT_NOW = "AUDIO_SFX_NOT_NOW";

  // The template: the SDK's popup frame with a close button.
  static void RegisterTemplate();

  void OnClosePressed();
  // The "not now" sound, time scale 1, then the base's close with its sound and outro.
  void Close();

 protected:
  void Awake() override;
  void OnDestroy() override;
};
