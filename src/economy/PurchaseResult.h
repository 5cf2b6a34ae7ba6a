#pragma once
// The outcome of a purchase handed to the buyer's callback.
#include <cstdint>

namespace ZQMarket {

enum class PurchaseResult : int32_t { NONE = 0, SUCCESS = 1, CANNOT_AFFORD = 3, ERROR = 4 };

}  // namespace ZQMarket
