#pragma once
// One changed balance of a lootbox consumption as the market reports it to the caller; the back end's
// record of the same name stays in the server layer.
#include <cstdint>
#include <string>

namespace ZQMarket {

struct InventoryTransaction {
  std::string itemCode;
  int32_t originalQuantity = 0;
  int32_t newQuantity = 0;

  bool operator==(const InventoryTransaction&) const = default;
};

}  // namespace ZQMarket
