#pragma once
// The store's currency codes.

namespace ZQMarket {

class Currencies {
 public:
  Currencies() = delete;
  static constexpr const char* CURRENCY_COINS = "coin";
};

}  // namespace ZQMarket
