#pragma once
// The game's save-data scene interface: its six buckets, after the list's entries.
#include "core/interface/SaveDataInterface.h"

class ProjectSaveDataInterface final : public ZQCore::Interface::SaveDataInterface {
 public:
  void CreateProjectBuckets(std::vector<std::shared_ptr<ZQCore::SaveData::BucketBase>>& bucketsToAdd) override;
};
