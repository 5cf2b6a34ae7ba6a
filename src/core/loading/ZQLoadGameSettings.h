#pragma once
// The settings wait of the load gate. For now only its load start time, which the settings manager
// reads to report how long the settings took to arrive. Main thread.
#include <cstdint>

namespace ZQGameCore::LoadGame {

class ZQLoadGameSettings {
 public:
  // Device epoch milliseconds at the load start; -1 until set.
  static int64_t LoadingStartTime() { return s_loadingStartTime; }
  static void SetLoadingStartTime(int64_t epochMills);

 private:
  static inline int64_t s_loadingStartTime = -1;
};

}  // namespace ZQGameCore::LoadGame
