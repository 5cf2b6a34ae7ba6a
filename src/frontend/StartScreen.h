#pragma once
// The start screen's play flow, without its animation, sounds or car carousel: the equipped car
// leaps to the start line, the race screen replaces this one and a new game starts.
#include "engine/Ref.h"
#include "frontend/Screen.h"

namespace Engine {
class Button;
}

class StartScreen : public UI::Screen {
 public:
  void OnPlayPressed();

  Engine::Ref<Engine::Button> m_playButton;

 protected:
  void Awake() override;
  // A theme the player's level has reached unlocks here.
  void Start() override;
};
