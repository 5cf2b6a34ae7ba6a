#include "gameplay/LevelManager.h"

#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "gameplay/GameBuckets.h"

void LevelManager::Init() {
  m_currentLevel = ZQCore::Umbrella::Core().GetInt(BucketProgress::CURRENT_LEVEL, 0);
}

std::shared_ptr<SwervixServerObject::Level> LevelManager::GetLevelDataFromIndex(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_levels.size()) return nullptr;
  return m_levels[static_cast<size_t>(index)];
}

void LevelManager::LevelComplete() {
  ++m_currentLevel;
  ZQCore::Umbrella::Core().SetInt(BucketProgress::CURRENT_LEVEL, m_currentLevel);
}
