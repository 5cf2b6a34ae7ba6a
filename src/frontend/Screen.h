#pragma once
// A full-screen view of the game, the root of a template that the screen stack instantiates under
// the root canvas.
#include <cstdint>

#include "core/utils/BaseBehaviour.h"

namespace UI {

enum class ScreenID : int32_t {
  NONE = 0,
  START_SCREEN = 1,
  GAMEPLAY_SCREEN = 2,
  SHOP_SCREEN = 3,
  CHALLENGES_SCREEN = 4,
  ENDLESS_CUP_SELECTION_SCREEN = 5,
  CHALLENGES_MAP_SCREEN = 6,
  XP_REWARD_SCREEN = 7,
  RESULT_SCREEN = 8,
  MULTIPLAYER_LOBBY = 9,
  MULTIPLAYER_GAMEPLAY_SCREEN = 10,
  MULTIPLAYER_GAMEOVER_SCREEN = 11,
  NUM = 12,
};

class Screen : public ZQCore::Utils::BaseBehaviour {
 public:
  static constexpr float BANNER_AD_HEIGHT = 200.0f;
  static constexpr float SCREEN_HEIGHT = 2208.0f;

  ScreenID GetScreenID() const { return m_screenID; }

  // Bound to a back button and to a click on the dark background: both pop the top screen.
  virtual void OnBackPressed();
  virtual void TransitionedIn() {}
  virtual void TransitionedOut() {}
  virtual void OnBlackClicked();

  ScreenID m_screenID = ScreenID::NONE;  // set by the template
};

}  // namespace UI
