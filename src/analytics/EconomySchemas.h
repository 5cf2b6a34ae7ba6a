#pragma once
// Closed events of the game's money, the market's currencies and granted inventory items.
#include <cstdint>
#include <optional>
#include <string>

#include "analytics/BaseSchema.h"

namespace ZQAnalytics::Analytics {

class BankTransactionSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "bank_transaction";
  BankTransactionSchema(const std::string& eventType, int money, int64_t totalMoney,
                        const std::optional<std::string>& context, const std::string& rewardType);
};

// "hard_currency" for HARD whatever the code; for SOFT "soft_currency", followed by "_" and the code
// when there is one.
class CurrencyTransactionSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "currency_transaction";
  enum class CurrencyType { SOFT = 0, HARD = 1 };

  CurrencyTransactionSchema(CurrencyType currencyType, const std::string& currencyCode, int64_t currencyValue,
                            int64_t newBalance, const std::string& description);
};

class GameItemSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "game_item";
  GameItemSchema(const std::string& itemID, int quantity, const std::string& context);
};

}  // namespace ZQAnalytics::Analytics
