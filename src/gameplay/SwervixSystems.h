#pragma once
// Declares the game's system list; nothing uses it.
#include <cstdint>

class SwervixSystems {
 public:
  enum class Systems : int32_t { TRACKS = 0, MAX_SYSTEMS = 1 };
};
