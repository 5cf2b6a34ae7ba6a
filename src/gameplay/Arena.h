#pragma once
// The scene resets used by the start screen, the game-over screen and one last chance.
#include "core/utils/MonoSingleton.h"

class Arena : public ZQCore::Utils::MonoSingleton<Arena> {
 public:
  void StartAsInitialFTUE() {}
  // A new game: no last chance used yet, the car straight ahead.
  void StartNewGame();
  // The car gone and a fresh track behind the menu.
  void SetUpForMenu();
  // The car back on the track at normal speed, straight ahead.
  void ResetFromOneLastChance();

 protected:
  void Init() override {}
};
