#include "frontend/ProgressManager.h"

#include "core/savedata/Buckets.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"

namespace ZQGameCore {

using ZQCore::SaveData::BucketGameCore;

ProgressManager::ProgressManager() {
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  m_currentLevel = core.GetInt(BucketGameCore::PROGRESS_MANAGER_LEVEL_INDEX, 0);
  m_currentStage = core.GetInt(BucketGameCore::PROGRESS_MANAGER_STAGE_INDEX, 0);
  m_lastActiveLevel = core.GetInt(BucketGameCore::LAST_ACTIVE_PROGRESS_MANAGER_LEVEL_INDEX, 0);
  m_lastActiveStage = core.GetInt(BucketGameCore::LAST_ACTIVE_PROGRESS_MANAGER_STAGE_INDEX, 0);
}

void ProgressManager::OverrideLevel(int level) {
  m_currentLevel = level;
  ZQCore::Umbrella::Core().SetInt(BucketGameCore::PROGRESS_MANAGER_LEVEL_INDEX, level);
}

void ProgressManager::OverrideStage(int stage) {
  m_currentStage = stage;
  ZQCore::Umbrella::Core().SetInt(BucketGameCore::PROGRESS_MANAGER_STAGE_INDEX, stage);
}

}  // namespace ZQGameCore
