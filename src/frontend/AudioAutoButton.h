#pragma once
// Plays the automatic click for every selectable UI element the primary pointer presses, unless the
// pressed object is tagged to play its own sound. Main thread.
#include "engine/GameObject.h"

namespace UI {

class AudioAutoButton : public Engine::Component {
 public:
  static constexpr const char* DONT_TRIGGER_AUTO_SOUND_TAG = "DontTriggerAutoButtonSound";

 protected:
  // After the update hooks, so the event system has taken this frame's press.
  void LateUpdate() override;
};

}  // namespace UI
