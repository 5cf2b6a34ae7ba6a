/*
 * Works out how many levels a player may skip from the fail count, cutting the result so that it
 * lands below the finish level.
 */
#include "gameplay/DynamicDifficultyExtensions.h"

#include "settings/SwervixSettingsRecords.h"

int DynamicDifficultyExtensions::GetLevelsToSkip(
    const std::shared_ptr<const SwervixServerObject::DynamicDifficultySettings>& obj, int levelNumber, int fails) {
  if (!obj || levelNumber < obj->startLevelNumber || levelNumber >= obj->finishLevelNumber) return 0;
  if (!obj->skipSettings) return 0;
  for (const auto& setting : *obj->skipSettings) {
    // With rules for 1 and 3 fails, 2 fails pass over the first and take the second.
    if (!setting || setting->failCount < fails) continue;
    // 64 bits: a huge skip must not wrap below the finish.
    if (static_cast<int64_t>(levelNumber) + setting->levelsToSkip < obj->finishLevelNumber) return setting->levelsToSkip;
    // At level 8 with finish 10, a skip of 5 is cut to 1 and lands on 9.
    return obj->finishLevelNumber - levelNumber - 1;
  }
  return 0;
}
