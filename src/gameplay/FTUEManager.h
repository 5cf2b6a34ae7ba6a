/*
 * Names the tutorial groups and picks one by a constant, so code that compares the group takes the
 * same branch on each run.
 */
#pragma once
// The first-time tutorial's group: always the pre-race video.
#include <cstdint>

#include "core/utils/MonoSingleton.h"

class FTUEAB : public ZQCore::Utils::MonoSingleton<FTUEAB> {
 public:
  enum class FTUEGroupType : int32_t {
    INFINITE_PLANE = 0,
    SIMPLE_LEVEL = 1,
    PRE_RACE_VIDEO = 2,
    PRE_RACE_VIDEO_AND_SIMPLE_LEVEL = 3,
  };

 protected:
  void Init() override {}
};

class FTUEManager : public ZQCore::Utils::MonoSingleton<FTUEManager> {
 public:
  // GameController asks this to choose the track, the handling and whether PrepareCar starts the
  // car.
  static FTUEAB::FTUEGroupType GetFTUEType() { return FTUEAB::FTUEGroupType::PRE_RACE_VIDEO; }

 protected:
  void Init() override {}
};
