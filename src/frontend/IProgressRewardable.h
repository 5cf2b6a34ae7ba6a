#pragma once
// Something that unlocks inventory items in a fixed order as the player progresses. Nothing in this
// game implements it.
#include <memory>
#include <string>

namespace ZQServer::Requests {
class InventoryItem;
}

namespace ZQGameCore {

class IProgressRewardable {
 public:
  virtual ~IProgressRewardable() = default;
  virtual bool HasUnlockedAllProgressRewardItems() = 0;
  virtual std::shared_ptr<ZQServer::Requests::InventoryItem> GetNextProgressRewardUnlock() = 0;
  virtual void UnlockItemWithClientId(std::string clientID, bool equip) = 0;
  virtual void SkipItemWithClientId(std::string clientID) = 0;
  virtual int GetCurrentOrderedUnlockIndex() = 0;
};

}  // namespace ZQGameCore
