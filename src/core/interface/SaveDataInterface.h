#pragma once
// The save-data scene interface; the game derives from it to add its buckets.
#include <memory>
#include <vector>

#include "core/savedata/SaveDataDelegate.h"
#include "engine/GameObject.h"

namespace ZQCore::Interface {

class SaveDataInterface : public Engine::Component, public SaveData::SaveDataManagerDelegate {
 public:
  void CreateProjectBuckets(std::vector<std::shared_ptr<SaveData::BucketBase>>& bucketsToAdd) override = 0;
};

}  // namespace ZQCore::Interface
