#pragma once
// The journal of balance changes. For now only the entry that the journal upload reads.
#include <cstdint>
#include <string>

namespace ZQMarket {

class MutationHistoryManager {
 public:
  enum class ObjectType : int32_t {
    BANK = 0,       // the key is a currency code
    INVENTORY = 1,  // the key is an inventory item code
  };

  // One journalled change of a balance.
  struct Mutation {
    int32_t mutationIndex = 0;
    int32_t amount = 0;
    std::string type;
    std::string description;
    ObjectType objectType = ObjectType::BANK;
    std::string objectKey;
  };
};

}  // namespace ZQMarket
