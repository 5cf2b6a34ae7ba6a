#pragma once
// The SDK's own popup templates and the frame they share: a full-screen backdrop that takes the
// touches behind it, a panel with a title and a body text, an animation controller with "Intro"
// (its entry state) and "Outro" in real time, so popups still open and close while scaled time is
// stopped, and a UI animator listing both. Main thread.
#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"

namespace ZQCore {
class UIAnimator;
}

namespace ZQCore::DefaultTemplates {

inline constexpr const char* INFO_POPUP = "Prefabs/Popups/PopUpInfo";
inline constexpr const char* FORCE_CONNECTION_POPUP = "Prefabs/Popups/PopUpForceConnection";

struct PopupFrame {
  Engine::GameObject* root = nullptr;
  Engine::GameObject* panel = nullptr;
  Engine::Text* title = nullptr;
  Engine::Text* body = nullptr;
};

// Builds the frame; the caller adds its popup component to `root` and its buttons.
PopupFrame BuildPopupFrame(const std::string& name, const std::string& title, const std::string& body);
// A labelled button at the bottom of the panel.
Engine::Button* AddButton(const PopupFrame& frame, const std::string& name, const std::string& label);

// The four states of a settings switch: at rest at either end, and sliding between them.
struct SwitchStates {
  const char* on;
  const char* off;
  const char* slideOn;
  const char* slideOff;
};
// A labelled switch at height `y` of `parent`; its knob slides in real time and rests at either end.
// The switch object carries the Button the caller listens to.
UIAnimator* BuildSwitch(Engine::GameObject* parent, const std::string& name, const std::string& label, float y,
                        const SwitchStates& states);

// The information and no-connection popups.
void Register();

}  // namespace ZQCore::DefaultTemplates
