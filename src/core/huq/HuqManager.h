#pragma once
// Decides once per run whether to start the outside location-data SDK. Start-up only creates it.
namespace ZQCore::Huq {

class HuqManager {
 public:
  HuqManager() = default;
  HuqManager(const HuqManager&) = delete;
  HuqManager& operator=(const HuqManager&) = delete;
};

}  // namespace ZQCore::Huq
