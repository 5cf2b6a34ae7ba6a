#pragma once
// The game's settings utility singleton; the game's start-up touches it to create it. It has no
// set-up of its own.
#include "core/utils/MonoSingleton.h"

namespace SwervixServerObject {

class GameSettingsUtils : public ZQCore::Utils::MonoSingleton<GameSettingsUtils> {
 protected:
  void Init() override {}
};

}  // namespace SwervixServerObject
