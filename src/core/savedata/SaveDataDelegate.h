#pragma once
// The save-data manager's project hook (SaveDataManager::IDelegate): the game adds its own buckets.
// Declared apart from the manager so that scene interfaces need not include it.
#include <memory>
#include <vector>

namespace ZQCore::SaveData {

class BucketBase;

class SaveDataManagerDelegate {
 public:
  virtual ~SaveDataManagerDelegate() = default;
  // Appends the game's buckets to `bucketsToAdd`.
  virtual void CreateProjectBuckets(std::vector<std::shared_ptr<BucketBase>>& bucketsToAdd) = 0;
};

}  // namespace ZQCore::SaveData
