#pragma once
// Stops scaled time while any instance lives: each one that wakes pauses, and the last one to be
// destroyed sets the time scale back to 1. Main thread.
#include <cstdint>

#include "engine/GameObject.h"

namespace ZQCore {

class PauseTimeScale : public Engine::Component {
 public:
  static int32_t PauseCount() { return m_pauseCount; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static void Count(int change);

  static inline int32_t m_pauseCount = 0;
};

}  // namespace ZQCore
