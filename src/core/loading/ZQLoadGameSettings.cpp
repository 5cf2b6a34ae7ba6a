/*
 * Stores the load start time, after registering a reset that puts it back to -1.
 */
#include "core/loading/ZQLoadGameSettings.h"

#include "engine/Statics.h"

namespace ZQGameCore::LoadGame {

void ZQLoadGameSettings::SetLoadingStartTime(int64_t epochMills) {
  Engine::Statics::RegisterReset(&s_loadingStartTime, [] { s_loadingStartTime = -1; });
  s_loadingStartTime = epochMills;
}

}  // namespace ZQGameCore::LoadGame
